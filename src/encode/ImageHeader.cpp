/*
 * Writes the exported file's header as short text lines and sends header text and pixel blocks to
 * the output file through WriteOutput. WriteImageHeader picks the PPM or PFM header from the file
 * kind. Each header is four lines written in order (magic, width, height, value), and the first
 * failing line ends it. Each line is formatted into a small stack buffer by WriteField and is
 * refused whole if it is too long. Every entry point checks that the state and its host record
 * exist before touching them.
 */
#include "encode/ImageHeader.h"

#include <cstdarg>
#include <cstring>

#include "common/EError.h"
#include "encode/FormatText.h"
#include "encode/ImageKind.h"
#include "exchange/FileAccess.h"
#include "plugin/ExportState.h"

namespace {

// A line is formatted into 33 bytes; up to 30 characters leave room for the line
// feed and the terminator with a byte to spare, so a cut text is never written.
constexpr size_t kLineBufferSize = 33;
constexpr size_t kLongestLine = 30;

// The file's magic line and value line.
constexpr const char* kPpmMagic = "P6";
constexpr int32_t kPpmMaxValue = 65535;
constexpr const char* kPfmMagic = "PF";
constexpr const char* kPfmScale = "-1.0000";  // negative: little-endian samples

host::ExportRecord* CheckedRecord(ExportState* state) {
    Require(state != nullptr && state->hostRecord != nullptr);
    return state->hostRecord;
}

ResultCode WriteField(ExportState* state, const char* format, ...) {
    CheckedRecord(state);
    Require(format != nullptr);
    char line[kLineBufferSize] = {};
    va_list args;
    va_start(args, format);
    // The fitted answer is ignored because a cut text fills 32 characters, more than kLongestLine,
    // so the length check below refuses it anyway.
    FormatTextV(line, sizeof line, format, args);
    va_end(args);
    const size_t length = std::strlen(line);
    if (length > kLongestLine) return rc::kParamErr;
    // The length is at most 30, so the line feed and terminator land at offsets of at most 31,
    // inside the 33 bytes.
    line[length] = '\n';
    line[length + 1] = '\0';
    return WriteText(state, line);
}

// Magic, width, height and value lines, stopping at the first failure.
ResultCode WriteHeaderLines(ExportState* state, const char* magic, ResultCode (*valueLine)(ExportState*)) {
    const host::ExportRecord* record = CheckedRecord(state);
    ResultCode code = WriteTextField(state, "%s", magic);
    // Width then height, from the host's 32-bit image size, each as a decimal line.
    if (code == rc::kNoErr) code = WriteNumberField(state, "%i", record->imageSize32.h);
    if (code == rc::kNoErr) code = WriteNumberField(state, "%i", record->imageSize32.v);
    if (code == rc::kNoErr) code = valueLine(state);
    return code;
}

}  // namespace

ResultCode WriteImageHeader(ExportState* state) {
    switch (GetFileKind(CheckedRecord(state))) {
        case kFilePpm: return WritePpmHeader(state);
        case kFilePfm: return WritePfmHeader(state);
        default: return rc::kParamErr;
    }
}

ResultCode WritePpmHeader(ExportState* state) {
    // A lambda without captures converts to the plain function pointer that WriteHeaderLines takes
    // for its value line.
    return WriteHeaderLines(state, kPpmMagic,
                            [](ExportState* s) { return WriteNumberField(s, "%i", kPpmMaxValue); });
}

ResultCode WritePfmHeader(ExportState* state) {
    return WriteHeaderLines(state, kPfmMagic, [](ExportState* s) { return WriteTextField(s, "%s", kPfmScale); });
}

ResultCode WriteTextField(ExportState* state, const char* format, const char* text) {
    Require(text != nullptr);
    return WriteField(state, format, text);
}

ResultCode WriteNumberField(ExportState* state, const char* format, int32_t value) {
    return WriteField(state, format, value);
}

ResultCode WriteText(ExportState* state, const char* text) {
    Require(text != nullptr);
    return WriteOutput(state, text, static_cast<uint32_t>(std::strlen(text)));
}

ResultCode WriteOutput(ExportState* state, const void* data, uint32_t bytes) {
    CheckedRecord(state);
    Require(data != nullptr);
    return WriteAll(state->outputFile, data, bytes) ? rc::kNoErr : rc::kWriteErr;
}
