// Test images written by the tests themselves, in a folder of the test's own
// (test::TempFolder): 8-bit
// PNG and Radiance HDR through stb_image_write, 16-bit PNG assembled here (stb
// writes only 8 bits) with stb's deflate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hostsim_test {

// Samples interleaved per pixel, rows top to bottom; channels 1 to 4.
void WritePng8(const std::string& path, int columns, int rows, int channels, const std::vector<uint8_t>& samples);
void WritePng16(const std::string& path, int columns, int rows, int channels, const std::vector<uint16_t>& samples);
// Three channels.
void WriteHdr(const std::string& path, int columns, int rows, const std::vector<float>& samples);
void WriteBytes(const std::string& path, const std::string& bytes);

// A path the Windows side understands: a Unix build path /a/b becomes Z:\a\b under Wine.
std::string WindowsPath(const std::string& path);

}  // namespace hostsim_test
