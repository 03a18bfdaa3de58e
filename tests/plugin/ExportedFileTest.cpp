// Whole files as an export writes them, byte for byte, for images the fake host
// serves: Prepare, Start and Finish through PluginMain, in a temporary folder and
// profile of the test's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/ExportState.h"
#include "support/Bytes.h"
#include "support/ExportSandbox.h"
#include "support/FakeHost.h"
#include "support/TempFolder.h"

namespace {

using test::BigEndian16;
using test::Bytes;
using test::BytesOf;
using test::Concat;
using test::LittleEndian16;
using test::LittleEndian32;

class ExportedFile : public testing::Test {
protected:
    void SetUp() override {
        if (!test::RunsUnderWine()) GTEST_SKIP() << "redirects TMP and the profile folder, which only Wine allows";
        ASSERT_TRUE(sandbox.Activate());
    }
    // The file that the export left in the exchange folder.
    Bytes Export() {
        EXPECT_EQ(host.Export(), 0);
        const std::string path = host.StateBlock<ExportState>().outputPath;
        EXPECT_EQ(path.rfind(sandbox.ExchangeFolder() + "\\", 0), 0u) << path;
        return test::ReadFileBytes(path);
    }

    test::ExportSandbox sandbox;
    test::FakeHost host;
};

// An image as the host holds it (planes interleaved per pixel, little-endian
// samples) and the file its export must give.
struct FileCase {
    const char* name;
    test::ImageShape shape;
    Bytes image;
    Bytes file;
};

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

class ExportedFileOf : public ExportedFile, public testing::WithParamInterface<FileCase> {};

TEST_P(ExportedFileOf, HostSamplesBecomeTheseBytes) {
    const FileCase& c = GetParam();
    host.SetImage(c.shape);
    ASSERT_EQ(c.image.size(), host.image.size()) << "the table's image does not fit its size";
    host.image = c.image;
    EXPECT_EQ(Export(), c.file);
    // Every plane is asked for, the extra ones too, and left out of the file.
    ASSERT_FALSE(host.requests.empty());
    EXPECT_EQ(host.requests.at(0).loPlane, 0);
    EXPECT_EQ(host.requests.at(0).hiPlane, c.shape.planes - 1);
}

// Quiet and signalling NaNs with payloads, both infinities, negative zero, the
// smallest denormal and values outside 0..1 reach the file bit for bit.
const std::vector<uint32_t> kOddFloats = {0x40200000, 0xC0A00000, 0x7F800000, 0xFF800000, 0x7FC00000,
                                          0x7F800001, 0xFFC0BEEF, 0x80000000, 0x00000001};

INSTANTIATE_TEST_SUITE_P(
    Kinds, ExportedFileOf,
    testing::Values(
        FileCase{"OnePixelOfEightBitRgb", host::kModeRgb, 8, 3, 1, 1, Bytes{255, 0, 128},
                 Bytes{0x50, 0x36, 0x0A, 0x31, 0x0A, 0x31, 0x0A, 0x36, 0x35, 0x35, 0x33, 0x35, 0x0A,
                       0xFF, 0xFF, 0x00, 0x00, 0x80, 0x80}},
        FileCase{"TwoPixelsOfFloatGray", host::kModeGray32, 32, 1, 1, 2, LittleEndian32({0x3FC00000, 0xBE800000}),
                 Bytes{0x50, 0x46, 0x0A, 0x32, 0x0A, 0x31, 0x0A, 0x2D, 0x31, 0x2E, 0x30, 0x30, 0x30, 0x30,
                       0x0A, 0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0xC0, 0x3F,
                       0x00, 0x00, 0x80, 0xBE, 0x00, 0x00, 0x80, 0xBE, 0x00, 0x00, 0x80, 0xBE}},
        FileCase{"RgbWithAnExtraChannelLeavesItOut", host::kModeRgb, 8, 4, 1, 2,
                 Bytes{0x01, 0x02, 0x03, 0xAA, 0xFE, 0x80, 0x7F, 0x55},
                 Concat(BytesOf("P6\n2\n1\n65535\n"),
                        Bytes{0x01, 0x01, 0x02, 0x02, 0x03, 0x03, 0xFE, 0xFE, 0x80, 0x80, 0x7F, 0x7F})},
        FileCase{"GrayWithAnExtraChannelRepeatsTheGray", host::kModeGray, 8, 2, 1, 2, Bytes{0xFF, 0x11, 0x40, 0xFF},
                 Concat(BytesOf("P6\n2\n1\n65535\n"),
                        Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40})},
        FileCase{"SixteenBitGrayIsScaledToTheFullRange", host::kModeGray16, 16, 1, 1, 8,
                 LittleEndian16({0, 1, 2, 16384, 32767, 32768, 40000, 65535}),
                 Concat(BytesOf("P6\n8\n1\n65535\n"),
                        BigEndian16({0, 0, 0, 1, 1, 1, 3, 3, 3, 32767, 32767, 32767, 65533, 65533, 65533,
                                     65535, 65535, 65535, 65535, 65535, 65535, 65535, 65535, 65535}))},
        FileCase{"SixteenBitRgbIsScaledToTheFullRange", host::kModeRgb16, 16, 3, 1, 3,
                 LittleEndian16({0, 1, 2, 16384, 32767, 32768, 40000, 65535, 0}),
                 Concat(BytesOf("P6\n3\n1\n65535\n"),
                        BigEndian16({0, 1, 3, 32767, 65533, 65535, 65535, 65535, 0}))},
        FileCase{"SixteenBitRgbWithAnExtraChannelLeavesItOut", host::kModeRgb16, 16, 4, 1, 2,
                 LittleEndian16({256, 2, 16384, 65535, 32768, 1, 0, 7}),
                 Concat(BytesOf("P6\n2\n1\n65535\n"), BigEndian16({511, 3, 32767, 65535, 1, 0}))},
        FileCase{"FloatsPassBitForBit", host::kModeRgb32, 32, 3, 1, 3, LittleEndian32(kOddFloats),
                 Concat(BytesOf("PF\n3\n1\n-1.0000\n"), LittleEndian32(kOddFloats))},
        FileCase{"FloatRgbWithAnExtraChannelLeavesItOut", host::kModeRgb32, 32, 4, 1, 2,
                 LittleEndian32({0x3F800000, 0x7FC00001, 0x80000000, 0x40400000,
                                 0xBF000000, 0x00000001, 0x7F800000, 0xFFFFFFFF}),
                 Concat(BytesOf("PF\n2\n1\n-1.0000\n"),
                        LittleEndian32({0x3F800000, 0x7FC00001, 0x80000000, 0xBF000000, 0x00000001, 0x7F800000}))}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

// Three rows of three chunks each (seven planes: 4285 pixels a chunk) make one
// stream with nothing between rows or chunks.
TEST_F(ExportedFile, RowsAndChunksFormOneStream) {
    const int32_t rows = 3;
    const int32_t columns = 9000;
    const int planes = 7;
    host.SetImage(host::kModeRgb, 8, planes, rows, columns);
    Bytes expected = BytesOf("P6\n9000\n3\n65535\n");
    for (int32_t y = 0; y < rows; ++y) {
        for (int32_t x = 0; x < columns; ++x) {
            for (int p = 0; p < planes; ++p) {
                const uint8_t v = static_cast<uint8_t>(x * 7 + y * 13 + p * 31);
                host.SetSample(y, x, p, v);
                if (p < 3) expected.insert(expected.end(), {v, v});
            }
        }
    }
    EXPECT_EQ(Export(), expected);
    EXPECT_EQ(host.requests.size(), 9u);
}

}  // namespace
