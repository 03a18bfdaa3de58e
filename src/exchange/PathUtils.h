// Path text helpers. The backslash is the only separator; a forward slash is an
// ordinary character. Paths are 8-bit text in the system's ANSI code page, walked
// by character: the second byte of a double-byte character is never a separator.
#pragma once

#include <string>

#include "exchange/LeadBytes.h"

constexpr char kPathSeparator = '\\';

// True when the text's last character is a backslash.
bool EndsWithSeparator(const std::string& text, const LeadBytes& lead);

// The path with one backslash appended, unless it is empty or already ends with one.
std::string EnsureTrailingSeparator(const std::string& path, const LeadBytes& lead);

// The first path with a trailing backslash, then the second part unchanged: a
// leading backslash of the second part is kept, and an empty first path gives
// the second part alone.
std::string JoinPath(const std::string& first, const std::string& second, const LeadBytes& lead);
