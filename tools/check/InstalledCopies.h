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

}  // namespace check
