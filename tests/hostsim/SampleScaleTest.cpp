#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "SampleScale.h"

namespace samples {
namespace {

TEST(HostScale, EverySixteenBitValueMapsByTheHostsFormula) {
    uint32_t previous = 0;
    for (uint32_t v = 0; v <= 65535; ++v) {
        const uint32_t expected = (v * 32768 + 32767) / 65535;
        const uint32_t mapped = Host16FromFull16(static_cast<uint16_t>(v));
        ASSERT_EQ(mapped, expected) << "for " << v;
        ASSERT_LE(mapped - previous, 1u) << "the scale skips a value at " << v;
        previous = mapped;
    }
    EXPECT_EQ(previous, 32768u);  // full white stays full white
}

TEST(HostScale, EightBitValuesSurviveTheWideningToSixteenBits) {
    for (uint32_t v = 0; v <= 255; ++v) ASSERT_EQ(EightFromFull16(v * 257), v);
}

TEST(HostScale, FloatsClampToTheIntegerRanges) {
    const struct {
        float value;
        uint16_t host16;
        uint8_t eight;
    } kCases[] = {{0.0f, 0, 0},
                  {0.5f, 16384, 128},
                  {1.0f, 32768, 255},
                  {2.5f, 32768, 255},
                  {-0.25f, 0, 0},
                  {std::numeric_limits<float>::quiet_NaN(), 0, 0},
                  {std::numeric_limits<float>::infinity(), 32768, 255}};
    for (const auto& c : kCases) {
        EXPECT_EQ(Host16FromFloat(c.value), c.host16) << c.value;
        EXPECT_EQ(EightFromFloat(c.value), c.eight) << c.value;
    }
}

}  // namespace
}  // namespace samples
