// Bounded formatting into a caller's buffer. The buffer always ends with a
// terminator; the answer says whether the whole text fitted, so that a caller
// can refuse a cut text.
#pragma once

#include <cstdarg>
#include <cstddef>

bool FormatText(char* buffer, size_t size, const char* format, ...);
bool FormatTextV(char* buffer, size_t size, const char* format, va_list args);
