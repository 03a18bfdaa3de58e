// Whole files as an export writes them, byte for byte, for images the fake host
// serves: Prepare, Start and Finish through PluginMain, in a temporary folder and
// profile of the test's own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "plugin/ExportState.h"
#include "support/ExportSandbox.h"
#include "support/FakeHost.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes BigEndian(const std::vector<uint16_t>& values) {
    Bytes bytes;
    for (uint16_t v : values) bytes.insert(bytes.end(), {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
    return bytes;
}

Bytes LittleEndian(const std::vector<uint32_t>& bits) {
    Bytes bytes;
    for (uint32_t b : bits) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(b >> (8 * i)));
    }
    return bytes;
}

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
    // A float sample given by its bits, which a conversion through double could change.
    void SetFloatBits(int32_t row, int32_t column, int plane, uint32_t bits) {
        const size_t index = (static_cast<size_t>(row) * host.record.imageColumns + column) * host.record.planes + plane;
        std::memcpy(host.image.data() + 4 * index, &bits, 4);
    }

    test::ExportSandbox sandbox;
    test::FakeHost host;
};

TEST_F(ExportedFile, OnePixelOfEightBitRgb) {
    host.SetImage(host::kModeRgb, 8, 3, 1, 1);
    host.SetSample(0, 0, 0, 255);
    host.SetSample(0, 0, 1, 0);
    host.SetSample(0, 0, 2, 128);
    EXPECT_EQ(Export(), (Bytes{0x50, 0x36, 0x0A, 0x31, 0x0A, 0x31, 0x0A, 0x36, 0x35, 0x35, 0x33, 0x35, 0x0A,
                               0xFF, 0xFF, 0x00, 0x00, 0x80, 0x80}));
}

TEST_F(ExportedFile, TwoPixelsOfFloatGray) {
    host.SetImage(host::kModeGray32, 32, 1, 1, 2);
    host.SetSample(0, 0, 0, 1.5);
    host.SetSample(0, 1, 0, -0.25);
    EXPECT_EQ(Export(), (Bytes{0x50, 0x46, 0x0A, 0x32, 0x0A, 0x31, 0x0A, 0x2D, 0x31, 0x2E, 0x30, 0x30, 0x30, 0x30,
                               0x0A, 0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0xC0, 0x3F,
                               0x00, 0x00, 0x80, 0xBE, 0x00, 0x00, 0x80, 0xBE, 0x00, 0x00, 0x80, 0xBE}));
}

TEST_F(ExportedFile, RgbWithAnExtraChannelLeavesItOut) {
    host.SetImage(host::kModeRgb, 8, 4, 1, 2);
    const uint8_t samples[8] = {0x01, 0x02, 0x03, 0xAA, 0xFE, 0x80, 0x7F, 0x55};
    std::memcpy(host.image.data(), samples, sizeof samples);
    EXPECT_EQ(Export(), Concat(BytesOf("P6\n2\n1\n65535\n"), Bytes{0x01, 0x01, 0x02, 0x02, 0x03, 0x03, 0xFE, 0xFE,
                                                                   0x80, 0x80, 0x7F, 0x7F}));
    EXPECT_EQ(host.requests.at(0).hiPlane, 3);
}

TEST_F(ExportedFile, GrayWithAnExtraChannelRepeatsTheGray) {
    host.SetImage(host::kModeGray, 8, 2, 1, 2);
    const uint8_t samples[4] = {0xFF, 0x11, 0x40, 0xFF};
    std::memcpy(host.image.data(), samples, sizeof samples);
    EXPECT_EQ(Export(), Concat(BytesOf("P6\n2\n1\n65535\n"), Concat(Bytes(6, 0xFF), Bytes(6, 0x40))));
}

TEST_F(ExportedFile, SixteenBitGrayIsScaledToTheFullRange) {
    const std::vector<uint16_t> host16 = {0, 1, 2, 16384, 32767, 32768, 40000, 65535};
    const std::vector<uint16_t> file16 = {0, 1, 3, 32767, 65533, 65535, 65535, 65535};
    host.SetImage(host::kModeGray16, 16, 1, 1, 8);
    for (int32_t x = 0; x < 8; ++x) host.SetSample(0, x, 0, host16[x]);
    std::vector<uint16_t> samples;
    for (uint16_t v : file16) samples.insert(samples.end(), {v, v, v});
    EXPECT_EQ(Export(), Concat(BytesOf("P6\n8\n1\n65535\n"), BigEndian(samples)));
}

TEST_F(ExportedFile, SixteenBitRgbIsScaledToTheFullRange) {
    host.SetImage(host::kModeRgb16, 16, 3, 1, 3);
    const uint16_t samples[9] = {0, 1, 2, 16384, 32767, 32768, 40000, 65535, 0};
    std::memcpy(host.image.data(), samples, sizeof samples);
    EXPECT_EQ(Export(), Concat(BytesOf("P6\n3\n1\n65535\n"),
                               BigEndian({0, 1, 3, 32767, 65533, 65535, 65535, 65535, 0})));
}

TEST_F(ExportedFile, FloatsPassBitForBit) {
    // Outside 0..1, both infinities, quiet and signalling NaNs with payloads, negative zero.
    const std::vector<uint32_t> bits = {0x40200000, 0xC0A00000, 0x7F800000, 0xFF800000, 0x7FC00000,
                                        0x7F800001, 0xFFC0BEEF, 0x80000000, 0x00000001};
    host.SetImage(host::kModeRgb32, 32, 3, 1, 3);
    for (int i = 0; i < 9; ++i) SetFloatBits(0, i / 3, i % 3, bits[i]);
    EXPECT_EQ(Export(), Concat(BytesOf("PF\n3\n1\n-1.0000\n"), LittleEndian(bits)));
}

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
