#include "PreviewRow.h"

#include <cstring>

#include "SampleScale.h"

namespace standin {

namespace {

// PPM samples: 16 bits, most significant byte first.
uint8_t FromPpm(const uint8_t* bytes) { return samples::EightFromFull16(uint32_t{bytes[0]} << 8 | bytes[1]); }

// PFM samples: IEEE single precision, least significant byte first.
uint8_t FromPfm(const uint8_t* bytes) {
    const uint32_t bits = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                          uint32_t{bytes[3]} << 24;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return samples::EightFromFloat(value);
}

}  // namespace

void PreviewRow(ImageFileKind kind, const uint8_t* samples, size_t pixels, uint8_t* rgb) {
    const size_t sampleBytes = kind == ImageFileKind::Ppm ? 2 : 4;
    uint8_t (*const convert)(const uint8_t*) = kind == ImageFileKind::Ppm ? FromPpm : FromPfm;
    for (size_t i = 0; i < pixels * 3; ++i) rgb[i] = convert(samples + i * sampleBytes);
}

}  // namespace standin
