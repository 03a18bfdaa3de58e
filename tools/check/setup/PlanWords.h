// A plan in plain words, as --setup-plan prints it: an administrator's dry run of the
// setup or the uninstaller on this computer, in the check's ASCII form.
#pragma once

#include <string>

#include "setup/InstallPlan.h"
#include "setup/UninstallPlan.h"

namespace check {

// command: the options as given, for the first line.
std::string InstallPlanWords(const InstallPlan& plan, const std::string& command);
std::string UninstallPlanWords(const UninstallPlan& plan, const std::string& command);

}  // namespace check
