/*
 * Opens an image file, lets stb_image choose between Radiance HDR, 16-bit PNG and 8-bit PNG, and
 * copies the decoded interleaved samples into the one vector of DecodedImage that matches the
 * sample type it chose. The file handle and the decoder's buffer are each held with a deleter, so
 * both are released on every return and every throw.
 */
#include "ImageDecoder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

// Only the two formats the simulator promises; nothing else is decoded.
#define STBI_ONLY_PNG
#define STBI_ONLY_HDR
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace hostsim {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct PixelsFreer {
    void operator()(void* pixels) const { stbi_image_free(pixels); }
};

template <typename T>
std::vector<T> Take(void* pixels, size_t count) {
    // The decoder's buffer is freed when this returns, also when building the vector throws, so
    // the caller must not use pixels afterwards.
    std::unique_ptr<void, PixelsFreer> owned(pixels);
    const T* first = static_cast<const T*>(pixels);
    return std::vector<T>(first, first + count);
}

}  // namespace

DecodedImage DecodeImageFile(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));

    DecodedImage image;
    int columns = 0, rows = 0, channels = 0;
    void* pixels = nullptr;
    // Each probe puts the file position back where it was.
    if (stbi_is_hdr_from_file(file.get())) {
        image.type = SampleType::Float32;
        // A desired channel count of 0 keeps the file's own count, so channels reports the
        // channels the file stores.
        pixels = stbi_loadf_from_file(file.get(), &columns, &rows, &channels, 0);
    } else if (stbi_is_16_bit_from_file(file.get())) {
        image.type = SampleType::Uint16;
        pixels = stbi_load_from_file_16(file.get(), &columns, &rows, &channels, 0);
    } else {
        image.type = SampleType::Uint8;
        pixels = stbi_load_from_file(file.get(), &columns, &rows, &channels, 0);
    }
    if (pixels == nullptr) {
        throw std::runtime_error(path + " is not a readable PNG or Radiance HDR image (" + stbi_failure_reason() + ")");
    }
    image.columns = columns;
    image.rows = rows;
    image.channels = channels;
    // Each factor is widened before multiplying: 30000 × 20000 × 4 is 2400000000, past the range
    // of int.
    const size_t count = static_cast<size_t>(columns) * static_cast<size_t>(rows) * static_cast<size_t>(channels);
    switch (image.type) {
        case SampleType::Uint8: image.samples8 = Take<uint8_t>(pixels, count); break;
        case SampleType::Uint16: image.samples16 = Take<uint16_t>(pixels, count); break;
        case SampleType::Float32: image.samplesFloat = Take<float>(pixels, count); break;
    }
    return image;
}

}  // namespace hostsim
