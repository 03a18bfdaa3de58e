/*
 * Locates the user's temporary folder, builds the exchange folder below it and, when asked,
 * deletes the plain files left in it. PrepareExchangeFolder gets the temp folder, appends the
 * exchange folder name, then either empties an existing folder or creates a new one. ListFiles
 * feeds EmptyFolder with the names of files directly inside, skipping subfolders and the dot
 * entries.
 */
#include "exchange/ExchangeFolder.h"

#include <windows.h>

#include <io.h>

#include <cstdio>
#include <cstring>

#include "common/EError.h"
#include "common/SharedNames.h"
#include "exchange/FileAccess.h"
#include "exchange/PathUtils.h"
#include "exchange/SystemText.h"

namespace {

// GetTempPathW takes this size in characters, terminator included.
constexpr DWORD kTempPathBufferSize = 260;

bool IsDotEntry(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

// Ends a listing on every way out: a name that cannot be stored (out of memory)
// must not leave the folder open.
class Listing {
public:
    explicit Listing(intptr_t search) : search_(search) {}
    ~Listing() {
        if (search_ != -1) _findclose(search_);
    }
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;

private:
    intptr_t search_;
};

}  // namespace

std::vector<std::string> ListFiles(const std::string& folder) {
    std::vector<std::string> names;
    if (folder.empty()) return names;

    const std::string pattern = JoinPath(folder, "*", SystemLeadBytes());
    struct _finddata64i32_t entry;
    // The 64i32 form reports 64-bit times and a 32-bit size; only the name and attributes are used
    // here.
    const intptr_t search = _findfirst64i32(pattern.c_str(), &entry);
    if (search == -1) return names;
    const Listing listing(search);
    do {
        if (!IsDotEntry(entry.name) && (entry.attrib & _A_SUBDIR) == 0) names.emplace_back(entry.name);
    } while (_findnext64i32(search, &entry) == 0);
    return names;
}

void EmptyFolder(const std::string& folder) {
    Require(!folder.empty());
    // A file still held open by an earlier companion stays until a later export.
    const LeadBytes lead = SystemLeadBytes();
    // Each name is joined to the folder, since the listing gives bare names.
    for (const std::string& name : ListFiles(folder)) std::remove(JoinPath(folder, name, lead).c_str());
}

SystemFolder QueryTempFolder() {
    SystemFolder folder;
    WCHAR buffer[kTempPathBufferSize] = {};
    const DWORD length = GetTempPathW(kTempPathBufferSize, buffer);
    // Zero is failure, and a length at or above the buffer size means the path did not fit, so
    // both leave given false.
    folder.given = length > 0 && length < kTempPathBufferSize;
    if (!folder.given) return folder;
    folder.unicode.assign(reinterpret_cast<const char16_t*>(buffer), length);
    folder.spelled = SpellSystemPath(folder.unicode);
    folder.spelled.text = EnsureTrailingSeparator(folder.spelled.text, SystemLeadBytes());
    return folder;
}

bool GetTempFolder(std::string& path) {
    path.clear();
    const SystemFolder folder = QueryTempFolder();
    if (!folder.Usable()) return false;
    path = folder.spelled.text;
    return true;
}

std::string ExchangeFolderPath(const std::string& tempFolder) {
    return JoinPath(tempFolder, names::kExchangeFolder, SystemLeadBytes());
}

bool PrepareExchangeFolder(std::string& path, bool emptyExisting) {
    path.clear();
    if (!GetTempFolder(path)) return false;
    path = ExchangeFolderPath(path);
    if (PathExists(path.c_str())) {
        // An existing folder is left as found when emptyExisting is false.
        if (emptyExisting) EmptyFolder(path);
        return true;
    }
    return CreateFolder(path.c_str());
}
