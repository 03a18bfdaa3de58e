// A plan as the setup's script reads it: an INI file (ReadINIStr), one section for
// each point where the pages ask, and numbered lists (1=, 2=, ...) that end at the
// first number missing. The file is written in UTF-16 with its byte-order mark, which
// is how Windows' profile functions read Unicode text.
#pragma once

#include <string>

#include "setup/InstallPlan.h"
#include "setup/UninstallPlan.h"

namespace check {

// The file's text, in UTF-8; lines end with CR LF.
std::string InstallPlanFile(const InstallPlan& plan);
std::string UninstallPlanFile(const UninstallPlan& plan);

}  // namespace check
