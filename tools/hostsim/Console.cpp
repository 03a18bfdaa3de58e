#include "Console.h"

#include <atomic>

#include <windows.h>

namespace hostsim {

namespace {

std::atomic<bool> gCancel{false};

// Runs on a thread of its own; the abort callback reads the flag on the host's thread.
// A second Ctrl+C goes to the default handler and ends the process, for a module
// that never asks whether to stop.
BOOL WINAPI OnConsoleControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    return gCancel.exchange(true) ? FALSE : TRUE;
}

}  // namespace

// GetConsoleMode rather than _isatty: the runtime also calls the NUL device a tty.
bool StdoutIsConsole() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

void InstallCancelHandler() { SetConsoleCtrlHandler(OnConsoleControl, TRUE); }

bool CancelRequested() { return gCancel; }

}  // namespace hostsim
