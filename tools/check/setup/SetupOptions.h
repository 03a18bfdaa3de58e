// The setup program's command line, and the uninstaller's, as their users type it:
//   /S                silent
//   /MODULE=PH6|PH7   the generation (an upgrade keeps the installed one)
//   /APPDIR=<folder>  the application's folder, quoted when it holds a blank
//   /DOWNGRADE        replace a newer installed version
//   /D=<folder>       the plug-in folder: last, without quotation marks, since NSIS
//                     takes it only so, as all the rest of the line
// and for the uninstaller /S and _?=<folder> (NSIS's own, last). Only the form is
// judged here; whether a folder can work is the planner's to say.
#pragma once

#include <string>
#include <vector>

namespace check {

struct SetupOptions {
    bool silent = false;
    std::string generation;  // "PH6" or "PH7"; empty when not given
    bool applicationGiven = false;
    std::string applicationFolder;
    bool pluginGiven = false;
    std::string pluginFolder;  // the rest of the line after " /D="
    bool downgrade = false;
    std::string error;  // what is wrong, naming the option; empty when understood
};

// arguments: the words after the program's name, as Windows splits a command line;
// line: the whole command line, from which NSIS takes /D=.
SetupOptions ParseSetupOptions(const std::vector<std::string>& arguments, const std::string& line);

struct UninstallOptions {
    bool silent = false;
    std::string error;
};

UninstallOptions ParseUninstallOptions(const std::vector<std::string>& arguments);

// What the setup takes, for a message that refuses an option.
std::string SetupUsage();

}  // namespace check
