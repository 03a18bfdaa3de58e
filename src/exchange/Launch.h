// Starts the companion application on an exported file and returns at once; the
// plug-in keeps nothing of the new process.
#pragma once

#include "common/ResultCode.h"

// 0 when the process was created; -30901 when the settings give no absolute
// application folder, the command line does not fit, or the system refuses.
ResultCode LaunchCompanion(const char* filePath);
