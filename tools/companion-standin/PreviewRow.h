// One row of the received file's pixel data as 8-bit RGB for the PNG preview:
// 16-bit samples rounded to 8 bits, floats clamped to 0..1 and scaled to 0..255.
// The plug-in writes rows top to bottom in both formats, so no row is flipped.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ReceivedImage.h"

namespace standin {

// samples: pixels x BytesPerPixel(kind) bytes as they lie in the file; rgb: pixels x 3 bytes.
void PreviewRow(ImageFileKind kind, const uint8_t* samples, size_t pixels, uint8_t* rgb);

}  // namespace standin
