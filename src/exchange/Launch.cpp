#include "exchange/Launch.h"

#include <windows.h>

#include <string>

#include "common/EError.h"
#include "common/SharedNames.h"
#include "encode/FormatText.h"
#include "exchange/AbsolutePath.h"
#include "exchange/AppLocation.h"
#include "exchange/PathUtils.h"
#include "exchange/SystemText.h"

namespace {
constexpr size_t kCommandLineSize = 519;
}  // namespace

ResultCode LaunchCompanion(const char* filePath) {
    Require(filePath != nullptr);
    std::string folder;
    if (!GetApplicationFolder(folder)) return rc::kLaunchErr;
    // A relative folder would be looked up from the host's current folder, which
    // nobody chose; refuse it rather than start whatever lies there.
    const LeadBytes lead = SystemLeadBytes();
    if (!IsAbsolutePath(folder, lead)) return rc::kLaunchErr;

    const std::string executable = JoinPath(folder, names::kCompanionFile, lead);
    // Both paths are quoted so that each arrives as one argument despite spaces. A
    // cut command line would hand over a wrong path, so it is refused instead.
    char commandLine[kCommandLineSize] = {};
    if (!FormatText(commandLine, sizeof commandLine, "\"%s\" \"%s\"", executable.c_str(), filePath)) {
        return rc::kLaunchErr;
    }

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
