// The 16-bit scale is done in integers; here it is held against the defining
// formula in single-precision floating point, over every possible input.
#include "encode/SampleConversion.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

float ClampFloat(float x, float low, float high) {
    if (low > x) return low;
    if (x > high) return high;
    return x;
}

// v / 32768 clamped to 0..1, times 65535, truncated toward zero; the low 16 bits.
uint16_t ScaleByFloatFormula(uint16_t v) {
    float x = static_cast<float>(v) / 32768.0f;
    x = ClampFloat(x, 0.0f, 1.0f);
    const float y = x * 65535.0f;
    return static_cast<uint16_t>(static_cast<uint32_t>(y) & 0xFFFFu);
}

TEST(Scale16To16, EqualsTheFloatFormulaForAllInputs) {
    int mismatches = 0;
    for (uint32_t v = 0; v <= 0xFFFF; ++v) {
        const uint16_t input = static_cast<uint16_t>(v);
        if (Scale16To16(input) != ScaleByFloatFormula(input)) {
            if (++mismatches <= 5) {
                ADD_FAILURE() << "input " << v << ": " << Scale16To16(input) << " instead of "
                              << ScaleByFloatFormula(input);
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(Scale16To16, TruncatesRatherThanRounds) {
    // Half scale lands one below the middle of the file's range.
    EXPECT_EQ(ScaleByFloatFormula(16384), 32767);
    EXPECT_EQ(Scale16To16(16384), 32767);
}

TEST(ConvertSample, SixteenBitFileSamplesAreBigEndianInMemory) {
    const uint16_t sample = ConvertSample(uint16_t{16384});
    const auto* bytes = reinterpret_cast<const uint8_t*>(&sample);
    EXPECT_EQ(bytes[0], 0x7F);
    EXPECT_EQ(bytes[1], 0xFF);
}

}  // namespace
