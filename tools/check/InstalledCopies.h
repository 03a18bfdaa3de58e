// Finds the plug-in's copies where the host's installations load them (HostFolders.h)
// and what else stands there under a module's name, and the module that the setup
// recorded. A module counts as a copy when its About text is ours; files are only read.
#pragma once

#include "CopiesStep.h"

namespace check {

CopiesFacts GatherCopies();

}  // namespace check
