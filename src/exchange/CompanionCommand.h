// What the launch hands to the system: the companion's path in the application
// folder and the command line that names the exported file. Pure text, so that the
// check program judges a folder by the launch's own rules.
#pragma once

#include <cstddef>
#include <string>

#include "exchange/LeadBytes.h"

// The command line's buffer, terminator included.
constexpr size_t kCommandLineSize = 519;

// The longest path by which the system starts a program through its narrow
// functions: a buffer of 260 characters with its terminator.
constexpr size_t kMaxProgramPathLength = 259;

// The companion in folder, and "<companion>" "<file>" (each quoted, so that each
// arrives as one argument despite spaces) in commandLine. False when the folder is
// not absolute, which would leave the choice of program to the host's current folder,
// or when the command line does not fit, which would hand over a cut path.
bool MakeCompanionCommand(const std::string& folder, const std::string& filePath, const LeadBytes& lead,
                          std::string& executable, std::string& commandLine);
