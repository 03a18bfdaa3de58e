// What the stand-in makes of the file it was started on: is it a PPM or PFM with a
// header exactly as the plug-in writes it and exactly the length that header
// promises, and a PNG preview "<file>.preview.png" beside it when it is.
#pragma once

#include <cstdint>
#include <string>

#include "ReceivedImage.h"

namespace standin {

// Larger images get no preview: the stand-in holds the whole preview in memory.
constexpr uint64_t kPreviewPixelLimit = uint64_t{1} << 26;

struct FileVerdict {
    bool good = false;     // header and length as the plug-in writes them
    std::string problem;   // why the file is not good
    bool headerRead = false;
    ImageHeader header;
    bool lengthKnown = false;
    uint64_t length = 0;          // the file's length in bytes
    uint64_t expectedLength = 0;  // what the header promises, when headerRead
    std::string preview;          // the preview written, or empty
    std::string noPreview;        // why no preview was written
};

FileVerdict JudgeImageFile(const std::string& path);

}  // namespace standin
