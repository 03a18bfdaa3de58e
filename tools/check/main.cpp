// Kelvane4-Check: tells a user, in words, whether an export through the plug-in
// reaches the start of the companion application and, if not, why; writes the
// settings file; answers the setup program's questions and plans what it does.
// Exit codes: ExitCodes.h.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CheckOptions.h"
#include "ConsoleText.h"
#include "ExitCodes.h"
#include "InstalledCopies.h"
#include "RunCheck.h"
#include "WriteSettings.h"
#include "common/SharedNames.h"
#include "setup/SetupPlanCommand.h"
#include "setup/SystemMachine.h"
#include "setup/Utf.h"
#include "setup/WideText.h"

using namespace check;

namespace {

// The setup's commands take the setup's own options, in Unicode, and its command line
// whole, since NSIS takes /D= from the line rather than from a word of it.
bool IsSetupCommand(const std::vector<Argument>& arguments, int& exitCode) {
    if (arguments.empty()) return false;
    const std::string command = Utf8(arguments[0].unicode);
    std::vector<std::string> rest;
    for (size_t i = 1; i < arguments.size(); ++i) rest.push_back(Utf8(arguments[i].unicode));
    const std::string line = FromWide(GetCommandLineW());
    if (command == "--setup-plan") {
        exitCode = PrintSetupPlan(rest, line);
    } else if (command == "--uninstall-plan") {
        exitCode = PrintUninstallPlan(rest, line);
    } else if (command == "--plan-for-setup" && rest.size() == 2) {
        exitCode = PlanForSetup(rest[0], rest[1]);
    } else if (command == "--plan-for-setup") {
        std::printf("%s: --plan-for-setup takes the request file and the plan file\n", names::kCheckFile);
        exitCode = kExitUsage;
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main() {
    const std::vector<Argument> arguments = ProgramArguments();
    int setupExit = 0;
    if (IsSetupCommand(arguments, setupExit)) return setupExit;
    std::vector<std::string> texts;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string previous = i > 0 ? texts[i - 1] : std::string();
        if (previous == "--is-copy" || previous == "--host-machine") {
            // A file is read through the wide functions: any name will do.
            texts.push_back(Utf8(arguments[i].unicode));
            continue;
        }
        if (!arguments[i].spellable && previous == "--write-settings") {
            // As the plug-in reads such a folder from a Unicode settings file: by its short name.
            const FolderArgument folder = SpellFolderArgument(arguments[i].unicode);
            std::printf("%s\n", folder.note.c_str());
            if (!folder.usable) return kExitFolderUnusable;
            texts.push_back(folder.text);
            continue;
        }
        if (!arguments[i].spellable) {
            std::printf(
                "%s: argument %u has characters that the system's code page cannot spell; the plug-in "
                "reads only that code page.\n",
                names::kCheckFile, static_cast<unsigned>(i + 1));
            return kExitUsage;
        }
        texts.push_back(arguments[i].text);
    }
    const ParsedOptions parsed = ParseOptions(texts);
    if (!parsed.error.empty()) {
        std::printf("%s: %s\n\n%s", names::kCheckFile, parsed.error.c_str(), HelpText(names::kCheckFile).c_str());
        return kExitUsage;
    }
    const Options& options = parsed.options;
    const SystemMachine machine;
    switch (options.mode) {
        case Mode::kHelp: std::printf("%s", HelpText(names::kCheckFile).c_str()); return kExitLaunchReached;
        case Mode::kWriteSettings: return WriteSettings(options.folder, options.force, options.keepWorking);
        case Mode::kIsCopy: {
            const ModuleFile module = machine.ModuleAt(options.file);
            if (module.kind != ModuleKind::kCopy) {
                std::printf("%s is no copy of the plug-in.\n", ShownUtf8(options.file).c_str());
                return kExitNotACopy;
            }
            std::printf("%s is a copy of the plug-in, About version %s.\n", ShownUtf8(options.file).c_str(),
                        module.version.c_str());
            return kExitIsCopy;
        }
        case Mode::kHostMachine: {
            const uint16_t programMachine = machine.MachineOf(options.file);
            const std::string path = ShownUtf8(options.file);
            if (HostMachine(programMachine) == kMachineArm64) {
                std::printf("%s is an ARM64 program: it loads only ARM64 modules.\n", path.c_str());
                return kExitHostArm64;
            }
            if (programMachine == kMachineX64) {
                std::printf("%s is an x64 program: it loads only x64 modules.\n", path.c_str());
            } else if (programMachine == 0) {
                std::printf("%s cannot be read as a program; taken as x64, as every host generation has been.\n",
                            path.c_str());
            } else {
                std::printf("%s is %s; taken as x64, as every host generation has been.\n", path.c_str(),
                            MachineName(programMachine).c_str());
            }
            return kExitHostX64;
        }
        case Mode::kCheck: break;
    }
    return RunCheck(options);
}
