// Converters as the transfer uses them: set up for a layout and plane count, then
// one chunk at a time loaded, converted and lent out as file bytes.
#include "encode/ConvertBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "common/EError.h"
#include "encode/ImageKind.h"
#include "support/AllocationCounter.h"
#include "support/Bytes.h"
#include "support/HostRecord.h"

namespace {

using test::BigEndian16;
using test::Bytes;
using test::LittleEndian32;

// Lets ConverterPtr own converters made by CreateConverter or new; DeleteConverter nulls only this
// operator's copy of the pointer, which is harmless since unique_ptr gives up its own.
struct ConverterDeleter {
    void operator()(IConvertBuffer* converter) const { DeleteConverter(converter); }
};
using ConverterPtr = std::unique_ptr<IConvertBuffer, ConverterDeleter>;

// One factory per converter kind, in kind order.
const std::vector<std::function<ConverterPtr()>>& AllKinds() {
    // Built once on first call and shared by every test; the order 8-bit, 16-bit, float must match
    // the bytes[3] columns in AFullChunkFitsTheOutput, which indexes this vector by kind.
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
    // The byte count the converter may read comes from the vector's own size: three float samples
    // give 12 bytes, so Load sees exactly what the vector holds.
    const auto available = static_cast<uint32_t>(samples.size() * sizeof(Src));
    EXPECT_TRUE(converter.Load(samples.data(), available, pixels));
    EXPECT_TRUE(converter.Convert(pixels));
    // The lent bytes are copied into a Bytes value, so the result outlives the converter, which in
    // Convert is a local destroyed on return.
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
    // Pixels are whole groups of planes: eight samples with four planes give two pixels, and
    // integer division drops any trailing partial pixel.
    return RunChunk(converter, samples, static_cast<uint32_t>(samples.size() / planes));
}

// memcpy moves the 32 bits into a float unchanged, so NaN payloads, negative zero and denormals
// reach the converter as the bit patterns named below.
float FromBits(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

struct CapacityCase {
    uint32_t planes;
    uint32_t capacity;  // 0: Setup refuses
};

class CapacityByPlanes : public testing::TestWithParam<CapacityCase> {};

// Setup must succeed exactly when a capacity is listed; the listed values fit 30000 / planes
// rounded down and capped at 10000, so 7 planes give 4285, 30000 give 1 and 30001 give 0, which
// Setup refuses.
TEST_P(CapacityByPlanes, IsTheSameForEveryKind) {
    for (const auto& make : AllKinds()) {
        ConverterPtr converter = make();
        const CapacityCase& c = GetParam();
        EXPECT_EQ(converter->Setup(kLayoutRgb, c.planes), c.capacity != 0);
        if (c.capacity != 0) {
            EXPECT_EQ(converter->Capacity(), c.capacity);
        } else {
            // A refused Setup leaves the converter unready, so Capacity throws instead of
            // returning 0.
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
                             // Each instance needs a distinct name made of letters, digits or
                             // underscores, hence the plane count spelled into it.
                             return std::to_string(info.param.planes) + "Planes";
                         });

// One chunk of host samples, the converter's layout and plane count, and the file
// bytes the chunk must give. Extra planes hold values that must not show.
TEST(ConvertBuffer, ChunksBecomeFileBytes) {
    // Each expected value follows from its samples: 8-bit v becomes two bytes v, gray fills three
    // channels, and 16-bit v becomes 2v-1 from 1 to 32768 with 0 kept and larger values held at
    // 65535, so 16384 gives 32767 and 40000 gives 65535.
    const struct {
        const char* name;
        Bytes converted;
        Bytes file;
    } kCases[] = {
        {"8-bit samples fill both bytes", Convert<CConvert8To16>(kLayoutRgb, 3, std::vector<uint8_t>{0, 1, 255}),
         Bytes{0x00, 0x00, 0x01, 0x01, 0xFF, 0xFF}},
        {"8-bit RGB with four planes skips the fourth",
         Convert<CConvert8To16>(kLayoutRgb, 4, std::vector<uint8_t>{0x10, 0x11, 0x12, 0xAA, 0x20, 0x21, 0x22, 0xBB}),
         Bytes{0x10, 0x10, 0x11, 0x11, 0x12, 0x12, 0x20, 0x20, 0x21, 0x21, 0x22, 0x22}},
        {"8-bit gray 255 with an extra plane gives six bytes FF a pixel",
         Convert<CConvert8To16>(kLayoutGray, 2, std::vector<uint8_t>{255, 0x11, 255, 0x00}), Bytes(12, 0xFF)},
        {"8-bit gray with an extra plane never reads it",
         Convert<CConvert8To16>(kLayoutGray, 2, std::vector<uint8_t>{0x20, 0xEE, 0x30, 0x01}),
         Bytes{0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30}},
        {"16-bit gray is scaled to the full range",
         Convert<CConvert16To16>(kLayoutGray, 1, std::vector<uint16_t>{0, 1, 2, 16384, 32767, 32768, 40000, 65535}),
         BigEndian16({0, 0, 0, 1, 1, 1, 3, 3, 3, 32767, 32767, 32767, 65533, 65533, 65533, 65535, 65535, 65535,
                      65535, 65535, 65535, 65535, 65535, 65535})},
        {"16-bit RGB with four planes skips the fourth",
         Convert<CConvert16To16>(kLayoutRgb, 4, std::vector<uint16_t>{256, 2, 16384, 65535, 32768, 1, 0, 7}),
         BigEndian16({511, 3, 32767, 65535, 1, 0})},
        {"16-bit gray with an extra plane never reads it",
         Convert<CConvert16To16>(kLayoutGray, 2, std::vector<uint16_t>{32767, 9, 3, 40000}),
         BigEndian16({65533, 65533, 65533, 5, 5, 5})},
        {"floats are copied little-endian",
         Convert<CConvertFloat>(kLayoutRgb, 3, std::vector<float>{1.5f, -0.25f, 0.0f}),
         Bytes{0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x80, 0xBE, 0x00, 0x00, 0x00, 0x00}},
    };
    // Every Convert call above ran while kCases was built, so a failing Setup or Load is reported
    // before any comparison, and an exception there ends the whole test.
    for (const auto& c : kCases) EXPECT_EQ(c.converted, c.file) << c.name;
}

// Float bit patterns that a conversion through arithmetic would change: quiet and
// signalling NaNs with payloads, both infinities, negative zero, the smallest
// denormal, values outside 0..1. They pass bit for bit on every path; kSeven fills
// the extra planes, which must not show.
constexpr uint32_t kQuietNan = 0x7FC00000;
constexpr uint32_t kSignallingNan = 0x7F800001;
constexpr uint32_t kNegativeNan = 0xFFC00123;
constexpr uint32_t kInfinity = 0x7F800000;
constexpr uint32_t kMinusInfinity = 0xFF800000;
constexpr uint32_t kMinusZero = 0x80000000;
constexpr uint32_t kDenormal = 0x00000001;
constexpr uint32_t kAboveOne = 0x3F800001;
constexpr uint32_t kTwoToThe31 = 0x4F000000;
// Fills the extra planes; its pattern appears in no expected file, so any leak of an extra plane
// shows as a mismatch.
constexpr uint32_t kSeven = 0x40E00000;

TEST(ConvertBuffer, FloatsPassBitForBitWhateverTheLayout) {
    const struct {
        uint32_t layout;
        uint32_t planes;
        std::vector<uint32_t> host;
        std::vector<uint32_t> file;
    } kCases[] = {
        {kLayoutRgb, 3,
         {kQuietNan, kSignallingNan, kNegativeNan, kInfinity, kMinusInfinity, kMinusZero, kDenormal, kAboveOne,
          kTwoToThe31},
         {kQuietNan, kSignallingNan, kNegativeNan, kInfinity, kMinusInfinity, kMinusZero, kDenormal, kAboveOne,
          kTwoToThe31}},
        {kLayoutRgb, 4,
         {kQuietNan, kSignallingNan, kNegativeNan, kSeven, kInfinity, kMinusInfinity, kMinusZero, kSeven, kDenormal,
          kAboveOne, kTwoToThe31, kSeven},
         {kQuietNan, kSignallingNan, kNegativeNan, kInfinity, kMinusInfinity, kMinusZero, kDenormal, kAboveOne,
          kTwoToThe31}},
        {kLayoutGray, 1,
         {kQuietNan, kSignallingNan, kNegativeNan, kInfinity, kMinusInfinity, kMinusZero, kDenormal, kAboveOne,
          kTwoToThe31},
         {kQuietNan,      kQuietNan,      kQuietNan,      kSignallingNan, kSignallingNan, kSignallingNan,
          kNegativeNan,   kNegativeNan,   kNegativeNan,   kInfinity,      kInfinity,      kInfinity,
          kMinusInfinity, kMinusInfinity, kMinusInfinity, kMinusZero,     kMinusZero,     kMinusZero,
          kDenormal,      kDenormal,      kDenormal,      kAboveOne,      kAboveOne,      kAboveOne,
          kTwoToThe31,    kTwoToThe31,    kTwoToThe31}},
        {kLayoutGray, 2,
         {kQuietNan, kSeven, kSignallingNan, kSeven, kNegativeNan, kSeven, kInfinity, kSeven, kMinusInfinity, kSeven,
          kMinusZero, kSeven, kDenormal, kSeven, kAboveOne, kSeven, kTwoToThe31, kSeven},
         {kQuietNan,      kQuietNan,      kQuietNan,      kSignallingNan, kSignallingNan, kSignallingNan,
          kNegativeNan,   kNegativeNan,   kNegativeNan,   kInfinity,      kInfinity,      kInfinity,
          kMinusInfinity, kMinusInfinity, kMinusInfinity, kMinusZero,     kMinusZero,     kMinusZero,
          kDenormal,      kDenormal,      kDenormal,      kAboveOne,      kAboveOne,      kAboveOne,
          kTwoToThe31,    kTwoToThe31,    kTwoToThe31}},
    };
    for (const auto& c : kCases) {
        std::vector<float> samples;
        for (uint32_t bits : c.host) samples.push_back(FromBits(bits));
        // Host words are rebuilt as floats and the expected file words laid out little-endian; the
        // gray cases list each word three times because one gray sample fills three channels.
        EXPECT_EQ((Convert<CConvertFloat>(c.layout, c.planes, samples)), LittleEndian32(c.file))
            << "layout " << c.layout << ", planes " << c.planes;
    }
}

TEST(ConvertBuffer, LoadWithTooFewBytesKeepsThePreviousChunk) {
    CConvert8To16 converter;
    ASSERT_TRUE(converter.Setup(kLayoutRgb, 3));
    // The first chunk, two RGB pixels, kept to compare with what the converter gives after the
    // refused load.
    const Bytes first = RunChunk(converter, std::vector<uint8_t>{1, 2, 3, 4, 5, 6}, 2);
    const uint8_t second[6] = {9, 9, 9, 9, 9, 9};
    // Two pixels of three 8-bit planes need 6 bytes and only 5 are offered, so Load reports false
    // and must leave the loaded samples untouched, which the unchanged output shows.
    EXPECT_FALSE(converter.Load(second, 5, 2));
    EXPECT_TRUE(converter.Convert(2));
    const void* data = nullptr;
    uint32_t length = 0;
    ASSERT_TRUE(converter.GetOutput(&data, &length, 2));
    EXPECT_EQ(Bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length), first);
}

TEST(ConvertBuffer, AnUnknownLayoutIsSetUpButNotConverted) {
    CConvert8To16 converter;
    // Layout 3 passes Setup and Load, but Convert is expected to return false rather than throw,
    // unlike the guarded misuses below.
    EXPECT_TRUE(converter.Setup(3, 3));
    const uint8_t samples[3] = {1, 2, 3};
    EXPECT_TRUE(converter.Load(samples, 3, 1));
    EXPECT_FALSE(converter.Convert(1));
}

TEST(ConvertBuffer, SetupAgainStartsAfresh) {
    CConvert8To16 converter;
    // Seven planes give capacity 4285; the second Setup must replace both layout and capacity, so
    // one gray byte 0x42 then yields six bytes of 0x42, three channels of two bytes.
    ASSERT_TRUE(converter.Setup(kLayoutRgb, 7));
    EXPECT_EQ(converter.Capacity(), 4285u);
    ASSERT_TRUE(converter.Setup(kLayoutGray, 1));
    EXPECT_EQ(converter.Capacity(), 10000u);
    EXPECT_EQ(RunChunk(converter, std::vector<uint8_t>{0x42}, 1), Bytes(6, 0x42));
}

TEST(ConvertBuffer, AFullChunkFitsTheOutput) {
    struct Case {
        uint32_t layout;
        uint32_t planes;
        uint32_t bytes[3];  // by kind: 8-bit, 16-bit, float
    };
    // Output bytes are capacity times 3 channels times 2 bytes for 8- and 16-bit or 4 for float:
    // 10000 pixels give 60000 and 120000, 4285 pixels give 25710 and 51420; gray counts as three
    // channels.
    for (const Case c : {Case{kLayoutRgb, 3, {60000, 60000, 120000}}, Case{kLayoutRgb, 7, {25710, 25710, 51420}},
                         Case{kLayoutGray, 1, {60000, 60000, 120000}}}) {
        for (size_t kind = 0; kind < 3; ++kind) {
            ConverterPtr converter = AllKinds()[kind]();
            ASSERT_TRUE(converter->Setup(c.layout, c.planes));
            const uint32_t pixels = converter->Capacity();
            // 120000 bytes cover the largest input, 10000 float pixels of three planes at 4 bytes
            // each; 4285 float pixels of seven planes need 119980.
            const std::vector<uint8_t> samples(120000, 0x5A);
            EXPECT_TRUE(converter->Load(samples.data(), 120000, pixels));
            EXPECT_TRUE(converter->Convert(pixels));
            const void* data = nullptr;
            uint32_t length = 0;
            EXPECT_TRUE(converter->GetOutput(&data, &length, pixels));
            EXPECT_EQ(length, c.bytes[kind]) << "layout " << c.layout << ", planes " << c.planes << ", kind " << kind + 1;
        }
    }
}

struct Misuse {
    const char* name;
    std::function<void(IConvertBuffer&)> call;
};

// Zeroed and large enough for every Load below, so each misuse varies one argument;
// LoadAboveCapacity passes all 120000 bytes yet asks for 10001 pixels, one past the capacity of
// 10000.
const uint8_t kSamples[120000] = {};

// Misuse of a converter that is set up for RGB, three planes (capacity 10000).
class MisuseWhenReady : public testing::TestWithParam<Misuse> {};

// Each misuse runs against a freshly set-up converter of every kind and must throw EError, not
// return false; the first two show that Setup also throws for layout or planes 0.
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
    // Three routes to an unready converter: never set up, set up then released, and refused by
    // Setup for 30001 planes, whose capacity would be 0.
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
            // Twelve bytes for one pixel are arguments a ready RGB three-plane converter of any
            // kind accepts, so each throw here comes from the converter's state, not from the
            // arguments.
            EXPECT_THROW(converter->Load(kSamples, 12, 1), EError);
            EXPECT_THROW(converter->Convert(1), EError);
            EXPECT_THROW(converter->GetOutput(&data, &bytes, 1), EError);
        }
    }
}

using test::RecordFor;

// Each kind of image gets its own converter, of exactly that type, not yet ready.
TEST(CreateConverter, MakesTheConverterOfTheImagesKind) {
    const struct {
        const char* image;
        host::ExportRecord record;
        const std::type_info& converter;
    } kCases[] = {
        {"8-bit RGB", RecordFor(host::kModeRgb, 8, 3), typeid(CConvert8To16)},
        {"8-bit gray with an extra channel", RecordFor(host::kModeGray, 8, 2), typeid(CConvert8To16)},
        {"16-bit RGB", RecordFor(host::kModeRgb16, 16, 3), typeid(CConvert16To16)},
        {"16-bit gray", RecordFor(host::kModeGray16, 16, 1), typeid(CConvert16To16)},
        {"float RGB", RecordFor(host::kModeRgb32, 32, 3), typeid(CConvertFloat)},
        {"float gray", RecordFor(host::kModeGray32, 32, 1), typeid(CConvertFloat)},
    };
    for (const auto& c : kCases) {
        ConverterPtr converter(CreateConverter(&c.record));
        ASSERT_NE(converter.get(), nullptr) << c.image;
        const IConvertBuffer& made = *converter;
        // typeid on a reference to a polymorphic type yields the object's dynamic type, so the
        // test demands that exact class, not one derived from it.
        EXPECT_TRUE(typeid(made) == c.converter) << c.image << ": " << typeid(made).name();
        EXPECT_THROW(converter->Capacity(), EError) << c.image;  // not ready before Setup
    }
    // A record of mode 0 at depth 1 yields null, an ordinary answer, while a null record is misuse
    // and throws.
    const host::ExportRecord bitmap = RecordFor(0, 1, 1);
    EXPECT_EQ(CreateConverter(&bitmap), nullptr);
    EXPECT_THROW(CreateConverter(nullptr), EError);
}

TEST(DeleteConverter, FreesTheConverterAndEmptiesTheSlot) {
    // Counts are compared against this snapshot, so allocations made before the test do not
    // matter; only the converter's single allocation may change the live count.
    const test::AllocationCount before = test::CountedAllocations();
    const host::ExportRecord record = RecordFor(host::kModeRgb32, 32, 3);
    IConvertBuffer* slot = CreateConverter(&record);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(test::CountedAllocations().live, before.live + 1);  // the counter sees the converter
    DeleteConverter(slot);
    // DeleteConverter must take the pointer by reference, since it sets the caller's own variable
    // to null.
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(test::CountedAllocations().live, before.live);
    DeleteConverter(slot);  // an empty slot is normal
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(test::CountedAllocations().live, before.live);
}

}  // namespace
