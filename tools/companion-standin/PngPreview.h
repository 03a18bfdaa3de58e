// Writes the preview as an 8-bit RGB PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

// rgb holds columns x rows x 3 bytes, rows top to bottom; false when the file cannot be written.
bool WritePngPreview(const std::string& path, uint32_t columns, uint32_t rows, const std::vector<uint8_t>& rgb);

}  // namespace standin
