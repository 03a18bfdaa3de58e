// Stand-in for the companion application, for tests and the demo. It is NOT the
// companion application: it only carries the companion's file name, so that the
// plug-in's launch can be tried. It checks the file it is started on (header,
// size and length exactly as the plug-in writes them), writes a PNG preview
// "<file>.preview.png" beside a good file, prints what it found and appends one
// record to "received.log" beside the executable, in one write, so that runs side
// by side do not interleave:
//
//   run
//   pid <process id>
//   tid <id of the main thread>
//   commandline <GetCommandLineA, exactly>
//   argc <argument count>
//   arg <argument>            (one line per argument, argv[0] first)
//   probe set|refused         (only when KELVANE_STANDIN_PROBE_EVENT is set, see below)
//   note <that this is a stand-in>
//   file <the file checked: the first argument>
//   kind PPM|PFM              (only when the header is one of ours)
//   size <columns>x<rows>     (likewise)
//   length <bytes> bytes, header promises <bytes>: ok|mismatch   (likewise)
//   preview <path of the PNG> | preview none: <why>
//   verdict ok | verdict bad: <why>
//   end
//
// Readers skip lines they do not know. The exit status is 0 for a good file, 1 for a
// bad or missing one, 2 when the record could not be written.
//
// KELVANE_STANDIN_PROBE_EVENT, when set, holds the decimal value of an event handle
// in the parent; the stand-in tries to signal it, which works only when the handle
// was inherited.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FileVerdict.h"

namespace {

constexpr int kExitBadFile = 1;
constexpr int kExitNoRecord = 2;

// In UTF-16: the stand-in may lie in a folder that the ANSI code page cannot spell,
// started by its short name.
std::wstring LogPath() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::wstring();
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1) + L"received.log";
}

std::string InheritedHandleProbe() {
    char value[32] = {};
    const DWORD length = GetEnvironmentVariableA("KELVANE_STANDIN_PROBE_EVENT", value, sizeof value);
    if (length == 0 || length >= sizeof value) return std::string();
    const HANDLE event = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(std::strtoull(value, nullptr, 10)));
    return SetEvent(event) ? "probe set\n" : "probe refused\n";
}

std::string Invocation(int argc, char** argv) {
    std::string lines = "pid " + std::to_string(GetCurrentProcessId()) + "\n";
    lines += "tid " + std::to_string(GetCurrentThreadId()) + "\n";
    lines += "commandline " + std::string(GetCommandLineA()) + "\n";
    lines += "argc " + std::to_string(argc) + "\n";
    for (int i = 0; i < argc; ++i) lines += "arg " + std::string(argv[i]) + "\n";
    return lines;
}

// The lines from "note" to "verdict"; sets good when the file is one the plug-in could have written.
std::string Findings(int argc, char** argv, bool* good) {
    std::string lines = "note stand-in for tests and demos, not the real Kelvane 4 application\n";
    if (argc != 2) {
        *good = false;
        return lines + "preview none: no file\nverdict bad: started with " + std::to_string(argc - 1) +
               " arguments instead of one file\n";
    }
    const std::string path = argv[1];
    lines += "file " + path + "\n";
    const standin::FileVerdict found = standin::JudgeImageFile(path);
    if (found.headerRead) {
        const standin::ImageHeader& h = found.header;
        lines += std::string("kind ") + standin::KindName(h.kind) + "\n";
        lines += "size " + std::to_string(h.columns) + "x" + std::to_string(h.rows) + "\n";
        if (found.lengthKnown) {
            lines += "length " + std::to_string(found.length) + " bytes, header promises " +
                     std::to_string(found.expectedLength) + ": " +
                     (found.length == found.expectedLength ? "ok" : "mismatch") + "\n";
        }
    }
    lines += found.preview.empty() ? "preview none: " + found.noPreview + "\n" : "preview " + found.preview + "\n";
    lines += found.good ? "verdict ok\n" : "verdict bad: " + found.problem + "\n";
    *good = found.good;
    return lines;
}

bool AppendToLog(const std::wstring& path, const std::string& record) {
    const HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == record.size();
}

}  // namespace

int main(int argc, char** argv) {
    std::printf("Kelvane 4 companion stand-in for tests and demos, not the real application\n");
    bool good = false;
    const std::string findings = Findings(argc, argv, &good);
    std::printf("%s", findings.c_str());
    std::fflush(stdout);
    const std::wstring log = LogPath();
    if (log.empty() || !AppendToLog(log, "run\n" + Invocation(argc, argv) + InheritedHandleProbe() + findings + "end\n")) {
        std::fprintf(stderr, "stand-in: cannot write received.log\n");
        return kExitNoRecord;
    }
    return good ? 0 : kExitBadFile;
}
