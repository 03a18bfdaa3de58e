// The check program's commands for the setup: an administrator's dry run in words,
// and the plan file that the setup program and its uninstaller carry out.
#pragma once

#include <string>
#include <vector>

namespace check {

// --setup-plan SETUP-OPTIONS... and --uninstall-plan UNINSTALL-OPTIONS...: the plan on
// this computer in words; exits with the code the setup or uninstaller would end with
// before changing anything (0 when it would go ahead). arguments: the options, as
// Windows split them; line: the check program's command line whole.
int PrintSetupPlan(const std::vector<std::string>& arguments, const std::string& line);
int PrintUninstallPlan(const std::vector<std::string>& arguments, const std::string& line);

// --plan-for-setup REQUEST PLAN: reads the setup's request file and writes the plan
// file for it (both UTF-16 with a byte-order mark); exits as --setup-plan does, or
// with kExitUsage when the request cannot be read.
int PlanForSetup(const std::string& requestFile, const std::string& planFile);

}  // namespace check
