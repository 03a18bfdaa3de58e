// What the uninstaller removes: exactly what the setup put there and recorded. The
// module the uninstall entry names, when it is a copy of the plug-in (a file of
// another maker of that name stays), its folder and the levels of the plug-in folder
// that the setup made, when left empty; the tools and the uninstaller; the entry, the
// first-logon step and the user's mark of it. Every user's settings file and exchange
// folder stay. An uninstaller other than the registered one removes nothing.
#pragma once

#include <string>
#include <vector>

#include "setup/InstallPlan.h"

namespace check {

struct UninstallPlan {
    bool silent = false;
    PlanStop start;  // the options, the rights, the registered uninstaller
    PlanStop files;  // the host runs
    PlanStop stop;   // the first of them

    std::vector<std::string> modules;  // the module, or with an entry that names none, the copies in its folder
    std::string moduleFolder;          // removed when left empty
    std::string pluginFolder;  // and the levels up to folderMade, when left empty
    std::string folderMade;
    std::string toolsFolder;
    std::vector<std::string> leftovers;  // files an ended setup left beside their names
    std::string confirmation;            // what the confirmation page says goes
    std::vector<std::string> details;    // lines the details begin with
};

UninstallPlan PlanUninstall(const SetupRequest& request, const SetupFacts& facts, const SetupMachine& machine);

}  // namespace check
