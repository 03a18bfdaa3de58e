/*
 * Gives each test a fresh folder under the temporary path and removes it, with all its contents,
 * afterwards. It also lists the files in a folder and reads or writes whole files. The TempFolder
 * constructor builds a unique name, clears any tree already at that path, then creates the folder.
 * Its destructor and the narrow RemoveTree both go through the wide, depth-first RemoveTree.
 */
#include "support/TempFolder.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <windows.h>

#include "support/AnsiText.h"

namespace test {
namespace {

// Wide calls: the narrow ones refuse paths of MAX_PATH and more, which tests of long
// paths leave behind.
void RemoveTree(const std::wstring& path) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            // Without this skip, the "." entry would make the recursion descend into the same
            // folder again and again.
            if (name == L"." || name == L"..") continue;
            const std::wstring child = path + L"\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(child);
            } else {
                // Clears the read-only mark first, because DeleteFileW refuses read-only files.
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    // Runs after the folder's contents are gone. A failure here, like the deletes above, is
    // ignored.
    RemoveDirectoryW(path.c_str());
}

}  // namespace

void RemoveTree(const std::string& path) { RemoveTree(WideFromAnsi(path)); }

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry;
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        // Folders are left out; files of any other attribute, hidden ones too, are listed.
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.emplace_back(entry.cFileName);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

TempFolder::TempFolder(const std::string& prefix) {
    // Shared by every TempFolder in the process, so two folders with the same prefix differ, as in
    // prefix1234-0 and prefix1234-1.
    static std::atomic<unsigned> counter{0};
    char temp[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, temp);
    // A length of MAX_PATH or more is the size the path needs, not a path that was written.
    if (length == 0 || length >= MAX_PATH) throw std::runtime_error("no temporary folder");
    // Test processes run side by side: the process id keeps their folders apart.
    path_ = std::string(temp) + prefix + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(counter++);
    // Clears a folder left behind by an earlier process that had the same id.
    RemoveTree(path_);
    if (!CreateDirectoryA(path_.c_str(), nullptr)) throw std::runtime_error("cannot create " + path_);
}

TempFolder::~TempFolder() { RemoveTree(path_); }

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace test
