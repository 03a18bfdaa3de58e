// Finds the plug-in's copies where the host's installations load them: the host's
// shared plug-in folder below the common program files, and for each installation
// registered below the host's key (64-bit view) the plug-in folder of its
// ApplicationPath and its PluginPath, each a value of the installation's key or the
// default value of a subkey of that name. A module counts as a copy when its About
// text is ours; files are only read.
#pragma once

#include "CopiesStep.h"

namespace check {

CopiesFacts GatherCopies();

// The About version of the module at path when it is a copy of the plug-in, whatever
// its file name; empty when it is not, or cannot be read.
std::string CopyVersion(const std::string& path);

// The machine in the file header of the program or module at path; 0 when it has none
// or cannot be read.
uint16_t MachineOfFile(const std::string& path);

}  // namespace check
