// Classification of the host image. Every decision that depends on the kind of
// image (accepted or not, layout, converter, file format) is taken from here.
// Nothing is cached: each call reads the host record afresh. 0 means unsupported.
#pragma once

#include <cstdint>

#include "host/HostInterface.h"

enum ImageKind : int32_t {
    kImageUnsupported = 0,
    kImageRgb8 = 1,
    kImageRgb16 = 2,
    kImageRgb32 = 3,
    kImageGray8 = 4,
    kImageGray16 = 5,
    kImageGray32 = 6,
};

enum ColorLayout : int32_t {
    kLayoutNone = 0,
    kLayoutRgb = 1,   // planes 0, 1, 2 are red, green, blue
    kLayoutGray = 2,  // plane 0 is gray, written three times
};

enum ConverterKind : int32_t {
    kConverterNone = 0,
    kConverter8To16 = 1,
    kConverter16To16 = 2,
    kConverterFloat = 3,
};

enum FileKind : int32_t {
    kFileNone = 0,
    kFilePpm = 1,  // "P6", 16-bit big-endian samples
    kFilePfm = 2,  // "PF", 32-bit little-endian floats
};

// Each raises EError for a null record.
bool IsRgbImage(const host::ExportRecord* record);
bool IsGrayImage(const host::ExportRecord* record);
ImageKind GetImageKind(const host::ExportRecord* record);
ColorLayout GetColorLayout(const host::ExportRecord* record);
ConverterKind GetConverterKind(const host::ExportRecord* record);
FileKind GetFileKind(const host::ExportRecord* record);
