#include "exchange/Launch.h"

#include <windows.h>

#include <string>

#include "common/EError.h"
#include "exchange/AppLocation.h"
#include "exchange/CompanionCommand.h"
#include "exchange/SystemText.h"

ResultCode LaunchCompanion(const char* filePath) {
    Require(filePath != nullptr);
    std::string folder;
    if (!GetApplicationFolder(folder)) return rc::kLaunchErr;
    std::string executable;
    std::string command;
    if (!MakeCompanionCommand(folder, filePath, SystemLeadBytes(), executable, command)) return rc::kLaunchErr;

    // The system may write into the command line it is given.
    char commandLine[kCommandLineSize] = {};
    command.copy(commandLine, sizeof commandLine - 1);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // The companion needs none of the host's handles; passing them on would keep
    // the host's files and pipes open as long as it runs.
    if (!CreateProcessA(executable.c_str(), commandLine, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                        nullptr, &startup, &process)) {
        return rc::kLaunchErr;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return rc::kNoErr;
}
