// Everything the setup program does, decided before it changes anything: the module
// and where it goes, the earlier copies it removes, the files it writes, the
// application's folder and the settings command, and every reason to stop, each with
// its exit code (ExitCodes.h). The setup's script only carries the plan out.
//
// The pages ask at four points, each of which may stop: at the start (the options,
// the rights, a newer version installed), on leaving the plug-in folder page (the
// folder, and a file of another maker where the module goes), on leaving the
// application folder page, and just before the files change (the host runs). A
// silent setup stops at the first of them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "setup/HostFolders.h"
#include "setup/SetupFacts.h"
#include "setup/SetupRequest.h"

namespace check {

struct PlanStop {
    int exitCode = 0;     // 0: go on
    std::string message;  // why, in words, when it stops
};

// What --write-settings will do for the user who runs the setup.
enum class SettingsOutcome { kWrite, kAlreadyNamed, kKeepWorking };

struct InstallPlan {
    bool silent = false;
    PlanStop start;
    std::string downgradeQuestion;  // the pages ask it at the start; "" when none
    PlanStop pluginFolderPage;
    PlanStop applicationFolderPage;
    std::string noCompanionQuestion;  // the application folder page asks it; "" when none
    PlanStop files;
    PlanStop stop;  // where a silent setup stops: the first of the above

    std::string version;           // this setup's
    std::string installedVersion;  // the recorded install's; "" when none
    bool downgrade = false;

    // The module: the generation's, for the host's machine.
    std::string generation;
    std::string module;       // its file name
    std::string laterModule;  // the later generation's file name for this computer
    bool hostArm64 = false;
    std::string hostProgram;  // the registered host program that decided; "" when the system did
    std::string pluginFolder;
    std::string moduleFolder;
    std::string moduleFile;
    bool replacesModule = false;    // a copy (or an empty file) of that name is there now
    std::string makesFolder;        // the highest level of the module's folder made now; "" when none
    std::string folderMade;         // what the uninstall entry records as made
    std::string earlierFolder;      // the recorded install's plug-in folder, when the module moves
    std::string earlierFolderMade;  // and the levels of it that setup made
    std::string sharedFolder;       // the plug-in folder page's first choice
    HostChoices hosts;              // and the installations it offers

    std::vector<std::string> copies;     // earlier copies, kept and then removed
    std::vector<std::string> leftovers;  // files an ended setup left beside their names
    std::string toolsFolder;
    std::vector<std::string> tools;  // the files the setup holds that are written there

    // The application's folder and the user's settings file.
    std::string applicationFolder;
    std::string applicationSource;
    bool applicationHoldsCompanion = false;
    SettingsOutcome settings = SettingsOutcome::kWrite;
    std::string settingsFile;
    std::string settingsCommand;
    std::string firstLogonVersion;

    std::vector<std::string> details;  // lines the install's details begin with
};

InstallPlan PlanInstall(const SetupRequest& request, const SetupFacts& facts, const SetupMachine& machine);

// What an ended setup left beside the names it writes (names::kNewSuffix), in the
// module's folder and the tools' folder.
std::vector<std::string> Leftovers(const std::string& moduleFolder, const std::string& toolsFolder,
                                   const SetupMachine& machine);

// The installed module's file name for a generation and machine.
std::string ModuleFileName(const std::string& generation, bool arm64);

// The folder as one quoted argument of a command line: a trailing backslash doubled,
// so that it does not escape the closing quotation mark ("C:\\" reads as C:\).
std::string QuotedArgument(const std::string& folder);

}  // namespace check
