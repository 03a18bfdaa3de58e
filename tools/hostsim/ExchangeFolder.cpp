/*
 * Points this process's temporary folder where asked, builds the exchange folder's path below it,
 * and takes snapshots of that folder's files. ListFiles records each ordinary file's name, last
 * write time and size; NewestWritten compares a snapshot taken before Start with one taken after
 * to find the file Start wrote.
 */
#include "ExchangeFolder.h"

#include <windows.h>

#include "common/SharedNames.h"

namespace hostsim {

namespace {
// Puts high in the upper 32 bits and low in the lower; high 1 and low 5 give 4294967301.
uint64_t Join(DWORD high, DWORD low) { return (uint64_t{high} << 32) | low; }
}  // namespace

bool UseTempFolder(const std::string& folder) {
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    // A missing path or a plain file fails here, before either variable is changed.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return false;
    // GetTempPathA consults TMP before TEMP, so both are set for ExchangeFolderPath and for the
    // module alike.
    return SetEnvironmentVariableA("TMP", folder.c_str()) && SetEnvironmentVariableA("TEMP", folder.c_str());
}

std::string ExchangeFolderPath() {
    char temp[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(sizeof temp, temp);
    // Zero means the call failed; a length at or above the buffer size means the path did not fit.
    if (length == 0 || length >= sizeof temp) return std::string();
    std::string path(temp, length);
    if (path.back() != '\\') path += '\\';
    return path + names::kExchangeFolder;
}

std::vector<FolderEntry> ListFiles(const std::string& folder) {
    std::vector<FolderEntry> files;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return files;
    do {
        // Subfolders, "." and ".." among them, are skipped.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        files.push_back(FolderEntry{found.cFileName,
                                    Join(found.ftLastWriteTime.dwHighDateTime, found.ftLastWriteTime.dwLowDateTime),
                                    Join(found.nFileSizeHigh, found.nFileSizeLow)});
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return files;
}

// A file counts as unchanged only when some earlier entry matches its name, write time and size
// all at once. Among the rest the latest write time wins, and on a tie the first one listed stays.
// The pointer points into after.
const FolderEntry* NewestWritten(const std::vector<FolderEntry>& before, const std::vector<FolderEntry>& after) {
    const FolderEntry* newest = nullptr;
    for (const FolderEntry& file : after) {
        bool unchanged = false;
        for (const FolderEntry& old : before) {
            unchanged |= old.name == file.name && old.writeTime == file.writeTime && old.size == file.size;
        }
        if (!unchanged && (newest == nullptr || file.writeTime > newest->writeTime)) newest = &file;
    }
    return newest;
}

}  // namespace hostsim
