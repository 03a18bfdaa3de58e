// The check's steps, their lines and their order. The steps run in the order an
// export meets them: the exchange folder is made and the file written before the
// settings are read, so the first failing step is the stage where the export stops,
// and its line names the code that the host then shows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace check {

enum class StepId {
    kTemporaryFolder = 1,  // temporary and exchange folder, free space: -50, -23, -20
    kProfileFolder = 2,    // -30901
    kSettingsFile = 3,     // -30901
    kApplication = 4,      // -30901
    kCopies = 5,           // the export works either way
};

struct StepResult {
    bool passed = true;
    std::string found;     // what the step found, in words
    std::string advice;    // when it failed: what to do
    int16_t hostCode = 0;  // when steps 1-4 fail: the code the host shows
    bool showWhenQuiet = false;  // a passed step whose line --quiet prints too
};

StepResult Passed(const std::string& found);
StepResult Failed(int16_t hostCode, const std::string& found, const std::string& advice);

// "3 settings file: ok, ..." or "3 settings file: FAILED, ... Adobe Photoshop
// reports -30901. What to do: ...".
std::string StepLine(StepId id, const StepResult& result);

struct Step {
    StepId id;
    std::function<StepResult()> run;
};

struct WalkOutcome {
    std::string text;  // the lines to print, each ended by a line feed
    int exitCode = 0;
};

// Runs the steps in the given order up to the first that fails (ExitCodes.h). Once
// every step before the copies has passed, a line says that an export reaches the
// companion's start. quiet: only the failing step's line, and the lines of passed
// steps that ask for it (showWhenQuiet).
WalkOutcome WalkSteps(const std::vector<Step>& steps, bool quiet);

}  // namespace check
