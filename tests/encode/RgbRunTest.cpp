// The one-to-one runs against the per-sample conversion they stand for: every 8-
// and 16-bit input, floats bit for bit, and every run length and alignment around
// the vector width, so that both the vector part and the tail are held to it.
#include "encode/RgbRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "encode/SampleConversion.h"

namespace {

// The run over samples[offset, offset + count) into an output that starts offset
// samples in; the guard samples around the output must stay untouched.
template <typename Src, typename Dst>
void ExpectRunMatches(const std::vector<Src>& samples, size_t offset, size_t count) {
    const Dst guard = ConvertSample(Src{7});
    std::vector<Dst> out(count + offset + 1, guard);
    ConvertRgbRun(samples.data() + offset, out.data() + offset, count);
    for (size_t i = 0; i < count; ++i) {
        const Dst expected = ConvertSample(samples[offset + i]);
        // Bytes, not values: a float NaN must come out with the very bits it went in with.
        ASSERT_EQ(std::memcmp(&out[offset + i], &expected, sizeof expected), 0)
            << "offset " << offset << ", count " << count << ", sample " << i;
    }
    for (size_t i = 0; i < offset; ++i) ASSERT_EQ(out[i], guard);
    ASSERT_EQ(out.back(), guard);
}

template <typename Src, typename Dst>
void ExpectEveryLengthAndOffset(const std::vector<Src>& samples) {
    for (size_t offset = 0; offset < 4; ++offset) {
        for (size_t count = 0; count <= 40 && offset + count <= samples.size(); ++count) {
            ExpectRunMatches<Src, Dst>(samples, offset, count);
        }
    }
}

TEST(ConvertRgbRun, EverySixteenBitInput) {
    std::vector<uint16_t> samples;
    for (uint32_t v = 0; v <= 0xFFFF; ++v) samples.push_back(static_cast<uint16_t>(v));
    ExpectRunMatches<uint16_t, uint16_t>(samples, 0, samples.size());
    const std::vector<uint16_t> edges = {0, 1, 2, 16384, 32767, 32768, 32769, 40000, 65535, 3, 0, 32768};
    ExpectEveryLengthAndOffset<uint16_t, uint16_t>(edges);
}

TEST(ConvertRgbRun, EveryEightBitInput) {
    std::vector<uint8_t> samples;
    for (uint32_t v = 0; v <= 0xFF; ++v) samples.push_back(static_cast<uint8_t>(v));
    ExpectRunMatches<uint8_t, uint16_t>(samples, 0, samples.size());
    ExpectEveryLengthAndOffset<uint8_t, uint16_t>(samples);
}

TEST(ConvertRgbRun, FloatsPassBitForBit) {
    const uint32_t bits[] = {0x7FC00000, 0x7F800001, 0xFFC00123, 0x7F800000, 0xFF800000, 0x80000000,
                             0x00000001, 0x3F800001, 0x4F000000, 0xBE800000, 0x3FC00000, 0x00000000};
    std::vector<float> samples;
    for (const uint32_t b : bits) {
        float value;
        std::memcpy(&value, &b, sizeof value);
        samples.push_back(value);
    }
    ExpectEveryLengthAndOffset<float, float>(samples);
}

}  // namespace
