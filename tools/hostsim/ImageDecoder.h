// Reading an image file: PNG of 8 or 16 bits (gray, gray+alpha, RGB, RGBA) and
// Radiance HDR (32-bit float RGB), decoded by stb_image. Samples come back as the
// file holds them, interleaved per pixel; turning them into the host's image is
// the presentation's job.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hostsim {

enum class SampleType { Uint8, Uint16, Float32 };

struct DecodedImage {
    int32_t columns = 0;
    int32_t rows = 0;
    int channels = 0;  // 1 gray, 2 gray+alpha, 3 RGB, 4 RGBA
    SampleType type = SampleType::Uint8;
    std::vector<uint8_t> samples8;    // for Uint8
    std::vector<uint16_t> samples16;  // for Uint16, 0..65535
    std::vector<float> samplesFloat;  // for Float32
};

// Throws std::runtime_error naming the file and the reason when it cannot be read.
DecodedImage DecodeImageFile(const std::string& path);

}  // namespace hostsim
