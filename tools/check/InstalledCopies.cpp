#include "InstalledCopies.h"

#include <windows.h>

#include <algorithm>
#include <fstream>

#include "ConsoleText.h"
#include "common/SharedNames.h"
#include "exchange/PathUtils.h"
#include "exchange/SystemText.h"
#include "resources/ResourceIds.h"

namespace check {

namespace {

constexpr char kHostKey[] = "SOFTWARE\\Adobe\\Photoshop";
constexpr char kSharedBelowCommonFiles[] = "Adobe\\Plug-Ins\\CC";
constexpr char kPluginFolderBelowApplication[] = "Plug-ins";
constexpr char kHostProgram[] = "Photoshop.exe";  // in its ApplicationPath
constexpr char kModuleExtension[] = ".8be";
// Plug-in folders hold subfolders of their own; the host looks into them too.
constexpr int kDeepestFolder = 8;
constexpr size_t kHeaderBytes = 4096;

std::string In(const std::string& folder, const std::string& name) { return JoinPath(folder, name, SystemLeadBytes()); }

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

bool EndsWithModuleExtension(const std::string& name) {
    const std::string extension = kModuleExtension;
    return name.size() > extension.size() && Lower(name.substr(name.size() - extension.size())) == extension;
}

// A text value of key: named name, or the default value of its subkey name.
std::string RegistryText(HKEY key, const char* name) {
    char buffer[MAX_PATH] = {};
    DWORD size = sizeof buffer;
    if (RegGetValueA(key, nullptr, name, RRF_RT_REG_SZ, nullptr, buffer, &size) == ERROR_SUCCESS) return buffer;
    size = sizeof buffer;
    if (RegGetValueA(key, name, nullptr, RRF_RT_REG_SZ, nullptr, buffer, &size) == ERROR_SUCCESS) return buffer;
    return std::string();
}

// As data only: a module built for another machine still gives its resources.
std::string AboutTextOf(const std::string& path) {
    const HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) return std::string();
    char text[512] = {};
    LoadStringA(module, IDS_ABOUT_TEXT, text, sizeof text);
    FreeLibrary(module);
    return text;
}

std::string HeadOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string head(kHeaderBytes, '\0');
    file.read(&head[0], static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(file.gcount()));
    return head;
}

class CopyFinder {
public:
    explicit CopyFinder(CopiesFacts& facts) : facts_(facts) {}

    // The copies below folder, as indices into the facts' list.
    std::vector<size_t> Search(const std::string& folder) {
        std::vector<size_t> found;
        if (!folder.empty()) Walk(folder, 0, found);
        return found;
    }

private:
    void Walk(const std::string& folder, int depth, std::vector<size_t>& found) {
        WIN32_FIND_DATAA entry;
        const HANDLE search = FindFirstFileA(In(folder, "*").c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE) return;
        do {
            const std::string name = entry.cFileName;
            if (name == "." || name == "..") continue;
            const std::string path = In(folder, name);
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                if (depth < kDeepestFolder) Walk(path, depth + 1, found);
            } else if (EndsWithModuleExtension(name)) {
                Add(path, found);
            }
        } while (FindNextFileA(search, &entry));
        FindClose(search);
    }

    void Add(const std::string& path, std::vector<size_t>& found) {
        const std::string version = CopyVersion(path);
        if (version.empty()) return;
        const std::string key = Lower(path);
        const auto known = std::find(keys_.begin(), keys_.end(), key);
        if (known != keys_.end()) {
            found.push_back(static_cast<size_t>(known - keys_.begin()));
            return;
        }
        keys_.push_back(key);
        facts_.copies.push_back(FoundCopy{Shown(path), version, MachineOfFile(path)});
        found.push_back(facts_.copies.size() - 1);
    }

    CopiesFacts& facts_;
    std::vector<std::string> keys_;  // lower-cased paths, in the order of the facts' copies
};

}  // namespace

std::string CopyVersion(const std::string& path) { return AboutVersion(AboutTextOf(path)); }

uint16_t MachineOfFile(const std::string& path) { return MachineOf(HeadOf(path)); }

CopiesFacts GatherCopies() {
    CopiesFacts facts;
    CopyFinder finder(facts);
    char common[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA("CommonProgramFiles", common, sizeof common);
    if (length > 0 && length < sizeof common) {
        const std::string shared = In(common, kSharedBelowCommonFiles);
        facts.sharedFolder = Shown(shared);
        facts.shared = finder.Search(shared);
    }
    HKEY host = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kHostKey, 0, KEY_READ | KEY_WOW64_64KEY, &host) != ERROR_SUCCESS)
        return facts;
    char name[256];
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = sizeof name;
        if (RegEnumKeyExA(host, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        HKEY installationKey = nullptr;
        if (RegOpenKeyExA(host, name, 0, KEY_READ | KEY_WOW64_64KEY, &installationKey) != ERROR_SUCCESS) continue;
        Installation installation;
        installation.name = Shown(name);
        const std::string application = RegistryText(installationKey, "ApplicationPath");
        if (!application.empty()) {
            installation.copies = finder.Search(In(application, kPluginFolderBelowApplication));
            installation.machine = MachineOfFile(In(application, kHostProgram));
        }
        for (const size_t copy : finder.Search(RegistryText(installationKey, "PluginPath"))) {
            if (std::find(installation.copies.begin(), installation.copies.end(), copy) == installation.copies.end()) {
                installation.copies.push_back(copy);
            }
        }
        RegCloseKey(installationKey);
        facts.installations.push_back(installation);
    }
    RegCloseKey(host);
    return facts;
}

}  // namespace check
