#include "exchange/AbsolutePath.h"

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsDriveRooted(const std::string& path) {
    return path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == ':' && path[2] == '\\';
}

// Two backslashes, a server name, a backslash and a share name.
bool IsUnc(const std::string& path) {
    if (path.compare(0, 2, "\\\\") != 0) return false;
    const size_t serverEnd = path.find('\\', 2);
    if (serverEnd == std::string::npos || serverEnd == 2) return false;
    return serverEnd + 1 < path.size() && path[serverEnd + 1] != '\\';
}

}  // namespace

bool IsAbsolutePath(const std::string& path) { return IsDriveRooted(path) || IsUnc(path); }
