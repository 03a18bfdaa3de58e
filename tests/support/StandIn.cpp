#include "support/StandIn.h"

#include <windows.h>
#include <tlhelp32.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "common/SharedNames.h"
#include "exchange/PathUtils.h"
#include "exchange/SystemText.h"
#include "support/AnsiText.h"

namespace test {

namespace {

// One limit shared by every wait here. WaitUntilEnded applies it per process, so a wait over
// several processes can take longer than 30 s.
constexpr DWORD kPatience = 30000;  // ms a stand-in may take to start, record and end

// By character: a folder whose name ends in a double-byte character with a
// backslash for its second byte still needs a separator.
std::string InFolder(const std::string& folder, const std::string& name) {
    return JoinPath(folder, name, SystemLeadBytes());
}

std::string LogPath(const std::string& folder) { return InFolder(folder, "received.log"); }

// The full path of the process's executable, or nothing when it cannot be asked.
std::string ImagePath(DWORD processId) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) return std::string();
    char path[MAX_PATH] = {};
    // In and out: on entry it is the buffer size, and on success it is the count of characters
    // written, without the terminator. A longer path fails the call, and the function then returns
    // an empty string.
    DWORD length = MAX_PATH;
    const BOOL known = QueryFullProcessImageNameA(process, 0, path, &length);
    CloseHandle(process);
    return known ? std::string(path, length) : std::string();
}

}  // namespace

void InstallStandIn(const std::string& folder) {
    std::filesystem::create_directories(WideFromAnsi(folder));
    const std::string target = InFolder(folder, names::kCompanionFile);
    if (!CopyFileA(KELVANE_STANDIN_EXE, target.c_str(), FALSE)) {
        throw std::runtime_error("cannot install the stand-in at " + target);
    }
}

std::vector<StandInRecord> ReadStandInLog(const std::string& folder) {
    std::vector<StandInRecord> records;
    // A missing log leaves the stream unopened, so the first getline fails and the result is
    // empty.
    std::ifstream file(LogPath(folder), std::ios::binary);
    StandInRecord current;
    bool inRecord = false;
    std::string line;
    while (std::getline(file, line)) {
        // A line with no space becomes a key with an empty value; "end" and "run" are read this
        // way.
        const size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
        // A second "run" before an "end" drops the unfinished record. A record that is still open
        // at end of file is never pushed.
        if (key == "run") {
            current = StandInRecord();
            inRecord = true;
        } else if (!inRecord) {
            continue;
        } else if (key == "end") {
            records.push_back(current);
            inRecord = false;
        } else if (key == "pid") {
            // stoul and stoi throw on a value that does not start with a number, and the exception
            // leaves the read.
            current.processId = std::stoul(value);
        } else if (key == "tid") {
            current.threadId = std::stoul(value);
        } else if (key == "commandline") {
            current.commandLine = value;
        } else if (key == "argc") {
            current.argumentCount = std::stoi(value);
        } else if (key == "arg") {
            current.arguments.push_back(value);
        } else if (key == "probe") {
            current.probe = value;
        } else if (key == "file") {
            current.file = value;
        } else if (key == "kind") {
            current.kind = value;
        } else if (key == "size") {
            current.size = value;
        } else if (key == "length") {
            current.length = value;
        } else if (key == "preview") {
            current.preview = value;
        } else if (key == "verdict") {
            current.verdict = value;
        }
    }
    return records;
}

std::vector<StandInRecord> WaitForStandInRecords(const std::string& folder, size_t count) {
    const ULONGLONG deadline = GetTickCount64() + kPatience;
    // Reads once before sleeping, so a count that is already reached, or a count of 0, returns at
    // once.
    std::vector<StandInRecord> records = ReadStandInLog(folder);
    while (records.size() < count && GetTickCount64() < deadline) {
        Sleep(20);
        records = ReadStandInLog(folder);
    }
    return records;
}

void WaitUntilEnded(unsigned long processId) {
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
    // An id that can no longer be opened, such as one whose process has ended, is treated as
    // ended.
    if (process == nullptr) return;
    WaitForSingleObject(process, kPatience);
    CloseHandle(process);
}

void WaitForStandInsToEnd(const std::string& folder) {
    const ULONGLONG deadline = GetTickCount64() + kPatience;
    while (StandInRunning(folder) && GetTickCount64() < deadline) Sleep(20);
    for (const StandInRecord& record : ReadStandInLog(folder)) WaitUntilEnded(record.processId);
}

bool StandInRunning(const std::string& folder) {
    const std::string executable = InFolder(folder, names::kCompanionFile);
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot list the processes");
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    bool running = false;
    // Stops at the first match. Processes that cannot be opened give an empty image path, which
    // never matches the installed path.
    for (BOOL more = Process32First(snapshot, &entry); more && !running; more = Process32Next(snapshot, &entry)) {
        running = lstrcmpiA(ImagePath(entry.th32ProcessID).c_str(), executable.c_str()) == 0;
    }
    CloseHandle(snapshot);
    return running;
}

}  // namespace test
