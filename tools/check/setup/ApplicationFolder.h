// The companion's folder, which the settings file will name: the folder a user gives
// (/APPDIR= or the page) judged by the plug-in's own rules, or else the first of
//   the folder the user's settings file names, when it holds the companion: the setup
//     never turns a working set-up into a broken one;
//   the companion's App Paths entry of the user (a per-user installation), then the
//     computer's: its program's folder, else its Path value;
//   its usual folder below Program Files.
// Of the registered ones, the first whose folder holds the companion wins; without
// such a folder, the first that the plug-in can use.
#pragma once

#include <string>

#include "setup/SetupFacts.h"

namespace check {

// A folder as the plug-in will take it from the settings file.
struct FolderUse {
    bool usable = false;
    std::string folder;   // without quotation marks, the companion's name or a trailing backslash
    std::string ansi;     // as the plug-in uses it: in the code page, with a trailing backslash
    std::string problem;  // why it is not usable: what the folder "is" or "has", in words
};

// value: a folder, or the companion's own path, in one pair of quotation marks or none.
FolderUse UseApplicationFolder(const std::string& value, const TextRules& rules);

// True when the companion is a file in folder: what --write-settings and the setup
// take for a folder that holds the application.
bool HoldsCompanion(const std::string& folder, const SetupMachine& machine);

struct ApplicationChoice {
    FolderUse use;
    std::string source;  // where it comes from, in words
    bool holdsCompanion = false;
};

ApplicationChoice DefaultApplicationFolder(const SetupFacts& facts, const SetupMachine& machine);

}  // namespace check
