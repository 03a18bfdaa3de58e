// The six kinds of image the modules export, each a 2 x 3 image as the host holds it
// with samples that show the conversion, and the file its export must give, written
// out from the file layout: the header, then three samples per pixel (a gray value
// three times), top row first; 16-bit samples most significant byte first, float
// samples least significant byte first.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "RawHost.h"

namespace rawhost {

struct ImageCase {
    std::string kind;  // rgb8, gray16, ...
    Image image;
    std::vector<uint8_t> expectedFile;
    // The document's name as the host gives it, and the file the export writes.
    std::string DocumentName() const { return "raw host " + kind + ".tif"; }
    std::string ExportedName() const { return "raw_host_" + kind + (image.depth == 32 ? ".pfm" : ".ppm"); }
};

std::vector<ImageCase> SixKinds();

// Names a case by its kind in the tests' output.
inline void PrintTo(const ImageCase& image, std::ostream* out) { *out << image.kind; }

}  // namespace rawhost
