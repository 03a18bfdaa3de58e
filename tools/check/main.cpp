// Kelvane4-Check: tells a user, in words, whether an export through the plug-in
// reaches the start of the companion application and, if not, why; and writes the
// settings file and answers the setup program's questions. Exit codes: ExitCodes.h.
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

using namespace check;

int main() {
    const std::vector<Argument> arguments = ProgramArguments();
    std::vector<std::string> texts;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const bool isFolder = i > 0 && texts[i - 1] == "--write-settings";
        if (!arguments[i].spellable && isFolder) {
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
    switch (options.mode) {
        case Mode::kHelp: std::printf("%s", HelpText(names::kCheckFile).c_str()); return kExitLaunchReached;
        case Mode::kWriteSettings: return WriteSettings(options.folder, options.force, options.keepWorking);
        case Mode::kIsCopy: {
            const std::string version = CopyVersion(options.file);
            if (version.empty()) {
                std::printf("%s is no copy of the plug-in.\n", Shown(options.file).c_str());
                return kExitNotACopy;
            }
            std::printf("%s is a copy of the plug-in, About version %s.\n", Shown(options.file).c_str(),
                        version.c_str());
            return kExitIsCopy;
        }
        case Mode::kHostMachine: {
            const uint16_t machine = MachineOfFile(options.file);
            const std::string path = Shown(options.file);
            if (HostMachine(machine) == kMachineArm64) {
                std::printf("%s is an ARM64 program: it loads only ARM64 modules.\n", path.c_str());
                return kExitHostArm64;
            }
            if (machine == kMachineX64) {
                std::printf("%s is an x64 program: it loads only x64 modules.\n", path.c_str());
            } else if (machine == 0) {
                std::printf("%s cannot be read as a program; taken as x64, as every host generation has been.\n",
                            path.c_str());
            } else {
                std::printf("%s is %s; taken as x64, as every host generation has been.\n", path.c_str(),
                            MachineName(machine).c_str());
            }
            return kExitHostX64;
        }
        case Mode::kCheck: break;
    }
    return RunCheck(options);
}
