/*
 * Classifies the host's export record by mode, plane count and depth, and derives the layout,
 * converter kind and file kind from that one classification. Each derived answer calls
 * GetImageKind again, so all of them agree for the same record. A record that matches no case
 * gives the zero member of each enum.
 */
#include "encode/ImageKind.h"

#include "common/EError.h"

namespace {

const host::ExportRecord& Checked(const host::ExportRecord* record) {
    Require(record != nullptr);
    return *record;
}

// Any depth other than 8, 16 or 32 gives unsupported, whatever the mode.
ImageKind KindForDepth(int16_t depth, ImageKind kind8, ImageKind kind16, ImageKind kind32) {
    switch (depth) {
        case 8: return kind8;
        case 16: return kind16;
        case 32: return kind32;
        default: return kImageUnsupported;
    }
}

}  // namespace

bool IsRgbImage(const host::ExportRecord* record) {
    const host::ExportRecord& r = Checked(record);
    const bool rgbMode = r.imageMode == host::kModeRgb || r.imageMode == host::kModeRgb16 ||
                         r.imageMode == host::kModeRgb32;
    // More than three planes are accepted; fewer make the image unsupported even in an RGB mode.
    return rgbMode && r.planes >= 3;
}

bool IsGrayImage(const host::ExportRecord* record) {
    const host::ExportRecord& r = Checked(record);
    const bool grayMode = r.imageMode == host::kModeGray || r.imageMode == host::kModeGray16 ||
                          r.imageMode == host::kModeGray32;
    return grayMode && r.planes >= 1;
}

ImageKind GetImageKind(const host::ExportRecord* record) {
    // The mode decides only between RGB and gray; the depth field alone gives the bits.
    if (IsRgbImage(record)) return KindForDepth(record->depth, kImageRgb8, kImageRgb16, kImageRgb32);
    if (IsGrayImage(record)) return KindForDepth(record->depth, kImageGray8, kImageGray16, kImageGray32);
    return kImageUnsupported;
}

ColorLayout GetColorLayout(const host::ExportRecord* record) {
    const ImageKind kind = GetImageKind(record);
    // Relies on the enum's order: the RGB kinds are 1 to 3 and the gray kinds 4 to 6.
    if (kind >= kImageRgb8 && kind <= kImageRgb32) return kLayoutRgb;
    if (kind >= kImageGray8 && kind <= kImageGray32) return kLayoutGray;
    return kLayoutNone;
}

ConverterKind GetConverterKind(const host::ExportRecord* record) {
    switch (GetImageKind(record)) {
        case kImageRgb8:
        case kImageGray8: return kConverter8To16;
        case kImageRgb16:
        case kImageGray16: return kConverter16To16;
        case kImageRgb32:
        case kImageGray32: return kConverterFloat;
        default: return kConverterNone;
    }
}

FileKind GetFileKind(const host::ExportRecord* record) {
    // 8- and 16-bit images both become PPM, since both convert to 16-bit samples.
    switch (GetConverterKind(record)) {
        case kConverter8To16:
        case kConverter16To16: return kFilePpm;
        case kConverterFloat: return kFilePfm;
        default: return kFileNone;
    }
}
