/*
 * Decides whether the uninstaller may go ahead and what it removes. Two stops are kept apart.
 * start covers a bad option, missing rights, or an uninstaller other than the registered one;
 * files covers a running host. stop is start when start is set, and files otherwise. Only when
 * start is clear does the plan list the plug-in modules, the leftovers and the texts shown to the
 * user.
 */
#include "setup/UninstallPlan.h"

#include "ExitCodes.h"
#include "common/SharedNames.h"
#include "setup/SetupOptions.h"
#include "setup/SetupPaths.h"

namespace check {

namespace {

const std::string kNothingRemoved = "Nothing was removed.";

// The folder of the program that a registry command names: "C:\...\Uninstall.exe".
std::string ProgramFolder(const std::string& command) {
    std::string program = command;
    if (!program.empty() && program[0] == '"') {
        const size_t close = program.find('"', 1);
        program = program.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    return ParentFolder(program);
}

}  // namespace

UninstallPlan PlanUninstall(const SetupRequest& request, const SetupFacts& facts, const SetupMachine& machine) {
    UninstallPlan plan;
    const UninstallOptions options = ParseUninstallOptions(request.arguments);
    plan.silent = options.silent;
    const RecordedInstall& recorded = facts.recorded;
    const std::string registered = ProgramFolder(recorded.uninstallString);
    // The first failing check sets start; the later ones are not weighed.
    if (!options.error.empty()) {
        plan.start = PlanStop{kSetupBadOption, options.error + " " + kNothingRemoved};
    } else if (!facts.administrator) {
        plan.start = PlanStop{kSetupNotAdministrator,
                              "Run this with administrator rights: it removes files below Program Files. " +
                                  kNothingRemoved};
    } else if (!recorded.registered || registered.empty()) {
        plan.start = PlanStop{kSetupNotRegistered, std::string("No installation of the ") + names::kSetupProduct +
                                                       " is registered on this computer. " + kNothingRemoved};
    } else if (!SamePath(registered, request.uninstallerFolder)) {
        plan.start = PlanStop{kSetupNotRegistered,
                              "This uninstaller, in " + CleanFolder(request.uninstallerFolder) +
                                  ", is not the one registered for the installation, which is in " + registered +
                                  ". Remove the plug-in from Settings > Apps, or run " +
                                  InFolder(registered, names::kUninstaller) + ". " + kNothingRemoved};
    }
    // Checked whatever start holds, but it decides the exit code only when start is clear.
    if (facts.hostRunning) {
        plan.files = PlanStop{kSetupHostRunning, std::string(names::kHostName) + " is running (\"" +
                                                     names::kHostProcess + "\"): save your work and quit it, then "
                                                                           "try again. " +
                                                     kNothingRemoved};
    }
    plan.stop = plan.start.exitCode != 0 ? plan.start : plan.files;
    // Nothing below is planned when start stops the plan.
    if (plan.start.exitCode != 0) return plan;

    plan.toolsFolder = CleanFolder(registered);
    plan.pluginFolder = CleanFolder(recorded.pluginFolder);
    plan.folderMade = recorded.pluginFolderMade;
    if (!recorded.pluginModule.empty()) {
        plan.moduleFolder = ParentFolder(recorded.pluginModule);
        // An empty file of the module's name is removed as a copy; a foreign one stays, with a
        // note; a missing one or a folder adds nothing.
        switch (machine.ModuleAt(recorded.pluginModule).kind) {
            case ModuleKind::kCopy:
            case ModuleKind::kEmpty: plan.modules.push_back(CleanFolder(recorded.pluginModule)); break;
            case ModuleKind::kForeign:
                plan.details.push_back("Left " + recorded.pluginModule +
                                       ": it is not this plug-in, but a file of another maker of its name.");
                break;
            case ModuleKind::kMissing:
            case ModuleKind::kFolder: break;
        }
    } else if (!recorded.installLocation.empty()) {
        // An entry from before the module was recorded: the copies in the folder of our own.
        plan.moduleFolder = CleanFolder(recorded.installLocation);
        // Only files whose about text yields a version are listed; empty and foreign files in the
        // folder stay.
        for (const std::string& file : machine.ModuleFilesIn(plan.moduleFolder)) {
            if (machine.ModuleAt(file).kind == ModuleKind::kCopy) plan.modules.push_back(file);
        }
    }
    plan.leftovers = Leftovers(plan.moduleFolder, plan.toolsFolder, machine);
    std::string module;
    // Modules A and B give "the plug-in A, B, and "; no modules give "", so the sentence starts
    // with the check file.
    for (const std::string& file : plan.modules) module += (module.empty() ? "the plug-in " : ", ") + file;
    if (!module.empty()) module += ", and ";
    plan.confirmation = "This removes " + module + names::kCheckFile + ", " + names::kGuideFile +
                        " and the uninstaller from " + plan.toolsFolder + ". Every user's settings file " +
                        names::kSettingsFile + " stays.";
    plan.details.push_back(std::string("Every user's ") + names::kSettingsFile + " (and its .bak) and exported files stay.");
    return plan;
}

}  // namespace check
