// Test stand-in for the companion application. It is NOT the companion application:
// it only carries its file name, "Kelvane 4.exe", so that the plug-in's launch can be
// tested. Each run appends one record to "received.log" beside the executable, in
// one write, so that runs side by side do not interleave:
//
//   run
//   pid <process id>
//   tid <id of the main thread>
//   commandline <GetCommandLineA, exactly>
//   argc <argument count>
//   arg <argument>            (one line per argument, argv[0] first)
//   probe set|refused         (only when KELVANE_STANDIN_PROBE_EVENT is set, see below)
//   end
//
// KELVANE_STANDIN_PROBE_EVENT, when set, holds the decimal value of an event handle
// in the parent; the stand-in tries to signal it, which works only when the handle
// was inherited.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string LogPath() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::string();
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of('\\') + 1) + "received.log";
}

std::string InheritedHandleProbe() {
    char value[32] = {};
    const DWORD length = GetEnvironmentVariableA("KELVANE_STANDIN_PROBE_EVENT", value, sizeof value);
    if (length == 0 || length >= sizeof value) return std::string();
    const HANDLE event = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(std::strtoull(value, nullptr, 10)));
    return SetEvent(event) ? "probe set\n" : "probe refused\n";
}

std::string MakeRecord(int argc, char** argv) {
    std::string record = "run\n";
    record += "pid " + std::to_string(GetCurrentProcessId()) + "\n";
    record += "tid " + std::to_string(GetCurrentThreadId()) + "\n";
    record += "commandline " + std::string(GetCommandLineA()) + "\n";
    record += "argc " + std::to_string(argc) + "\n";
    for (int i = 0; i < argc; ++i) record += "arg " + std::string(argv[i]) + "\n";
    record += InheritedHandleProbe();
    record += "end\n";
    return record;
}

bool AppendToLog(const std::string& path, const std::string& record) {
    const HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == record.size();
}

}  // namespace

int main(int argc, char** argv) {
    std::printf("Kelvane 4 companion stand-in for tests, not the real application\n");
    const std::string log = LogPath();
    if (log.empty() || !AppendToLog(log, MakeRecord(argc, argv))) {
        std::fprintf(stderr, "stand-in: cannot write received.log\n");
        return 1;
    }
    return 0;
}
