// The image as the host holds it: its format in the host's terms, and the one small
// interface through which requests are served, whether the samples sit in memory or
// are generated row by row on demand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace hostsim {

struct ImageFormat {
    int32_t rows = 0;
    int32_t columns = 0;
    int16_t planes = 0;  // colour planes, then alpha
    int16_t depth = 0;   // bits per sample: 8, 16 or 32 (float)
    int16_t mode = 0;    // host image mode
    bool gray = false;
    bool alpha = false;

    size_t BytesPerSample() const { return static_cast<size_t>(depth / 8); }
    size_t BytesPerPixel() const { return BytesPerSample() * static_cast<size_t>(planes); }
};

// The format of a gray or RGB image of the given depth, with or without alpha.
ImageFormat MakeFormat(int32_t columns, int32_t rows, bool gray, bool alpha, int depth);

// For example "RGB 16-bit with alpha, 4 planes (mode 11, depth 16), 24000 x 600".
std::string DescribeFormat(const ImageFormat& format);

class IImageSource {
public:
    virtual ~IImageSource() = default;
    virtual const ImageFormat& Format() const = 0;
    // Writes planes lo..hi of columns [left, right) of row y to out, interleaved per
    // pixel. The caller has checked every range against the format.
    virtual void CopyRowSegment(int32_t y, int32_t left, int32_t right, int lo, int hi, uint8_t* out) const = 0;
    // Bytes of samples held in memory for the whole export: what a memory report
    // takes off the process's peak to show the rest.
    virtual uint64_t HeldBytes() const = 0;
};

// Samples in memory, planes interleaved per pixel, rows top to bottom.
class CMemoryImage final : public IImageSource {
public:
    // The samples start undefined: whoever makes the image writes every row, and a
    // pass that zeroed them first would cost as much again on a large image.
    explicit CMemoryImage(const ImageFormat& format);
    const ImageFormat& Format() const override { return format_; }
    void CopyRowSegment(int32_t y, int32_t left, int32_t right, int lo, int hi, uint8_t* out) const override;
    uint64_t HeldBytes() const override { return bytes_; }
    uint8_t* Row(int32_t y);

private:
    ImageFormat format_;
    size_t rowBytes_;
    size_t bytes_;
    std::unique_ptr<uint8_t[]> samples_;
};

}  // namespace hostsim
