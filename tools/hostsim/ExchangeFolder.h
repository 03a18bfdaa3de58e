// Where the modules leave the exported image: the exchange folder below the system's
// temporary folder. The simulator lists it before and after Start to name the file
// that Start wrote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hostsim {

// Sets TMP and TEMP of this process, so that the module's temporary folder is
// that folder; false when it is not an existing folder.
bool UseTempFolder(const std::string& folder);

// "<temporary folder>\<exchange folder>"; empty when the system gives no temporary folder.
std::string ExchangeFolderPath();

struct FolderEntry {
    std::string name;
    uint64_t writeTime = 0;  // FILETIME units
    uint64_t size = 0;
};

// The ordinary files directly in the folder; empty when it is missing.
std::vector<FolderEntry> ListFiles(const std::string& folder);

// The newest file of after that is not in before or has changed since; null if none.
const FolderEntry* NewestWritten(const std::vector<FolderEntry>& before, const std::vector<FolderEntry>& after);

}  // namespace hostsim
