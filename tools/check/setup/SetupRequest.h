// What the setup program asks its planner: its command line and, once its pages have
// been shown, the choices made on them, which stand before the command line's
// options. The setup writes it as a file of "Name=value" lines (UTF-16), since a
// folder passes through no second command line unchanged.
#pragma once

#include <string>
#include <vector>

namespace check {

enum class SetupAction { kInstall, kUninstall };

struct SetupRequest {
    SetupAction action = SetupAction::kInstall;
    std::string line;                    // the setup's command line, whole
    std::vector<std::string> arguments;  // its words after the program's name
    bool pluginChosen = false;
    std::string pluginFolder;
    std::string generation;  // "PH6", "PH7"; empty when the pages did not choose
    bool applicationChosen = false;
    std::string applicationFolder;
    bool downgradeChosen = false;   // the user agreed to replace a newer version
    std::string uninstallerFolder;  // the folder the uninstaller runs for (its _?=)
    std::string payload;            // the folder the setup unpacked its files into
};

// text: the request file's lines (UTF-8, without the byte-order mark). Fills request
// but for arguments, which the caller splits from line. False, with error, for a line
// it does not know.
bool ParseSetupRequest(const std::string& text, SetupRequest& request, std::string& error);

}  // namespace check
