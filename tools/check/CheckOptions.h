// The check program's command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace check {

enum class Mode { kCheck, kWriteSettings, kIsCopy, kHostMachine, kHelp };

struct ImageSize {
    bool given = false;
    uint32_t width = 0;
    uint32_t height = 0;
    int bits = 0;  // 8, 16 or 32 bits per channel
};

struct Options {
    Mode mode = Mode::kCheck;
    bool quiet = false;
    ImageSize image;
    std::string document;  // --document: the name of the document to export, as the host gives it
    std::string folder;  // for --write-settings
    std::string file;    // for --is-copy and --host-machine
    bool force = false;
    bool keepWorking = false;  // --keep-working, with --write-settings
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line is usable
};

// The arguments after the program's name.
ParsedOptions ParseOptions(const std::vector<std::string>& arguments);

// The usage, the steps and every exit code; program is the file name to show.
std::string HelpText(const char* program);

}  // namespace check
