// Runs a program as a child process and collects its exit status and output, so a
// test can check what a user of the simulator would see.
#pragma once

#include <string>
#include <vector>

namespace hostsim_test {

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Arguments are quoted for the Windows command line; standard input holds input;
// output comes back with line ends as "\n". Throws std::runtime_error when the
// program cannot be started; one that runs longer than a minute is ended, and err
// says so.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& input = "");

}  // namespace hostsim_test
