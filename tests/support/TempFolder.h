// A fresh folder below the system's temporary folder for one test; it is removed
// with everything in it when the test ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test {

class TempFolder {
public:
    // The folder's name starts with prefix; the process id and a serial follow.
    explicit TempFolder(const std::string& prefix = "kelvane-test-");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Without a trailing backslash.
    const std::string& Path() const { return path_; }
    // The path of name inside the folder.
    std::string File(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

// Removes a folder with everything in it, read-only files and paths of MAX_PATH or
// more included.
void RemoveTree(const std::string& path);

// Names of the ordinary files directly inside the folder, sorted.
std::vector<std::string> FilesIn(const std::string& folder);

// The whole file, or nothing when it cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace test
