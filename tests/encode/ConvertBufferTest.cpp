// Converters as the transfer uses them: set up for a layout and plane count, then
// one chunk at a time loaded, converted and lent out as file bytes.
#include "encode/ConvertBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/EError.h"
#include "encode/ImageKind.h"
#include "support/AllocationCounter.h"
#include "support/HostRecord.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct ConverterDeleter {
    void operator()(IConvertBuffer* converter) const { DeleteConverter(converter); }
};
using ConverterPtr = std::unique_ptr<IConvertBuffer, ConverterDeleter>;

// One factory per converter kind, in kind order.
const std::vector<std::function<ConverterPtr()>>& AllKinds() {
    static const std::vector<std::function<ConverterPtr()>> kinds = {
        [] { return ConverterPtr(new CConvert8To16()); },
        [] { return ConverterPtr(new CConvert16To16()); },
        [] { return ConverterPtr(new CConvertFloat()); },
    };
    return kinds;
}

// Loads, converts and lends one chunk; the lent bytes.
template <typename Src>
Bytes RunChunk(IConvertBuffer& converter, const std::vector<Src>& samples, uint32_t pixels) {
    const auto available = static_cast<uint32_t>(samples.size() * sizeof(Src));
    EXPECT_TRUE(converter.Load(samples.data(), available, pixels));
    EXPECT_TRUE(converter.Convert(pixels));
    const void* data = nullptr;
    uint32_t length = 0;
    EXPECT_TRUE(converter.GetOutput(&data, &length, pixels));
    const auto* bytes = static_cast<const uint8_t*>(data);
    return Bytes(bytes, bytes + length);
}

template <typename Converter, typename Src>
Bytes Convert(uint32_t layout, uint32_t planes, const std::vector<Src>& samples) {
    Converter converter;
    EXPECT_TRUE(converter.Setup(layout, planes));
    return RunChunk(converter, samples, static_cast<uint32_t>(samples.size() / planes));
}

Bytes BigEndian(const std::vector<uint16_t>& values) {
    Bytes bytes;
    for (uint16_t v : values) {
        bytes.push_back(static_cast<uint8_t>(v >> 8));
        bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    }
    return bytes;
}

float FromBits(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

Bytes LittleEndian(const std::vector<uint32_t>& bits) {
    Bytes bytes;
    for (uint32_t b : bits) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(b >> (8 * i)));
    }
    return bytes;
}

struct CapacityCase {
    uint32_t planes;
    uint32_t capacity;  // 0: Setup refuses
};

class CapacityByPlanes : public testing::TestWithParam<CapacityCase> {};

TEST_P(CapacityByPlanes, IsTheSameForEveryKind) {
    for (const auto& make : AllKinds()) {
        ConverterPtr converter = make();
        const CapacityCase& c = GetParam();
        EXPECT_EQ(converter->Setup(kLayoutRgb, c.planes), c.capacity != 0);
        if (c.capacity != 0) {
            EXPECT_EQ(converter->Capacity(), c.capacity);
        } else {
            EXPECT_THROW(converter->Capacity(), EError);  // not ready
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Planes, CapacityByPlanes,
                         testing::Values(CapacityCase{1, 10000}, CapacityCase{2, 10000}, CapacityCase{3, 10000},
                                         CapacityCase{4, 7500}, CapacityCase{5, 6000}, CapacityCase{6, 5000},
                                         CapacityCase{7, 4285}, CapacityCase{8, 3750}, CapacityCase{30000, 1},
                                         CapacityCase{30001, 0}),
                         [](const testing::TestParamInfo<CapacityCase>& info) {
                             return std::to_string(info.param.planes) + "Planes";
                         });

TEST(ConvertBuffer, EightBitSamplesFillBothBytes) {
    EXPECT_EQ((Convert<CConvert8To16>(kLayoutRgb, 3, std::vector<uint8_t>{0, 1, 255})),
              (Bytes{0x00, 0x00, 0x01, 0x01, 0xFF, 0xFF}));
}

TEST(ConvertBuffer, SixteenBitSamplesAreScaledToTheFullRange) {
    const std::vector<uint16_t> host = {0, 1, 2, 16384, 32767, 32768, 40000, 65535};
    const std::vector<uint16_t> file = {0, 1, 3, 32767, 65533, 65535, 65535, 65535};
    std::vector<uint16_t> expected;
    for (uint16_t v : file) expected.insert(expected.end(), {v, v, v});  // gray: three times
    EXPECT_EQ((Convert<CConvert16To16>(kLayoutGray, 1, host)), BigEndian(expected));
}

TEST(ConvertBuffer, FloatsAreCopiedLittleEndian) {
    EXPECT_EQ((Convert<CConvertFloat>(kLayoutRgb, 3, std::vector<float>{1.5f, -0.25f, 0.0f})),
              (Bytes{0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x80, 0xBE, 0x00, 0x00, 0x00, 0x00}));
}

// Quiet and signalling NaNs with payloads, both infinities, negative zero, the
// smallest denormal, values outside 0..1: all pass bit for bit, on every path.
TEST(ConvertBuffer, FloatsPassBitForBitWhateverTheLayout) {
    const std::vector<uint32_t> bits = {0x7FC00000, 0x7F800001, 0xFFC00123, 0x7F800000, 0xFF800000,
                                        0x80000000, 0x00000001, 0x3F800001, 0x4F000000};
    struct Path {
        uint32_t layout;
        uint32_t planes;
    };
    for (const Path path : {Path{kLayoutRgb, 3}, Path{kLayoutRgb, 4}, Path{kLayoutGray, 1}, Path{kLayoutGray, 2}}) {
        const bool gray = path.layout == kLayoutGray;
        const size_t pixels = gray ? bits.size() : bits.size() / 3;
        std::vector<float> samples;
        std::vector<uint32_t> expected;
        for (size_t p = 0; p < pixels; ++p) {
            for (uint32_t plane = 0; plane < path.planes; ++plane) {
                const bool used = gray ? plane == 0 : plane < 3;
                samples.push_back(used ? FromBits(bits[gray ? p : 3 * p + plane]) : 7.0f);
            }
            if (gray) {
                expected.insert(expected.end(), {bits[p], bits[p], bits[p]});
            } else {
                expected.insert(expected.end(), {bits[3 * p], bits[3 * p + 1], bits[3 * p + 2]});
            }
        }
        EXPECT_EQ((Convert<CConvertFloat>(path.layout, path.planes, samples)), LittleEndian(expected))
            << "layout " << path.layout << ", planes " << path.planes;
    }
}

TEST(ConvertBuffer, GrayWithAnExtraPlaneNeverReadsIt) {
    // Two pixels of gray 255; the extra plane's samples differ and must not matter.
    EXPECT_EQ((Convert<CConvert8To16>(kLayoutGray, 2, std::vector<uint8_t>{255, 0x11, 255, 0x00})),
              Bytes(12, 0xFF));
    EXPECT_EQ((Convert<CConvert8To16>(kLayoutGray, 2, std::vector<uint8_t>{0x20, 0xEE, 0x30, 0x01})),
              (Bytes{0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30}));
}

TEST(ConvertBuffer, RgbWithFourPlanesSkipsTheFourth) {
    const std::vector<uint8_t> samples = {0x10, 0x11, 0x12, 0xAA, 0x20, 0x21, 0x22, 0xBB};
    EXPECT_EQ((Convert<CConvert8To16>(kLayoutRgb, 4, samples)),
              (Bytes{0x10, 0x10, 0x11, 0x11, 0x12, 0x12, 0x20, 0x20, 0x21, 0x21, 0x22, 0x22}));
}

TEST(ConvertBuffer, LoadWithTooFewBytesKeepsThePreviousChunk) {
    CConvert8To16 converter;
    ASSERT_TRUE(converter.Setup(kLayoutRgb, 3));
    const Bytes first = RunChunk(converter, std::vector<uint8_t>{1, 2, 3, 4, 5, 6}, 2);
    const uint8_t second[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_FALSE(converter.Load(second, 5, 2));
    EXPECT_TRUE(converter.Convert(2));
    const void* data = nullptr;
    uint32_t length = 0;
    ASSERT_TRUE(converter.GetOutput(&data, &length, 2));
    EXPECT_EQ(Bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length), first);
}

TEST(ConvertBuffer, AnUnknownLayoutIsSetUpButNotConverted) {
    CConvert8To16 converter;
    EXPECT_TRUE(converter.Setup(3, 3));
    const uint8_t samples[3] = {1, 2, 3};
    EXPECT_TRUE(converter.Load(samples, 3, 1));
    EXPECT_FALSE(converter.Convert(1));
}

TEST(ConvertBuffer, SetupAgainStartsAfresh) {
    CConvert8To16 converter;
    ASSERT_TRUE(converter.Setup(kLayoutRgb, 7));
    EXPECT_EQ(converter.Capacity(), 4285u);
    ASSERT_TRUE(converter.Setup(kLayoutGray, 1));
    EXPECT_EQ(converter.Capacity(), 10000u);
    EXPECT_EQ(RunChunk(converter, std::vector<uint8_t>{0x42}, 1), Bytes(6, 0x42));
}

TEST(ConvertBuffer, AFullChunkFitsTheOutput) {
    struct Case {
        uint32_t planes;
        uint32_t bytes[3];  // by kind: 8-bit, 16-bit, float
    };
    for (const Case c : {Case{3, {60000, 60000, 120000}}, Case{7, {25710, 25710, 51420}}}) {
        for (size_t kind = 0; kind < 3; ++kind) {
            ConverterPtr converter = AllKinds()[kind]();
            ASSERT_TRUE(converter->Setup(kLayoutRgb, c.planes));
            const uint32_t pixels = converter->Capacity();
            const std::vector<uint8_t> samples(120000, 0x5A);
            EXPECT_TRUE(converter->Load(samples.data(), 120000, pixels));
            EXPECT_TRUE(converter->Convert(pixels));
            const void* data = nullptr;
            uint32_t length = 0;
            EXPECT_TRUE(converter->GetOutput(&data, &length, pixels));
            EXPECT_EQ(length, c.bytes[kind]) << "planes " << c.planes << ", kind " << kind + 1;
        }
    }
}

struct Misuse {
    const char* name;
    std::function<void(IConvertBuffer&)> call;
};

const uint8_t kSamples[120000] = {};

// Misuse of a converter that is set up for RGB, three planes (capacity 10000).
class MisuseWhenReady : public testing::TestWithParam<Misuse> {};

TEST_P(MisuseWhenReady, RaisesTheGuard) {
    for (const auto& make : AllKinds()) {
        ConverterPtr converter = make();
        ASSERT_TRUE(converter->Setup(kLayoutRgb, 3));
        EXPECT_THROW(GetParam().call(*converter), EError);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Guards, MisuseWhenReady,
    testing::Values(
        Misuse{"SetupLayout0", [](IConvertBuffer& c) { c.Setup(0, 3); }},
        Misuse{"SetupPlanes0", [](IConvertBuffer& c) { c.Setup(kLayoutRgb, 0); }},
        Misuse{"LoadNull", [](IConvertBuffer& c) { c.Load(nullptr, 12, 1); }},
        Misuse{"LoadNothingAvailable", [](IConvertBuffer& c) { c.Load(kSamples, 0, 1); }},
        Misuse{"LoadNoPixels", [](IConvertBuffer& c) { c.Load(kSamples, 12, 0); }},
        Misuse{"LoadAboveCapacity", [](IConvertBuffer& c) { c.Load(kSamples, sizeof kSamples, 10001); }},
        Misuse{"ConvertNoPixels", [](IConvertBuffer& c) { c.Convert(0); }},
        Misuse{"ConvertAboveCapacity", [](IConvertBuffer& c) { c.Convert(10001); }},
        Misuse{"GetOutputNullData", [](IConvertBuffer& c) { uint32_t n; c.GetOutput(nullptr, &n, 1); }},
        Misuse{"GetOutputNullBytes", [](IConvertBuffer& c) { const void* d; c.GetOutput(&d, nullptr, 1); }},
        Misuse{"GetOutputNoPixels", [](IConvertBuffer& c) { const void* d; uint32_t n; c.GetOutput(&d, &n, 0); }},
        Misuse{"GetOutputAboveCapacity",
               [](IConvertBuffer& c) { const void* d; uint32_t n; c.GetOutput(&d, &n, 10001); }}),
    [](const testing::TestParamInfo<Misuse>& info) { return std::string(info.param.name); });

// Every use of a converter that is not ready: new, released, or refused by Setup.
TEST(ConvertBuffer, NothingWorksUntilReady) {
    const std::vector<std::function<void(IConvertBuffer&)>> notReady = {
        [](IConvertBuffer&) {},
        [](IConvertBuffer& c) { c.Setup(kLayoutRgb, 3); c.Release(); },
        [](IConvertBuffer& c) { EXPECT_FALSE(c.Setup(kLayoutRgb, 30001)); },
    };
    for (const auto& make : AllKinds()) {
        for (const auto& bringAbout : notReady) {
            ConverterPtr converter = make();
            bringAbout(*converter);
            const void* data = nullptr;
            uint32_t bytes = 0;
            EXPECT_THROW(converter->Capacity(), EError);
            EXPECT_THROW(converter->Load(kSamples, 12, 1), EError);
            EXPECT_THROW(converter->Convert(1), EError);
            EXPECT_THROW(converter->GetOutput(&data, &bytes, 1), EError);
        }
    }
}

using test::RecordFor;

TEST(CreateConverter, MakesTheConverterOfTheImagesKind) {
    const host::ExportRecord rgb8 = RecordFor(host::kModeRgb, 8, 3);
    const host::ExportRecord gray16 = RecordFor(host::kModeGray16, 16, 1);
    const host::ExportRecord rgb32 = RecordFor(host::kModeRgb32, 32, 3);
    const host::ExportRecord bitmap = RecordFor(0, 1, 1);
    ConverterPtr a(CreateConverter(&rgb8));
    ConverterPtr b(CreateConverter(&gray16));
    ConverterPtr c(CreateConverter(&rgb32));
    EXPECT_NE(dynamic_cast<CConvert8To16*>(a.get()), nullptr);
    EXPECT_NE(dynamic_cast<CConvert16To16*>(b.get()), nullptr);
    EXPECT_NE(dynamic_cast<CConvertFloat*>(c.get()), nullptr);
    EXPECT_EQ(CreateConverter(&bitmap), nullptr);
    EXPECT_THROW(CreateConverter(nullptr), EError);
    // A new converter is not ready before Setup.
    EXPECT_THROW(a->Capacity(), EError);
}

TEST(DeleteConverter, FreesTheConverterAndEmptiesTheSlot) {
    const test::AllocationCount before = test::CountedAllocations();
    const host::ExportRecord record = RecordFor(host::kModeRgb32, 32, 3);
    IConvertBuffer* slot = CreateConverter(&record);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(test::CountedAllocations().live, before.live + 1);  // the counter sees the converter
    DeleteConverter(slot);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(test::CountedAllocations().live, before.live);
    DeleteConverter(slot);  // an empty slot is normal
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(test::CountedAllocations().live, before.live);
}

}  // namespace
