// The console side of the simulator: whether output goes to a console window, and
// Ctrl+C, which the host turns into a "stop" from its abort callback.
#pragma once

namespace hostsim {

// True when standard output is a console (under Wine: a terminal), not a file or pipe.
bool StdoutIsConsole();

// From now on the first Ctrl+C or Ctrl+Break sets the cancel flag instead of ending
// the process; a second one ends it.
void InstallCancelHandler();
bool CancelRequested();

}  // namespace hostsim
