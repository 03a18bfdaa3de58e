/*
 * Folder and path arithmetic on UTF-8 strings, built on CleanFolder, which turns forward slashes
 * into backslashes and drops trailing ones. Comparisons ignore the case of ASCII letters only.
 */
#include "setup/SetupPaths.h"

#include "exchange/AbsolutePath.h"
#include "exchange/PathUtils.h"

namespace check {

namespace {

// UTF-8 has no lead bytes that a separator could follow: its continuation bytes are
// all above ASCII.
const LeadBytes kUtf8;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

bool IsDriveRoot(const std::string& path) { return path.size() == 3 && path[1] == ':' && path[2] == '\\'; }

}  // namespace

std::string CleanFolder(const std::string& path) {
    std::string clean = path;
    for (char& c : clean) {
        if (c == '/') c = '\\';
    }
    while (clean.size() > 1 && clean.back() == '\\' && !IsDriveRoot(clean)) clean.pop_back();
    return clean;
}

std::string InFolder(const std::string& folder, const std::string& name) {
    return JoinPath(CleanFolder(folder), name, kUtf8);
}

std::string ParentFolder(const std::string& path) {
    const std::string clean = CleanFolder(path);
    // PathRoot gives C: without a backslash for a drive path, so the drive root needs its own
    // test; a root has no parent.
    if (clean == PathRoot(clean) || IsDriveRoot(clean)) return std::string();
    const size_t last = clean.rfind('\\');
    if (last == std::string::npos) return std::string();
    const std::string parent = clean.substr(0, last);
    if (parent.size() == 2 && parent[1] == ':') return parent + "\\";
    return parent.size() < PathRoot(clean).size() ? std::string() : parent;
}

std::string LastName(const std::string& path) {
    const std::string clean = CleanFolder(path);
    const size_t last = clean.rfind('\\');
    return last == std::string::npos ? clean : clean.substr(last + 1);
}

std::string PathRoot(const std::string& path) {
    if (!IsFullPath(path)) return std::string();
    if (!IsSeparator(path[0])) return path.substr(0, 2);
    // \\server\share: up to the separator after the share's name.
    size_t end = path.find_first_of("\\/", 2);
    // \\srv\share\dir gives \\srv\share; when no separator follows the share, the whole path is
    // kept.
    end = path.find_first_of("\\/", end + 1);
    return CleanFolder(path.substr(0, end));
}

bool IsFullPath(const std::string& path) { return IsAbsolutePath(path, kUtf8); }

bool SamePath(const std::string& a, const std::string& b) { return Lower(CleanFolder(a)) == Lower(CleanFolder(b)); }

bool IsAtOrBelow(const std::string& path, const std::string& above) {
    const std::string p = Lower(CleanFolder(path));
    std::string a = Lower(CleanFolder(above));
    if (a.empty()) return false;
    if (p == a) return true;
    // The added backslash keeps C:\AB from counting as below C:\A; a drive root already ends with
    // one.
    if (a.back() != '\\') a += '\\';
    return p.compare(0, a.size(), a) == 0;
}

}  // namespace check
