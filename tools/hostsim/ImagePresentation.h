// Turns a decoded file into the image the host would hold: mode and depth from the
// file unless chosen otherwise, alpha as an extra plane after the colour planes,
// 16-bit samples on the host's 0..32768 scale.
#pragma once

#include <memory>

#include "HostImage.h"
#include "ImageDecoder.h"

namespace hostsim {

enum class ColorChoice { FromImage, Gray, Rgb };

struct Presentation {
    int depth = 0;  // 8, 16 or 32; 0: the file's own
    ColorChoice color = ColorChoice::FromImage;
};

ImageFormat PresentedFormat(const DecodedImage& image, const Presentation& choice);

// RGB becomes gray by the weights of samples::GrayOf; gray becomes RGB by repetition.
std::unique_ptr<CMemoryImage> PresentImage(const DecodedImage& image, const Presentation& choice);

}  // namespace hostsim
