// The header of the exported file and the block write that the header and the
// pixel data share. 8- and 16-bit images give a binary PPM ("P6", maximum 65535,
// 16-bit samples most significant byte first); 32-bit images a PFM ("PF", scale
// -1.0000: little-endian floats). Each header line ends with one line feed.
#pragma once

#include <cstdint>

#include "common/ResultCode.h"

struct ExportState;

// The header for the image's file kind; kParamErr for an unsupported image.
ResultCode WriteImageHeader(ExportState* state);
ResultCode WritePpmHeader(ExportState* state);
ResultCode WritePfmHeader(ExportState* state);

// One header line: the formatted value and a line feed. kParamErr, and nothing
// written, when the text is longer than 30 characters.
ResultCode WriteTextField(ExportState* state, const char* format, const char* text);
ResultCode WriteNumberField(ExportState* state, const char* format, int32_t value);

// The text's bytes without the terminator.
ResultCode WriteText(ExportState* state, const char* text);

// kWriteErr unless every byte reached the output file.
ResultCode WriteOutput(ExportState* state, const void* data, uint32_t bytes);
