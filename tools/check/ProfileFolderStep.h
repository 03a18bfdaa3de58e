// Step 2: the user's profile folder, below which the settings file lies.
#pragma once

#include <string>

#include "StepReport.h"
#include "exchange/FolderSpelling.h"

namespace check {

struct ProfileFacts {
    bool given = false;        // the system gives a profile folder
    FolderSpelling spelling = FolderSpelling::kAsGiven;
    std::string givenFolder;   // as the system gives it, shown form
    std::string usedFolder;    // as the plug-in uses it, shown form
};

StepResult JudgeProfileFolder(const ProfileFacts& facts);

}  // namespace check
