// The converters' vector runs against the per-sample conversion they stand for:
// every 8- and 16-bit input, floats bit for bit, and every run length and alignment
// around the vector width, so that both the vector part and the tail are held to it.
// RGB runs write each sample once, gray runs three times.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "encode/GrayRun.h"
#include "encode/RgbRun.h"
#include "encode/SampleConversion.h"

namespace {

struct RgbRun {
    static constexpr size_t kCopies = 1;
    template <typename Src, typename Dst>
    static void Run(const Src* src, Dst* out, size_t count) { ConvertRgbRun(src, out, count); }
};

struct GrayRun {
    static constexpr size_t kCopies = 3;
    template <typename Src, typename Dst>
    static void Run(const Src* src, Dst* out, size_t count) { ConvertGrayRun(src, out, count); }
};

// The run over samples[offset, offset + count) into an output that starts offset
// samples in, so that neither side is aligned the same way twice; the guard
// samples around the output must stay untouched.
template <typename Kind, typename Src, typename Dst>
void ExpectRunMatches(const std::vector<Src>& samples, size_t offset, size_t count) {
    const Dst guard = ConvertSample(Src{7});
    std::vector<Dst> out(Kind::kCopies * count + offset + 1, guard);
    Kind::Run(samples.data() + offset, out.data() + offset, count);
    for (size_t i = 0; i < Kind::kCopies * count; ++i) {
        const Dst expected = ConvertSample(samples[offset + i / Kind::kCopies]);
        // Bytes, not values: a float NaN must come out with the very bits it went in with.
        ASSERT_EQ(std::memcmp(&out[offset + i], &expected, sizeof expected), 0)
            << "offset " << offset << ", count " << count << ", output sample " << i;
    }
    for (size_t i = 0; i < offset; ++i) ASSERT_EQ(out[i], guard);
    ASSERT_EQ(out.back(), guard);
}

template <typename Kind, typename Src, typename Dst>
void ExpectEveryLengthAndOffset(const std::vector<Src>& samples) {
    for (size_t offset = 0; offset < 4; ++offset) {
        for (size_t count = 0; count <= 40 && offset + count <= samples.size(); ++count) {
            ExpectRunMatches<Kind, Src, Dst>(samples, offset, count);
        }
    }
}

std::vector<uint16_t> EverySixteenBitValue() {
    std::vector<uint16_t> samples;
    for (uint32_t v = 0; v <= 0xFFFF; ++v) samples.push_back(static_cast<uint16_t>(v));
    return samples;
}

std::vector<uint8_t> EveryEightBitValue() {
    std::vector<uint8_t> samples;
    for (uint32_t v = 0; v <= 0xFF; ++v) samples.push_back(static_cast<uint8_t>(v));
    return samples;
}

// The edges of the scale inside one vector: 0, 1, half, just below and at full white, above it.
const std::vector<uint16_t> kScaleEdges = {0, 1, 2, 16384, 32767, 32768, 32769, 40000, 65535, 3, 0, 32768};

// NaNs with payloads (quiet and signalling), infinities, negative zero, denormals,
// values outside 0..1; repeated so that gray runs reach past their vector width.
std::vector<float> SpecialFloats(int repeats) {
    const uint32_t bits[] = {0x7FC00000, 0x7F800001, 0xFFC00123, 0x7F800000, 0xFF800000, 0x80000000,
                             0x00000001, 0x3F800001, 0x4F000000, 0xBE800000, 0x3FC00000, 0x00000000};
    std::vector<float> samples;
    for (int repeat = 0; repeat < repeats; ++repeat) {
        for (const uint32_t b : bits) {
            float value;
            std::memcpy(&value, &b, sizeof value);
            samples.push_back(value);
        }
    }
    return samples;
}

TEST(ConvertRgbRun, EverySixteenBitInput) {
    const std::vector<uint16_t> samples = EverySixteenBitValue();
    ExpectRunMatches<RgbRun, uint16_t, uint16_t>(samples, 0, samples.size());
    ExpectEveryLengthAndOffset<RgbRun, uint16_t, uint16_t>(kScaleEdges);
}

TEST(ConvertRgbRun, EveryEightBitInput) {
    const std::vector<uint8_t> samples = EveryEightBitValue();
    ExpectRunMatches<RgbRun, uint8_t, uint16_t>(samples, 0, samples.size());
    ExpectEveryLengthAndOffset<RgbRun, uint8_t, uint16_t>(samples);
}

TEST(ConvertRgbRun, FloatsPassBitForBit) {
    ExpectEveryLengthAndOffset<RgbRun, float, float>(SpecialFloats(1));
}

TEST(ConvertGrayRun, EverySixteenBitInput) {
    const std::vector<uint16_t> samples = EverySixteenBitValue();
    ExpectRunMatches<GrayRun, uint16_t, uint16_t>(samples, 0, samples.size());
    ExpectEveryLengthAndOffset<GrayRun, uint16_t, uint16_t>(kScaleEdges);
    ExpectEveryLengthAndOffset<GrayRun, uint16_t, uint16_t>(samples);
}

TEST(ConvertGrayRun, EveryEightBitInput) {
    const std::vector<uint8_t> samples = EveryEightBitValue();
    ExpectRunMatches<GrayRun, uint8_t, uint16_t>(samples, 0, samples.size());
    ExpectEveryLengthAndOffset<GrayRun, uint8_t, uint16_t>(samples);
}

TEST(ConvertGrayRun, FloatsPassBitForBit) {
    ExpectEveryLengthAndOffset<GrayRun, float, float>(SpecialFloats(4));
}

}  // namespace
