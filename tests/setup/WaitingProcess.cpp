// A process that only runs: the setup's tests copy it under the host's file name to
// see the setup find the host running, or let it hold the named lock of a setup that
// runs. It says it has started by creating "<stop file>.running", then waits until
// the stop file exists, at most 5 minutes.
//
//   kelvane4_waiting_process STOP-FILE [LOCK-NAME]
#include <windows.h>

#include <string>

namespace {

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) return 2;
    const std::string stop = argv[1];
    // The lock goes with the process.
    if (argc == 3 && (CreateMutexA(nullptr, TRUE, argv[2]) == nullptr || GetLastError() == ERROR_ALREADY_EXISTS)) {
        return 3;
    }
    const HANDLE running = CreateFileA((stop + ".running").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (running == INVALID_HANDLE_VALUE) return 1;
    CloseHandle(running);
    for (int tenths = 0; tenths < 3000 && !Exists(stop); ++tenths) Sleep(100);
    return 0;
}
