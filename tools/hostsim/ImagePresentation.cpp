/*
 * Converts a DecodedImage into a CMemoryImage. PresentedFormat settles gray or RGB, alpha and
 * depth; PresentImage allocates the image and runs Present on the vector that matches the decoded
 * sample type. Present walks the interleaved file samples pixel by pixel, widens integer samples
 * to 0..65535, and writes the colour planes and then alpha through Store, which scales each value
 * to the target depth.
 */
#include "ImagePresentation.h"

#include <cstring>

#include "SampleScale.h"

namespace hostsim {

namespace {

// Integer samples are widened to 0..65535 first, so 8- and 16-bit files share one path.
uint32_t Widen(uint8_t sample) { return sample * 257u; }
uint32_t Widen(uint16_t sample) { return sample; }
float Widen(float sample) { return sample; }

void Store(uint32_t full16, int depth, uint8_t* out) {
    if (depth == 8) {
        *out = samples::EightFromFull16(full16);
    } else if (depth == 16) {
        const uint16_t value = samples::Host16FromFull16(static_cast<uint16_t>(full16));
        std::memcpy(out, &value, sizeof value);
    } else {
        // A 32-bit target reads 0..65535 as 0..1, so 65535 gives 1.0.
        const float value = static_cast<float>(full16) / 65535.0f;
        std::memcpy(out, &value, sizeof value);
    }
}

void Store(float sample, int depth, uint8_t* out) {
    if (depth == 8) {
        *out = samples::EightFromFloat(sample);
    } else if (depth == 16) {
        const uint16_t value = samples::Host16FromFloat(sample);
        std::memcpy(out, &value, sizeof value);
    } else {
        std::memcpy(out, &sample, sizeof sample);
    }
}

template <typename Sample>
void Present(const std::vector<Sample>& samples, int channels, const ImageFormat& format, CMemoryImage& image) {
    // One or two file channels mean gray, without or with alpha.
    const bool fileGray = channels <= 2;
    const size_t outSample = format.BytesPerSample();
    const Sample* in = samples.data();
    for (int32_t y = 0; y < format.rows; ++y) {
        uint8_t* out = image.Row(y);
        // in moves on by the file's channel count per pixel and reads format.columns × format.rows
        // pixels from the interleaved samples.
        for (int32_t x = 0; x < format.columns; ++x, in += channels) {
            // For 8-bit files Widen multiplies by 257, so 255 becomes 65535 and 128 becomes 32896.
            // Float samples pass through unchanged and take the float Store.
            const auto first = Widen(in[0]);
            const auto red = first;
            const auto green = fileGray ? first : Widen(in[1]);
            const auto blue = fileGray ? first : Widen(in[2]);
            if (format.gray) {
                Store(fileGray ? first : samples::GrayOf(red, green, blue), format.depth, out);
                out += outSample;
            } else {
                for (const auto value : {red, green, blue}) {
                    Store(value, format.depth, out);
                    out += outSample;
                }
            }
            if (format.alpha) {
                // Alpha is the file's last channel, written after the one or three colour planes.
                Store(Widen(in[channels - 1]), format.depth, out);
                out += outSample;
            }
        }
    }
}

}  // namespace

ImageFormat PresentedFormat(const DecodedImage& image, const Presentation& choice) {
    const bool fileGray = image.channels <= 2;
    const bool alpha = image.channels == 2 || image.channels == 4;
    // Rgb gives three planes even for a gray file, whose one sample is then repeated; Gray gives
    // one plane even for an RGB file.
    const bool gray = choice.color == ColorChoice::Gray || (choice.color == ColorChoice::FromImage && fileGray);
    int depth = choice.depth;
    if (depth == 0) {
        // Depth 0 keeps the file's own: Uint8 gives 8, Uint16 gives 16 and Float32 gives 32.
        depth = image.type == SampleType::Uint8 ? 8 : image.type == SampleType::Uint16 ? 16 : 32;
    }
    return MakeFormat(image.columns, image.rows, gray, alpha, depth);
}

std::unique_ptr<CMemoryImage> PresentImage(const DecodedImage& image, const Presentation& choice) {
    const ImageFormat format = PresentedFormat(image, choice);
    auto presented = std::make_unique<CMemoryImage>(format);
    switch (image.type) {
        case SampleType::Uint8: Present(image.samples8, image.channels, format, *presented); break;
        case SampleType::Uint16: Present(image.samples16, image.channels, format, *presented); break;
        case SampleType::Float32: Present(image.samplesFloat, image.channels, format, *presented); break;
    }
    return presented;
}

}  // namespace hostsim
