/*
 * Formats with vsnprintf into the caller's fixed buffer and reports whether the whole text fitted;
 * the variadic form only packs its arguments for FormatTextV.
 */
#include "encode/FormatText.h"

#include <cstdio>

#include "common/EError.h"

bool FormatText(char* buffer, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const bool fitted = FormatTextV(buffer, size, format, args);
    va_end(args);
    return fitted;
}

bool FormatTextV(char* buffer, size_t size, const char* format, va_list args) {
    Require(buffer != nullptr && size != 0 && format != nullptr);
    const int length = std::vsnprintf(buffer, size, format, args);
    // Terminates even when vsnprintf returns an error; a length equal to size also means the text
    // was cut.
    buffer[size - 1] = '\0';
    return length >= 0 && static_cast<size_t>(length) < size;
}
