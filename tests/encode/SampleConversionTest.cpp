// Per-sample conversions against answers written down once, worked out from the
// definition of each scale (for 16 bits: v / 32768 clamped to 0..1, times 65535,
// truncated), and the bytes as they lie in memory, which is how they reach the file.
#include "encode/SampleConversion.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace {

template <typename T>
std::array<uint8_t, sizeof(T)> InMemory(T value) {
    std::array<uint8_t, sizeof(T)> bytes{};
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

TEST(Scale16To16, KnownAnswers) {
    const struct {
        uint16_t host;
        uint16_t file;
    } kCases[] = {{0, 0},
                  {1, 1},
                  {2, 3},
                  {3, 5},
                  {100, 199},
                  {255, 509},
                  {256, 511},
                  {16383, 32765},
                  {16384, 32767},  // half scale truncates to one below the file's middle
                  {16385, 32769},
                  {32766, 65531},
                  {32767, 65533},
                  {32768, 65535},
                  {32769, 65535},
                  {40000, 65535},
                  {49152, 65535},
                  {65534, 65535},
                  {65535, 65535}};
    for (const auto& c : kCases) EXPECT_EQ(Scale16To16(c.host), c.file) << "for " << c.host;
}

// Every input, with no formula: from 1 to 32768 the results rise strictly and are
// all odd. Below 65536 there are just 32768 odd values, so they must be 1, 3, 5 ...
// 65535 in turn; above full white everything stays full white.
TEST(Scale16To16, EveryInputGivesTheNextOddValueThenFullWhite) {
    EXPECT_EQ(Scale16To16(0), 0);
    uint32_t previous = 0;
    for (uint32_t v = 1; v <= 32768; ++v) {
        const uint32_t mapped = Scale16To16(static_cast<uint16_t>(v));
        ASSERT_EQ(mapped % 2, 1u) << "even result " << mapped << " for " << v;
        ASSERT_GT(mapped, previous) << "no rise at " << v;
        previous = mapped;
    }
    for (uint32_t v = 32768; v <= 65535; ++v) ASSERT_EQ(Scale16To16(static_cast<uint16_t>(v)), 65535) << "for " << v;
}

// 16-bit file samples lie most significant byte first; 256 tells the bytes apart.
TEST(ConvertSample, SixteenBitSamplesLieInMemoryAsTheFileWantsThem) {
    const struct {
        uint16_t host;
        std::array<uint8_t, 2> file;
    } kCases[] = {{0, {0x00, 0x00}},     {1, {0x00, 0x01}},     {256, {0x01, 0xFF}},
                  {16384, {0x7F, 0xFF}}, {16385, {0x80, 0x01}}, {32767, {0xFF, 0xFD}},
                  {32768, {0xFF, 0xFF}}, {65535, {0xFF, 0xFF}}};
    for (const auto& c : kCases) EXPECT_EQ(InMemory(ConvertSample(c.host)), c.file) << "for " << c.host;
}

TEST(ConvertSample, EightBitSamplesFillBothBytes) {
    const struct {
        uint8_t host;
        std::array<uint8_t, 2> file;
    } kCases[] = {{0x00, {0x00, 0x00}}, {0x01, {0x01, 0x01}}, {0x7F, {0x7F, 0x7F}},
                  {0x80, {0x80, 0x80}}, {0xA5, {0xA5, 0xA5}}, {0xFF, {0xFF, 0xFF}}};
    for (const auto& c : kCases) EXPECT_EQ(InMemory(ConvertSample(c.host)), c.file) << "for " << int{c.host};
}

// Floats pass bit for bit, least significant byte first: values outside 0..1, both
// infinities, quiet and signalling NaNs with payloads, negative zero, a denormal.
TEST(ConvertSample, FloatsPassBitForBit) {
    const struct {
        uint32_t bits;
        std::array<uint8_t, 4> file;
    } kCases[] = {{0x3FC00000, {0x00, 0x00, 0xC0, 0x3F}},  // 1.5
                  {0xBE800000, {0x00, 0x00, 0x80, 0xBE}},  // -0.25
                  {0x40200000, {0x00, 0x00, 0x20, 0x40}},  // 2.5
                  {0x7F800000, {0x00, 0x00, 0x80, 0x7F}},  // infinity
                  {0xFF800000, {0x00, 0x00, 0x80, 0xFF}},  // minus infinity
                  {0x7FC00000, {0x00, 0x00, 0xC0, 0x7F}},  // quiet NaN
                  {0x7F800001, {0x01, 0x00, 0x80, 0x7F}},  // signalling NaN
                  {0xFFC0BEEF, {0xEF, 0xBE, 0xC0, 0xFF}},  // negative NaN with a payload
                  {0x80000000, {0x00, 0x00, 0x00, 0x80}},  // negative zero
                  {0x00000001, {0x01, 0x00, 0x00, 0x00}}};  // smallest denormal
    for (const auto& c : kCases) {
        float value;
        std::memcpy(&value, &c.bits, sizeof value);
        EXPECT_EQ(InMemory(ConvertSample(value)), c.file) << std::hex << "for bits " << c.bits;
    }
}

}  // namespace
