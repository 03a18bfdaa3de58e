/*
 * Judges step 5 from the facts that InstalledCopies gathers. Seen merges an installation's own
 * copies with the shared folder's, and Loaded keeps those of the machine its program runs as.
 * JudgeCopies checks in a fixed order and fails at the first problem: a copy of a machine no
 * registered host loads; then, for each installation, two or more loaded copies or an ARM64 host
 * that loads none; then duplicates in the shared folder when no installation is registered; then
 * no installation loading anything. MachineOf reads the machine from a Windows program header.
 */
#include "CopiesStep.h"

#include <algorithm>
#include <cstdio>

#include "common/SharedNames.h"

namespace check {

namespace {

// Reads size bytes at offset at as a little-endian number; for example, bytes 0x64 0x86 give
// 0x8664. The caller must make sure at + size fits in bytes.
uint32_t Little(const std::string& bytes, size_t at, size_t size) {
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i) value |= uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    return value;
}

std::string Describe(const FoundCopy& copy) {
    return copy.path + " (" + (copy.version.empty() ? "no version" : copy.version) + ", " + MachineName(copy.machine) +
           ")";
}

std::string DescribeAll(const CopiesFacts& facts, const std::vector<size_t>& indices) {
    std::string list;
    // A separator goes only between entries, and the list follows the order of indices.
    for (const size_t i : indices) list += (list.empty() ? "" : ", ") + Describe(facts.copies[i]);
    return list;
}

// Each result ends in a comma so that it can stand in the middle of a sentence.
std::string HostName(const Installation& installation) {
    const std::string name = "Adobe Photoshop " + installation.name;
    if (installation.machine == kMachineArm64) return name + ", an ARM64 program,";
    if (installation.machine == kMachineX64) return name + ", an x64 program,";
    return name + ", whose program could not be read (taken as x64),";
}

// Every copy this installation sees, whatever its machine.
std::vector<size_t> Seen(const CopiesFacts& facts, const Installation& installation) {
    std::vector<size_t> all = installation.copies;
    all.insert(all.end(), facts.shared.begin(), facts.shared.end());
    // Sorting before std::unique lets it drop a copy counted both as the installation's own and as
    // shared; for example, own {2, 0} and shared {0, 1} give {0, 1, 2}.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

// An installation's copies: its own and the shared folder's, each once, of the
// machine its program runs as; a host loads no module of another machine.
std::vector<size_t> Loaded(const CopiesFacts& facts, const Installation& installation) {
    std::vector<size_t> all = Seen(facts, installation);
    const uint16_t machine = HostMachine(installation.machine);
    all.erase(std::remove_if(all.begin(), all.end(), [&](size_t i) { return facts.copies[i].machine != machine; }),
              all.end());
    return all;
}

std::string Joined(const std::vector<std::string>& parts, const std::string& between) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : between) + part;
    return text;
}

// What stands where the hosts look, or where the setup put the module, in words.
std::string WhatIsThere(const CopiesFacts& f) {
    std::vector<std::string> parts;
    for (const OddFile& odd : f.odd) {
        parts.push_back(odd.path + (odd.empty ? " is an empty file" : " is no copy of the plug-in, though it has a module's name"));
    }
    const std::string installed = f.recorded + ", which the setup installed, ";
    // With nothing recorded, the kCopy case is taken, and it adds nothing because recorded is
    // empty.
    switch (f.recorded.empty() ? ModuleKind::kCopy : f.recordedKind) {
        case ModuleKind::kMissing: parts.push_back("the module that the setup installed, " + f.recorded + ", is gone"); break;
        case ModuleKind::kFolder: parts.push_back(installed + "is a folder"); break;
        case ModuleKind::kEmpty:
            // An empty or foreign recorded module is named here only when it lies outside the
            // folders hosts read.
            if (!f.recordedWhereHostsRead) parts.push_back(installed + "is an empty file");
            break;
        case ModuleKind::kForeign:
            if (!f.recordedWhereHostsRead) parts.push_back(installed + "is no copy of the plug-in");
            break;
        case ModuleKind::kCopy:
            if (!f.recorded.empty() && !f.recordedWhereHostsRead) {
                parts.push_back(installed + "lies in no folder that Adobe Photoshop reads");
            }
            break;
    }
    if (!f.copies.empty()) {
        // Indices 0 to n-1 stand for every found copy.
        std::vector<size_t> all(f.copies.size());
        for (size_t i = 0; i < all.size(); ++i) all[i] = i;
        parts.push_back(DescribeAll(f, all) + " is in " + f.sharedFolder);
    }
    // The fallback names the searched folders when nothing at all stands there.
    if (parts.empty()) parts.push_back("there is no copy in " + Joined(f.folders, ", "));
    return Joined(parts, "; ");
}

StepResult NoHostLoads(const CopiesFacts& f) {
    const std::string host = names::kHostName;
    // With no installation registered, the wording blames the missing registration rather than the
    // copies.
    if (f.installations.empty()) {
        return Failed(0,
                      "no installation of " + host + " is registered on this computer (HKLM\\" +
                          names::kHostRegistryKey + " names none), so none is known to load the plug-in; " +
                          WhatIsThere(f) + ".",
                      "if " + host + " is installed, copy the module for it into its Plug-ins folder, or name the "
                      "folder that holds the module in " + host + " (Edit > Preferences > Plug-ins > Additional "
                      "Plug-ins Folder); then restart " + host + ".");
    }
    return Failed(0,
                  "no installation of " + host + " registered here loads a working copy of the plug-in, so none "
                  "shows it in its Export menu: " + WhatIsThere(f) + ". " + host + " reads plug-ins from " +
                      Joined(f.folders, ", ") + ".",
                  std::string("run the setup again, or copy the module for your ") + names::kHostName + " (" +
                      names::kLaterModule + names::kModuleSuffix + " for the later generation, " +
                      names::kEarlierModule + names::kModuleSuffix + " for the earlier one, " +
                      names::kLaterArm64Module + names::kModuleSuffix +
                      " where it runs as an ARM64 program) into one of those folders; then restart " + host + ".");
}

}  // namespace

uint16_t HostMachine(uint16_t programMachine) {
    // Only ARM64 maps to itself; x86, 0 (unreadable) and any other value give x64.
    return programMachine == kMachineArm64 ? kMachineArm64 : kMachineX64;
}

uint16_t MachineOf(const std::string& head) {
    // "MZ", the offset of "PE\0\0" at 0x3C, the machine right after that signature.
    if (head.size() < 0x40 || head.compare(0, 2, "MZ") != 0) return 0;
    const size_t pe = Little(head, 0x3C, 4);
    // pe is checked against the size before the subtraction, so that size - pe cannot wrap. There
    // must be 6 bytes from pe: the 4-byte signature and the 2-byte machine. For example, with pe =
    // 0x80 the machine is read from 0x84 and 0x85.
    if (pe > head.size() || head.size() - pe < 6 || head.compare(pe, 4, std::string("PE\0\0", 4)) != 0) return 0;
    return static_cast<uint16_t>(Little(head, pe + 4, 2));
}

std::string MachineName(uint16_t machine) {
    switch (machine) {
        case kMachineX64: return "64-bit (x64)";
        case kMachineX86: return "32-bit (x86)";
        case kMachineArm64: return "ARM64";
        default: {
            char text[32];
            // An unknown machine is shown as hex; for example, 0x01C4 gives "machine 0x01C4".
            std::snprintf(text, sizeof text, "machine 0x%04X", machine);
            return text;
        }
    }
}

std::string AboutVersion(const std::string& aboutText) {
    const std::string name = names::kAboutName;
    // Text that does not begin with the about name is not one of ours.
    if (aboutText.compare(0, name.size(), name) != 0) return std::string();
    // Without a newline, find gives npos and the whole text counts as the first line.
    const std::string first = aboutText.substr(0, aboutText.find('\n'));
    const size_t space = first.rfind(' ');
    // A last space inside the about name itself means the line has no version word after it.
    return space == std::string::npos || space < name.size() ? std::string() : first.substr(space + 1);
}

StepResult JudgeCopies(const CopiesFacts& f) {
    // This is true when any installation's program runs as ARM64.
    const bool arm64Host = std::any_of(f.installations.begin(), f.installations.end(), [](const Installation& i) {
        return HostMachine(i.machine) == kMachineArm64;
    });
    // Copy checks run before any per-installation check, and the first bad copy in list order
    // decides. An unreadable header (machine 0) fails the second test.
    for (const FoundCopy& copy : f.copies) {
        if (copy.machine == kMachineArm64 && !arm64Host) {
            return Failed(0,
                          copy.path + " is ARM64, which only an ARM64 Adobe Photoshop loads, and no installation "
                                      "registered here is one.",
                          "delete that copy; install the 64-bit (x64) module of this package.");
        }
        if (copy.machine != kMachineX64 && copy.machine != kMachineArm64) {
            return Failed(
                0, copy.path + " is " + MachineName(copy.machine) + ", which a 64-bit Adobe Photoshop does not load.",
                "delete that copy; install the 64-bit module of this package.");
        }
    }
    const std::string keep =
        "keep the one module for your generation of Adobe Photoshop and delete the others: "
        "every copy adds the same menu entry.";
    for (const Installation& installation : f.installations) {
        const std::vector<size_t> loaded = Loaded(f, installation);
        // Two loaded copies means two identical menu entries in that host.
        if (loaded.size() > 1) {
            return Failed(0,
                          "Adobe Photoshop " + installation.name + " loads " + std::to_string(loaded.size()) +
                              " copies: " + DescribeAll(f, loaded) + ".",
                          keep);
        }
        const std::vector<size_t> seen = Seen(f, installation);
        // This is reached when an ARM64 host finds only copies of another machine in its folders.
        if (loaded.empty() && !seen.empty() && HostMachine(installation.machine) == kMachineArm64) {
            return Failed(0,
                          HostName(installation) + " loads none of the copies in its folders: " + DescribeAll(f, seen) +
                              ".",
                          "install the ARM64 module of this package for it.");
        }
    }
    // Without installations, Loaded is never evaluated, so duplicates in the shared folder are
    // judged on their own.
    if (f.installations.empty() && f.shared.size() > 1) {
        return Failed(
            0,
            f.sharedFolder + " holds " + std::to_string(f.shared.size()) + " copies: " + DescribeAll(f, f.shared) + ".",
            keep);
    }
    // none_of is true over an empty range, so with no installation registered this always reaches
    // NoHostLoads.
    if (std::none_of(f.installations.begin(), f.installations.end(),
                     [&f](const Installation& i) { return !Loaded(f, i).empty(); })) {
        return NoHostLoads(f);
    }
    const std::string where = f.sharedFolder + " and the plug-in folders of " + std::to_string(f.installations.size()) +
                              " registered installation" + (f.installations.size() == 1 ? "" : "s");
    std::vector<size_t> all(f.copies.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = i;
    std::string each;
    for (const Installation& installation : f.installations) {
        const std::vector<size_t> loaded = Loaded(f, installation);
        // Installations that load nothing are listed too, as "none".
        each += "; " + HostName(installation) + " loads " + (loaded.empty() ? "none" : DescribeAll(f, loaded));
    }
    return Passed(DescribeAll(f, all) + " in " + where + each + ".");
}

}  // namespace check
