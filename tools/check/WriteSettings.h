// --write-settings: the current user's settings file naming a folder of the
// companion application, for the setup program and administrators' logon scripts.
#pragma once

#include <string>

namespace check {

// Writes the settings file so that it names folder, unless it already does. An
// existing file with another value is first copied byte for byte to a backup beside
// it (replacing an older backup); the settings folder is created when missing.
// Without force, a folder that holds no companion is refused and nothing is
// written. With keepWorking, a file whose folder holds the companion is kept when
// folder holds none: a working set-up is never replaced by one that cannot start the
// companion. Prints what it did and returns the exit code (ExitCodes.h).
int WriteSettings(const std::string& folder, bool force, bool keepWorking = false);

}  // namespace check
