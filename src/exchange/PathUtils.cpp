/*
 * Backslash path helpers that leave the check for a trailing separator to LeadBytes::EndsWith, so
 * a trail byte equal to a backslash never counts as one.
 */
#include "exchange/PathUtils.h"

bool EndsWithSeparator(const std::string& text, const LeadBytes& lead) {
    return lead.EndsWith(text, kPathSeparator);
}

std::string EnsureTrailingSeparator(const std::string& path, const LeadBytes& lead) {
    std::string result(path);
    if (!result.empty() && !EndsWithSeparator(result, lead)) result += kPathSeparator;
    return result;
}

std::string JoinPath(const std::string& first, const std::string& second, const LeadBytes& lead) {
    return EnsureTrailingSeparator(first, lead) + second;
}
