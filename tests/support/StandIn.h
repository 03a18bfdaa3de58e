// The companion stand-in from the tools: installing it under its real file name and
// reading the records it appends to "received.log" beside itself.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace test {

struct StandInRecord {
    unsigned long processId = 0;
    unsigned long threadId = 0;
    std::string commandLine;
    int argumentCount = -1;
    std::vector<std::string> arguments;
    std::string probe;  // "set" or "refused"; empty when no probe was asked for
    // What the stand-in found in the file; empty when a line is missing.
    std::string file;
    std::string kind;
    std::string size;
    std::string length;
    std::string preview;
    std::string verdict;
};

// Copies the built stand-in into the folder (created if missing) under the companion's file name.
void InstallStandIn(const std::string& folder);

// The complete records in the folder's log, in file order; a record still being
// written is left out, and a missing log holds none.
std::vector<StandInRecord> ReadStandInLog(const std::string& folder);

// Polls the folder's log until it holds at least count records or 30 s have passed;
// returns what it holds then.
std::vector<StandInRecord> WaitForStandInRecords(const std::string& folder, size_t count);

// Waits up to 30 s for the process to end; returns at once when it is gone.
void WaitUntilEnded(unsigned long processId);

// Waits up to 30 s for every stand-in of the folder to end, those that have not
// recorded yet included.
void WaitForStandInsToEnd(const std::string& folder);

// True while a process runs the folder's stand-in. A launch has happened exactly when
// the log holds its record or this holds: a stand-in records before it ends.
bool StandInRunning(const std::string& folder);

}  // namespace test
