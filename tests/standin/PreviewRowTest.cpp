// The preview's 8-bit samples from the file's bytes: 16-bit big-endian samples
// rounded, little-endian floats clamped to 0..1.
#include "PreviewRow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using standin::ImageFileKind;
using standin::PreviewRow;

// Preview divides the byte count by BytesPerPixel, so a partial pixel at the end is dropped. It
// fills the output with 0xA5 first, so any byte PreviewRow leaves unwritten shows up as a
// mismatch.
std::vector<uint8_t> Preview(ImageFileKind kind, const std::vector<uint8_t>& bytes) {
    const size_t pixels = bytes.size() / standin::BytesPerPixel(kind);
    std::vector<uint8_t> rgb(pixels * 3, 0xA5);
    PreviewRow(kind, bytes.data(), pixels, rgb.data());
    return rgb;
}

// Copies each float's bit pattern with memcpy and emits its four bytes lowest first, so the PFM
// byte order holds whatever the host's float layout.
std::vector<uint8_t> LittleEndianFloats(const std::vector<float>& values) {
    std::vector<uint8_t> bytes;
    for (const float value : values) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(bits >> shift));
    }
    return bytes;
}

TEST(StandInPreviewRow, PpmSamplesAreBigEndianAndRounded) {
    // Two pixels: 0x0000, 0x0101, 0xFFFF | 0x00FF, 0x7F7F, 0x8080.
    EXPECT_EQ(Preview(ImageFileKind::Ppm, {0x00, 0x00, 0x01, 0x01, 0xFF, 0xFF, 0x00, 0xFF, 0x7F, 0x7F, 0x80, 0x80}),
              (std::vector<uint8_t>{0, 1, 255, 1, 127, 128}));
}

// Widening v as v*257 puts v in both bytes, so rounding back must return exactly v. For example,
// 200 becomes 0xC8C8 = 51400, and 51400 / 257 = 200.
TEST(StandInPreviewRow, EverySampleWidenedFrom8BitsComesBack) {
    std::vector<uint8_t> bytes;
    for (int v = 0; v < 256; ++v) {
        const int wide = v * 257;  // as the plug-in widens 8-bit samples
        bytes.push_back(static_cast<uint8_t>(wide >> 8));
        bytes.push_back(static_cast<uint8_t>(wide & 0xFF));
    }
    // The 256 samples are 85 pixels and one sample over. Four zero bytes add two samples, making
    // 258 samples, so the last widened value lands in a whole pixel.
    bytes.insert(bytes.end(), 4, 0);  // 258 samples: 86 whole pixels
    const std::vector<uint8_t> rgb = Preview(ImageFileKind::Ppm, bytes);
    for (int v = 0; v < 256; ++v) ASSERT_EQ(rgb[v], v);
}

TEST(StandInPreviewRow, PfmSamplesAreClampedAndRounded) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 0.5 * 255 = 127.5 rounds up to 128 and 0.2 gives 51. NaN, negatives and -inf give 0, while
    // values above 1 and inf give 255.
    EXPECT_EQ(Preview(ImageFileKind::Pfm, LittleEndianFloats({0.0f, 0.5f, 1.0f, -0.25f, 1.5f, nan, -inf, inf, 0.2f})),
              (std::vector<uint8_t>{0, 128, 255, 0, 255, 0, 0, 255, 51}));
}

// Read lowest byte first, the three words are 0x3FC00000 = 1.5 (clamped to 255), 0xBE800000 =
// -0.25 (clamped to 0) and 0x3F000000 = 0.5 (rounded to 128).
TEST(StandInPreviewRow, PfmBytesAreLittleEndian) {
    // 1.5 and -0.25 as the plug-in writes them.
    EXPECT_EQ(Preview(ImageFileKind::Pfm, {0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x80, 0xBE, 0x00, 0x00, 0x00, 0x3F}),
              (std::vector<uint8_t>{255, 0, 128}));
}

}  // namespace
