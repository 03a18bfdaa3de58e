// Where the host looks for plug-ins: the shared folder below Common Files, which every
// recent generation reads, and for each registered installation the Plug-ins folder of
// its ApplicationPath and its PluginPath. The check's step 5 looks for copies there,
// and the setup offers them, removes earlier copies from them and installs into one.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "setup/SetupFacts.h"

namespace check {

// The shared plug-in folder below the 64-bit Common Files folder.
std::string SharedPluginFolder(const std::string& commonFiles);

// The folders an installation reads plug-ins from, each once.
std::vector<std::string> PluginFoldersOf(const RegisteredHost& host);

// Every folder a host reads: the shared one first, then each installation's.
std::vector<std::string> FoldersHostsRead(const std::string& commonFiles, const std::vector<RegisteredHost>& hosts);

// How a user knows an installation: its application folder's name ("Adobe Photoshop
// 2022"), else the host's name and its key.
std::string HostDisplayName(const RegisteredHost& host);

// The plug-in folder that the setup offers for an installation: its PluginPath, else
// its ApplicationPath's Plug-ins folder; "" when it names neither.
std::string OfferedPluginFolder(const RegisteredHost& host);

struct HostChoice {
    std::string name;
    std::string folder;
};

struct HostChoices {
    std::vector<HostChoice> shown;  // newest first, by the number their key begins with
    size_t others = 0;              // those that name a folder but are not shown
};

// The installations the setup's page offers: those that name a plug-in folder.
HostChoices ChooseHostsToOffer(const std::vector<RegisteredHost>& hosts, size_t most);

// Which module the later generation gets: a host loads only modules of its own
// machine. The host program that App Paths registers decides (its default value, the
// program, else its Path value, the program's folder), judged as step 5 judges each
// installation's program; with none registered, the system does, since the host
// installs as an ARM64 program on Windows on ARM.
struct HostMachineChoice {
    bool arm64 = false;
    std::string program;  // the registered program that decided; "" when the system did
};

HostMachineChoice ChooseHostMachine(const AppPathsEntry& hostProgram, bool nativeArm64, const SetupMachine& machine);

}  // namespace check
