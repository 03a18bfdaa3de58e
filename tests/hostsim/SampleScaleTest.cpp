#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "SampleScale.h"

namespace samples {
namespace {

// Known answers where a truncating, ceiling, shifting or 16-bit-overflowing scale
// would go wrong: the result steps up at every odd input.
TEST(HostScale, SixteenBitValuesMapToTheHostsHalfScale) {
    const struct {
        uint16_t full;
        uint16_t host;
    } kCases[] = {{0, 0},         {1, 1},         {2, 1},         {3, 2},         {4, 2},
                  {255, 128},     {256, 128},     {32766, 16383}, {32767, 16384}, {32768, 16384},
                  {32769, 16385}, {65533, 32767}, {65534, 32767}, {65535, 32768}};
    for (const auto& c : kCases) EXPECT_EQ(Host16FromFull16(c.full), c.host) << "for " << c.full;
}

// Over every input: rising by at most one a step from 0 to full white, so that every
// host value is reached, and symmetric about the middle as rounding to nearest is.
TEST(HostScale, EverySixteenBitValueRisesEvenlyToFullWhite) {
    EXPECT_EQ(Host16FromFull16(0), 0u);
    uint32_t previous = 0;
    for (uint32_t v = 0; v <= 65535; ++v) {
        const uint32_t mapped = Host16FromFull16(static_cast<uint16_t>(v));
        ASSERT_GE(mapped, previous) << "the scale falls at " << v;
        ASSERT_LE(mapped - previous, 1u) << "the scale skips a value at " << v;
        ASSERT_EQ(Host16FromFull16(static_cast<uint16_t>(65535 - v)), 32768u - mapped) << "not symmetric at " << v;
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
