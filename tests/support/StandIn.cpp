#include "support/StandIn.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {

namespace {

std::string LogPath(const std::string& folder) {
    return folder + (folder.empty() || folder.back() == '\\' ? "" : "\\") + "received.log";
}

}  // namespace

void InstallStandIn(const std::string& folder) {
    std::filesystem::create_directories(folder);
    const std::string target = folder + (folder.back() == '\\' ? "" : "\\") + "Kelvane 4.exe";
    if (!CopyFileA(KELVANE_STANDIN_EXE, target.c_str(), FALSE)) {
        throw std::runtime_error("cannot install the stand-in at " + target);
    }
}

std::vector<StandInRecord> ReadStandInLog(const std::string& folder) {
    std::vector<StandInRecord> records;
    std::ifstream file(LogPath(folder), std::ios::binary);
    StandInRecord current;
    bool inRecord = false;
    std::string line;
    while (std::getline(file, line)) {
        const size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
        if (key == "run") {
            current = StandInRecord();
            inRecord = true;
        } else if (!inRecord) {
            continue;
        } else if (key == "end") {
            records.push_back(current);
            inRecord = false;
        } else if (key == "pid") {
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
    const ULONGLONG deadline = GetTickCount64() + 30000;
    std::vector<StandInRecord> records = ReadStandInLog(folder);
    while (records.size() < count && GetTickCount64() < deadline) {
        Sleep(20);
        records = ReadStandInLog(folder);
    }
    return records;
}

}  // namespace test
