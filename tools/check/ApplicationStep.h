// Step 4: the value of the settings file as the launch uses it: the folder, the
// companion in it and the command line, each by the launch's own rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "StepReport.h"

namespace check {

enum class PathState { kMissing, kFolder, kFile };

struct ApplicationFacts {
    std::string value;              // as written in the file, shown form
    bool valueHasVariable = false;  // holds a %NAME% pair
    bool folderQuoted = false;      // a quotation mark is left in the folder
    std::string folder;             // as the launch uses it, shown form
    bool folderEmpty = false;
    bool absolute = false;  // the launch's own rule
    PathState folderState = PathState::kMissing;
    bool companionFound = false;   // the companion is a file in that folder
    bool companionIsProgram = true;  // that file has the header of a 64-bit or 32-bit program
    uint64_t companionSize = 0;
    std::string executable;        // shown form
    size_t executableLength = 0;   // of the companion's path, as the launch passes it
    size_t longestFilePath = 0;    // the longest exported file path the command line takes
    size_t exportedPathLimit = 0;  // the longest path an export can have
    size_t shortestFilePath = 0;   // the shortest exported path in this exchange folder
};

// True when the text holds a %NAME% pair, as Windows writes a variable.
bool HoldsVariable(const std::string& text);

StepResult JudgeApplication(const ApplicationFacts& facts);

}  // namespace check
