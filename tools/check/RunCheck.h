// The check itself: every step of an export, in the order the plug-in takes them.
#pragma once

#include "CheckOptions.h"

namespace check {

// Prints the steps' lines and returns the exit code (ExitCodes.h).
int RunCheck(const Options& options);

}  // namespace check
