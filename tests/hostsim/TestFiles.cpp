/*
 * Writes test images to disk. 8-bit PNG and three-channel Radiance HDR go straight through
 * stb_image_write. 16-bit PNG is built here from an IHDR, a single zlib-compressed IDAT and an
 * IEND chunk, using stb's CRC and deflate helpers. Each writer throws std::runtime_error when the
 * file cannot be written. WindowsPath maps a Unix path to a Wine drive path.
 */
#include "TestFiles.h"

#include <cstdio>
#include <stdexcept>

#include <windows.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace hostsim_test {

namespace {

// Appends the most significant byte first, as PNG lengths, sizes and CRCs require; 258 gives 00 00
// 01 02.
void AppendBig32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The length counts only the data, while the CRC covers the four type bytes plus the data.
void AppendChunk(std::string& out, const char* type, const std::string& data) {
    AppendBig32(out, static_cast<uint32_t>(data.size()));
    std::string typed = std::string(type, 4) + data;
    out += typed;
    AppendBig32(out, stbiw__crc32(reinterpret_cast<unsigned char*>(&typed[0]), static_cast<int>(typed.size())));
}

}  // namespace

void WritePng8(const std::string& path, int columns, int rows, int channels, const std::vector<uint8_t>& samples) {
    // The row stride is columns * channels bytes, so rows are packed with no padding between them.
    if (!stbi_write_png(path.c_str(), columns, rows, channels, samples.data(), columns * channels)) {
        throw std::runtime_error("cannot write " + path);
    }
}

void WritePng16(const std::string& path, int columns, int rows, int channels, const std::vector<uint16_t>& samples) {
    // Indexed by a channel count of 1 to 4; slot 0 is never used.
    static const uint8_t kColorType[5] = {0, 0, 4, 2, 6};  // gray, gray+alpha, RGB, RGBA
    std::string header;
    AppendBig32(header, static_cast<uint32_t>(columns));
    AppendBig32(header, static_cast<uint32_t>(rows));
    // Bit depth 16, then the colour type, then zero for the compression, filter and interlace
    // methods.
    header += std::string{16, static_cast<char>(kColorType[channels]), 0, 0, 0};

    std::string scanlines;  // each row: filter 0, then big-endian samples
    const size_t perRow = static_cast<size_t>(columns) * channels;
    for (int y = 0; y < rows; ++y) {
        scanlines += '\0';
        for (size_t i = 0; i < perRow; ++i) {
            const uint16_t value = samples[y * perRow + i];
            // 16-bit PNG samples are big-endian, so 0x1234 is stored as 12 34.
            scanlines += static_cast<char>(value >> 8);
            scanlines += static_cast<char>(value & 0xFF);
        }
    }
    int compressedLength = 0;
    unsigned char* compressed = stbi_zlib_compress(reinterpret_cast<unsigned char*>(&scanlines[0]),
                                                   static_cast<int>(scanlines.size()), &compressedLength, 8);
    const std::string data(reinterpret_cast<char*>(compressed), static_cast<size_t>(compressedLength));
    // The compressed bytes are copied out first, because the buffer stb allocated is freed here.
    STBIW_FREE(compressed);

    std::string png = "\x89PNG\r\n\x1a\n";
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", data);
    AppendChunk(png, "IEND", std::string());
    WriteBytes(path, png);
}

void WriteHdr(const std::string& path, int columns, int rows, const std::vector<float>& samples) {
    if (!stbi_write_hdr(path.c_str(), columns, rows, 3, samples.data())) throw std::runtime_error("cannot write " + path);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot write " + path);
    const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
    // The file is closed before the size check, so a short write still releases it before the
    // throw.
    std::fclose(file);
    if (written != bytes.size()) throw std::runtime_error("cannot write " + path);
}

std::string WindowsPath(const std::string& path) {
    // Only absolute paths gain Z:. For example, /tmp/a.png becomes Z:\tmp\a.png, while a relative
    // a/b only becomes a\b.
    std::string windows = !path.empty() && path[0] == '/' ? "Z:" + path : path;
    for (char& c : windows) {
        if (c == '/') c = '\\';
    }
    return windows;
}

}  // namespace hostsim_test
