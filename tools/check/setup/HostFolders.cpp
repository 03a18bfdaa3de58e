/*
 * Builds, from the registered host installations, the plug-in folder lists the hosts read and the
 * choices the setup offers. Folder lists go through AddOnce, so the first spelling of a folder
 * stays and later matches are dropped. ChooseHostsToOffer keeps only installations that name a
 * plug-in folder and orders them newest first. ChooseHostMachine decides from the registered host
 * program whether the ARM64 module is wanted.
 */
#include "setup/HostFolders.h"

#include <algorithm>
#include <cstdlib>

#include "CopiesStep.h"
#include "common/SharedNames.h"
#include "setup/SetupPaths.h"

namespace check {

namespace {

// Empty entries are ignored. Duplicates are found by SamePath on the folder as given, but the
// cleaned form is what gets stored.
void AddOnce(std::vector<std::string>& folders, const std::string& folder) {
    if (folder.empty()) return;
    for (const std::string& known : folders) {
        if (SamePath(known, folder)) return;
    }
    folders.push_back(CleanFolder(folder));
}

// "130.0" gives 130: installations are registered by their version.
long KeyNumber(const std::string& key) { return std::strtol(key.c_str(), nullptr, 10); }

}  // namespace

std::string SharedPluginFolder(const std::string& commonFiles) {
    return InFolder(commonFiles, names::kSharedPluginFolder);
}

std::vector<std::string> PluginFoldersOf(const RegisteredHost& host) {
    std::vector<std::string> folders;
    if (!host.applicationPath.empty()) AddOnce(folders, InFolder(host.applicationPath, names::kHostPluginsFolder));
    AddOnce(folders, host.pluginPath);
    return folders;
}

std::vector<std::string> FoldersHostsRead(const std::string& commonFiles, const std::vector<RegisteredHost>& hosts) {
    std::vector<std::string> folders;
    AddOnce(folders, SharedPluginFolder(commonFiles));
    for (const RegisteredHost& host : hosts) {
        for (const std::string& folder : PluginFoldersOf(host)) AddOnce(folders, folder);
    }
    return folders;
}

std::string HostDisplayName(const RegisteredHost& host) {
    const std::string name = LastName(host.applicationPath);
    // When the application path yields no folder name, the installation is shown as the host's
    // name followed by its key.
    return name.empty() ? std::string(names::kHostName) + " " + host.key : name;
}

// PluginPath comes first here, while PluginFoldersOf lists the ApplicationPath's Plug-ins folder
// first. The two orders serve different uses.
std::string OfferedPluginFolder(const RegisteredHost& host) {
    if (!host.pluginPath.empty()) return CleanFolder(host.pluginPath);
    if (!host.applicationPath.empty()) return InFolder(host.applicationPath, names::kHostPluginsFolder);
    return std::string();
}

HostChoices ChooseHostsToOffer(const std::vector<RegisteredHost>& hosts, size_t most) {
    std::vector<const RegisteredHost*> offered;
    for (const RegisteredHost& host : hosts) {
        if (!OfferedPluginFolder(host).empty()) offered.push_back(&host);
    }
    // stable_sort keeps the registry order among keys with the same number; for example, "130.0"
    // and "130.1" both give 130. A key without leading digits gives 0 and sorts after any positive
    // key.
    std::stable_sort(offered.begin(), offered.end(), [](const RegisteredHost* a, const RegisteredHost* b) {
        return KeyNumber(a->key) > KeyNumber(b->key);
    });
    HostChoices choices;
    // Installations beyond most are counted, not listed: with most 4 and six offered, four are
    // shown and others is 2.
    for (const RegisteredHost* host : offered) {
        if (choices.shown.size() < most) {
            choices.shown.push_back({HostDisplayName(*host), OfferedPluginFolder(*host)});
        } else {
            ++choices.others;
        }
    }
    return choices;
}

HostMachineChoice ChooseHostMachine(const AppPathsEntry& hostProgram, bool nativeArm64, const SetupMachine& machine) {
    // One pair of quotes is removed only when the value both starts and ends with one, so a lone
    // '"' is kept.
    const auto unquoted = [](std::string value) {
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        return value;
    };
    const auto isProgram = [&machine](const std::string& path) {
        return IsFullPath(path) && machine.KindOf(path) == PathKind::kFile;
    };
    HostMachineChoice choice;
    choice.program = unquoted(hostProgram.program);
    // The App Paths default value is tried first. If it is not an existing file with a full path,
    // the host process name inside the Path folder is tried, and a program that fails there too is
    // cleared.
    if (!isProgram(choice.program)) {
        const std::string folder = unquoted(hostProgram.folder);
        choice.program = folder.empty() ? std::string() : InFolder(folder, names::kHostProcess);
        if (!isProgram(choice.program)) choice.program.clear();
    }
    // When a program was found, its own machine decides, whatever the system is; nativeArm64 is
    // used only when none was found.
    choice.arm64 = choice.program.empty() ? nativeArm64
                                          : HostMachine(machine.MachineOf(choice.program)) == kMachineArm64;
    return choice;
}

}  // namespace check
