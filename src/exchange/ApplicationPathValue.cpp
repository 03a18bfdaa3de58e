#include "exchange/ApplicationPathValue.h"

#include "common/SharedNames.h"
#include "exchange/PathUtils.h"

namespace {

constexpr char kQuote = '"';

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Both texts are compared as ASCII; a byte outside it only matches itself.
bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

// Offset where the last component starts: after the last backslash or slash.
size_t LastComponentStart(const std::string& path, const LeadBytes& lead) {
    size_t start = 0;
    for (size_t i = 0; i < path.size(); i = lead.Next(path, i)) {
        if (path[i] == '\\' || path[i] == '/') start = i + 1;
    }
    return start;
}

}  // namespace

std::string ApplicationFolderFromValue(const std::string& value, const LeadBytes& lead) {
    std::string folder(value);
    // A quote can never be part of a Windows path; it is left from a paste.
    if (folder.size() >= 2 && folder.front() == kQuote && folder.back() == kQuote) {
        folder = folder.substr(1, folder.size() - 2);
    }
    const size_t nameStart = LastComponentStart(folder, lead);
    if (EqualIgnoringAsciiCase(folder.substr(nameStart), names::kCompanionFile)) folder.erase(nameStart);
    return EnsureTrailingSeparator(folder, lead);
}
