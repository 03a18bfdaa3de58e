/*
 * Builds image formats from a shape and a depth, describes them in text, and holds images in
 * memory. A CMemoryImage stores its rows one after another with no padding between them, each
 * pixel's planes interleaved, and CopyRowSegment serves any window of columns and planes out of
 * that layout.
 */
#include "HostImage.h"

#include <cstring>

#include "host/HostInterface.h"

namespace hostsim {

ImageFormat MakeFormat(int32_t columns, int32_t rows, bool gray, bool alpha, int depth) {
    ImageFormat format;
    format.rows = rows;
    format.columns = columns;
    format.gray = gray;
    format.alpha = alpha;
    format.depth = static_cast<int16_t>(depth);
    // Gray has 1 colour plane and RGB has 3, with 1 more for alpha, so RGB with alpha has 4.
    format.planes = static_cast<int16_t>((gray ? 1 : 3) + (alpha ? 1 : 0));
    // Any depth other than 8 or 16 takes the 32-bit modes.
    switch (depth) {
        case 8: format.mode = gray ? host::kModeGray : host::kModeRgb; break;
        case 16: format.mode = gray ? host::kModeGray16 : host::kModeRgb16; break;
        default: format.mode = gray ? host::kModeGray32 : host::kModeRgb32; break;
    }
    return format;
}

std::string DescribeFormat(const ImageFormat& format) {
    std::string text = format.gray ? "gray " : "RGB ";
    text += std::to_string(format.depth) + (format.depth == 32 ? "-bit float" : "-bit");
    if (format.alpha) text += " with alpha";
    text += ", " + std::to_string(format.planes) + (format.planes == 1 ? " plane" : " planes");
    text += " (mode " + std::to_string(format.mode) + ", depth " + std::to_string(format.depth) + "), ";
    text += std::to_string(format.columns) + " x " + std::to_string(format.rows);
    return text;
}

// The members are initialised in declaration order, which each one relies on. For example, 24000
// columns of 16-bit RGB with alpha take 8 bytes a pixel, so 192000 bytes a row, and 600 rows take
// 115200000 bytes.
CMemoryImage::CMemoryImage(const ImageFormat& format)
    : format_(format),
      rowBytes_(static_cast<size_t>(format.columns) * format.BytesPerPixel()),
      bytes_(rowBytes_ * static_cast<size_t>(format.rows)),
      samples_(new uint8_t[bytes_]) {}

// No range check: y must lie in [0, rows).
uint8_t* CMemoryImage::Row(int32_t y) { return samples_.get() + static_cast<size_t>(y) * rowBytes_; }

void CMemoryImage::CopyRowSegment(int32_t y, int32_t left, int32_t right, int lo, int hi, uint8_t* out) const {
    const size_t sample = format_.BytesPerSample();
    const size_t pixel = format_.BytesPerPixel();
    const uint8_t* in = samples_.get() + static_cast<size_t>(y) * rowBytes_ + static_cast<size_t>(left) * pixel;
    const size_t count = static_cast<size_t>(right - left);
    // When all planes are wanted the segment is one contiguous run, so a single copy does it.
    if (lo == 0 && hi == format_.planes - 1) {
        std::memcpy(out, in, count * pixel);
        return;
    }
    // For 8-bit RGB with alpha and planes 1..2, wanted is 2 bytes: each step reads 2 bytes from 1
    // byte into a pixel, moves 4 bytes in the image and 2 in out.
    const size_t wanted = static_cast<size_t>(hi - lo + 1) * sample;
    in += static_cast<size_t>(lo) * sample;
    for (size_t x = 0; x < count; ++x, in += pixel, out += wanted) std::memcpy(out, in, wanted);
}

}  // namespace hostsim
