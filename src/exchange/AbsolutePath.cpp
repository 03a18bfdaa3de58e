#include "exchange/AbsolutePath.h"

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveRooted(const std::string& path) {
    return path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == ':' && IsSeparator(path[2]);
}

// Offset of the first separator character at or after offset, or npos.
size_t FindSeparator(const std::string& path, size_t offset, const LeadBytes& lead) {
    for (size_t i = offset; i < path.size(); i = lead.Next(path, i)) {
        if (IsSeparator(path[i])) return i;
    }
    return std::string::npos;
}

// Two separators, a server name, a separator and a share name.
bool IsUnc(const std::string& path, const LeadBytes& lead) {
    if (path.size() < 2 || !IsSeparator(path[0]) || !IsSeparator(path[1])) return false;
    const size_t serverEnd = FindSeparator(path, 2, lead);
    if (serverEnd == std::string::npos || serverEnd == 2) return false;
    return serverEnd + 1 < path.size() && !IsSeparator(path[serverEnd + 1]);
}

}  // namespace

bool IsAbsolutePath(const std::string& path, const LeadBytes& lead) {
    return IsDriveRooted(path) || IsUnc(path, lead);
}
