// What the setup's planner knows of the computer: the facts gathered once (the
// registry, the user's settings as the plug-in reads them, the rights and the
// processes), and the questions it asks of files as it goes (SetupMachine). The
// Windows edge answers both from the system (SystemMachine.h); the tests from tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/FolderSpelling.h"
#include "exchange/LeadBytes.h"

namespace check {

enum class PathKind { kMissing, kFolder, kFile };

// A file where a module may stand, judged as --is-copy judges one: by its About text.
enum class ModuleKind { kMissing, kFolder, kEmpty, kForeign, kCopy };

struct ModuleFile {
    ModuleKind kind = ModuleKind::kMissing;
    std::string version;   // a copy's About version, for example "v1.71"
    uint16_t machine = 0;  // from its file header; 0 when it has none
};

class SetupMachine {
public:
    virtual ~SetupMachine() = default;
    virtual PathKind KindOf(const std::string& path) const = 0;
    virtual ModuleFile ModuleAt(const std::string& path) const = 0;
    // The module files (by their extension) in folder and its subfolders, as deep as
    // the check's own search goes.
    virtual std::vector<std::string> ModuleFilesIn(const std::string& folder) const = 0;
    // The machine in a program's file header; 0 when it has none or cannot be read.
    virtual uint16_t MachineOf(const std::string& path) const = 0;
    virtual bool SameBytes(const std::string& a, const std::string& b) const = 0;
};

// An installation of the host as registered below its key; values "" when absent.
struct RegisteredHost {
    std::string key;
    std::string applicationPath;
    std::string pluginPath;
};

// A program's App Paths entry: its default value (the program) and its Path value (its
// folder), REG_EXPAND_SZ expanded; "" when absent.
struct AppPathsEntry {
    std::string program;
    std::string folder;
};

// The install that the uninstall entry records; values "" when absent.
struct RecordedInstall {
    bool registered = false;
    std::string displayVersion;
    std::string pluginModule;
    std::string pluginFolder;
    std::string pluginFolderMade;
    std::string installLocation;  // the module's folder
    std::string uninstallString;
};

// The first-logon step (Active Setup) for every user, as registered for the computer.
struct FirstLogonStep {
    std::string version;
    std::string command;
};

// The running user's settings file as the plug-in reads it.
struct UserSettings {
    std::string path;        // the file
    bool exists = false;
    bool read = false;       // the plug-in takes a folder from it
    std::string ansiFolder;  // that folder, as the plug-in uses it (trailing backslash)
    std::string folder;      // the same in Unicode, without the trailing backslash
};

// How the system's ANSI code page spells a folder: the plug-in's own rules.
struct TextRules {
    LeadBytes lead;
    ToAnsiFunction toAnsi;
    ShortNameFunction shortName;
};

struct SetupFacts {
    bool administrator = true;
    bool hostRunning = false;
    bool nativeArm64 = false;  // the computer runs Windows on ARM
    std::string programFiles;  // the 64-bit folders
    std::string commonFiles;
    std::vector<RegisteredHost> hosts;
    AppPathsEntry hostProgram;       // the machine's App Paths entry of the host's program
    AppPathsEntry userCompanion;     // the companion's, of the user (HKCU)
    AppPathsEntry machineCompanion;  // and of the computer (HKLM)
    RecordedInstall recorded;
    FirstLogonStep firstLogon;
    UserSettings settings;
    std::string version;  // of the setup, for example "1.0.0"
    std::string payload;  // the folder of the files the setup holds; "" when not known
    TextRules text;
};

}  // namespace check
