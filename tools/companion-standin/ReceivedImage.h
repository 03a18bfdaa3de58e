// The image files the plug-in hands over, as the stand-in checks them: the header
// exactly as the plug-in writes it ("P6" or "PF", width, height and "65535" or
// "-1.0000", each line ended by one line feed) and the length that header promises.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace standin {

enum class ImageFileKind { Ppm, Pfm };

struct ImageHeader {
    ImageFileKind kind = ImageFileKind::Ppm;
    uint32_t columns = 0;
    uint32_t rows = 0;
    size_t bytes = 0;  // the header's length; the pixel data starts right after it
};

// "PF", two lines of 10 digits and "-1.0000", with their line feeds: no header is longer.
constexpr size_t kLongestHeader = 33;

struct HeaderCheck {
    bool ok = false;
    ImageHeader header;
    std::string problem;  // why the bytes are no header of ours; empty when ok
};

// Reads the header from the first bytes of a file (at most kLongestHeader are looked at).
HeaderCheck ParseImageHeader(const uint8_t* bytes, size_t count);

// 6 for a PPM (three 16-bit samples), 12 for a PFM (three floats).
uint32_t BytesPerPixel(ImageFileKind kind);

// "PPM" or "PFM".
const char* KindName(ImageFileKind kind);

// The header's length plus columns x rows x BytesPerPixel; false when that does not
// fit in 64 bits.
bool ExpectedFileLength(const ImageHeader& header, uint64_t* length);

}  // namespace standin
