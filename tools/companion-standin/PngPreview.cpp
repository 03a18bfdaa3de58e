/*
 * Hands the RGB buffer to stb_image_write, compiled here, with three channels and a stride of
 * columns x 3; zero means failure.
 */
#include "PngPreview.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace standin {

bool WritePngPreview(const std::string& path, uint32_t columns, uint32_t rows, const std::vector<uint8_t>& rgb) {
    return stbi_write_png(path.c_str(), static_cast<int>(columns), static_cast<int>(rows), 3, rgb.data(),
                          static_cast<int>(columns * 3)) != 0;
}

}  // namespace standin
