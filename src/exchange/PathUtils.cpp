#include "exchange/PathUtils.h"

bool EndsWithSeparator(const std::string& text) {
    return !text.empty() && text.back() == kPathSeparator;
}

std::string EnsureTrailingSeparator(const std::string& path) {
    std::string result(path);
    if (!result.empty() && !EndsWithSeparator(result)) result += kPathSeparator;
    return result;
}

std::string JoinPath(const std::string& first, const std::string& second) {
    return EnsureTrailingSeparator(first) + second;
}
