// The simulator's command line: what to load, which image to present and how, and
// the host's own settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ImagePresentation.h"

namespace hostsim {

struct Options {
    bool help = false;
    bool about = false;
    std::string module;
    std::string image;  // empty: a generated test chart
    bool nameGiven = false;
    std::string documentName;
    Presentation presentation;  // for charts: depth 0 means 16, colour FromImage means RGB
    bool synthetic = false;
    int32_t chartColumns;
    int32_t chartRows;
    bool rowsOnTheFly = false;
    int32_t maxData;
    bool offerHandleProcs = true;
    std::string tempFolder;
    bool reportMemory = false;
    bool deletePrevious = false;  // delete what earlier exports left, untimed, before each Start
    bool repeatOnInput = false;   // export again for every line read from standard input
    std::string summary;          // the file for the runs' machine-readable records; empty: none

    Options();
};

struct ParsedCommandLine {
    Options options;
    std::string error;  // empty when the command line is usable
};

// The arguments after the program name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

const char* HelpText();

}  // namespace hostsim
