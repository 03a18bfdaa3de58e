// TEMPORARY private copy of the path helpers until PathUtils.h lands; same names and
// behaviour. Delete this file and include "exchange/PathUtils.h" instead.
#pragma once

#include <string>

inline bool EndsWithSeparator(const std::string& text) { return !text.empty() && text.back() == '\\'; }

inline std::string EnsureTrailingSeparator(const std::string& path) {
    std::string result(path);
    if (!result.empty() && !EndsWithSeparator(result)) result += '\\';
    return result;
}

inline std::string JoinPath(const std::string& first, const std::string& second) {
    return EnsureTrailingSeparator(first) + second;
}
