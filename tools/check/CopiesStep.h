// Step 5: the copies of the plug-in that the host's installations load: those in
// the host's shared plug-in folder and in the plug-in folders each installation
// registers, each loaded only by a host program of its own machine (x64 or ARM64).
// Two copies for one installation, a copy that no registered host can load, or an
// ARM64 host that loads none, is a problem; and so is a computer where no registered
// installation loads a working copy at all, where the host shows no menu entry for
// the plug-in (none installed, an empty file or another maker's of its name, a copy
// only where no host looks, no installation registered). An export that the host
// starts works either way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "StepReport.h"
#include "setup/SetupFacts.h"

namespace check {

struct FoundCopy {
    std::string path;      // shown form
    std::string version;   // from its About text, for example "v1.71"
    uint16_t machine = 0;  // from its file header; 0 when unreadable
};

struct Installation {
    std::string name;            // the registry key below the host's key
    std::vector<size_t> copies;  // indices into CopiesFacts::copies, found in its own folders
    uint16_t machine = 0;        // of its Photoshop.exe; 0 when unreadable, taken as x64
};

// A file of one of the modules' names where a host looks that is no copy.
struct OddFile {
    std::string path;  // shown form
    bool empty = false;
};

struct CopiesFacts {
    std::string sharedFolder;       // shown form
    std::vector<FoundCopy> copies;  // each file once
    std::vector<size_t> shared;     // found in the shared folder
    std::vector<Installation> installations;
    std::vector<std::string> folders;  // every folder a host reads, shown form
    std::vector<OddFile> odd;
    // The module the setup installed, as its uninstall entry records it; "" when none.
    std::string recorded;  // shown form
    ModuleKind recordedKind = ModuleKind::kMissing;
    bool recordedWhereHostsRead = false;
};

constexpr uint16_t kMachineX64 = 0x8664;
constexpr uint16_t kMachineX86 = 0x014C;
constexpr uint16_t kMachineArm64 = 0xAA64;

// The machine type in a Windows program's file header (IMAGE_FILE_HEADER.Machine),
// from the file's first bytes; 0 when they are no such header.
uint16_t MachineOf(const std::string& head);

// The machine whose modules a host program loads, from the machine in its file header:
// ARM64 for an ARM64 program, else x64, which every host generation has been (also
// when its file could not be read).
uint16_t HostMachine(uint16_t programMachine);

// "64-bit (x64)", "32-bit (x86)", "ARM64", or the number in hex.
std::string MachineName(uint16_t machine);

// The version in a module's About text ("<about name> (64-Bit) v1.71\n..."): the last
// word of its first line; empty when the text is not one of ours.
std::string AboutVersion(const std::string& aboutText);

StepResult JudgeCopies(const CopiesFacts& facts);

}  // namespace check
