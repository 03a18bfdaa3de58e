/*
 * Builds step results and their report lines, and walks the steps in list order. Each step's line
 * is added to the text unless quiet mode hides a passed step. The first failure stops the walk
 * with that step's exit code, and a walk with no failure ends with kExitLaunchReached.
 */
#include "StepReport.h"

#include "ExitCodes.h"
#include "common/SharedNames.h"

namespace check {

namespace {

const char* Title(StepId id) {
    switch (id) {
        case StepId::kTemporaryFolder: return "temporary folder";
        case StepId::kProfileFolder: return "profile folder";
        case StepId::kSettingsFile: return "settings file";
        case StepId::kApplication: return "application";
        case StepId::kCopies: return "plug-in copies";
    }
    // Reached only for an id outside the five listed.
    return "";
}

int ExitCodeFor(StepId id) {
    switch (id) {
        case StepId::kTemporaryFolder: return kExitTemporaryFolder;
        case StepId::kProfileFolder: return kExitProfileFolder;
        case StepId::kSettingsFile: return kExitSettingsFile;
        case StepId::kApplication: return kExitApplication;
        case StepId::kCopies: return kExitCopiesNeedCare;
    }
    // An unknown id gives the usage exit code.
    return kExitUsage;
}

}  // namespace

// Only found is set; passed and hostCode keep StepResult's defaults.
StepResult Passed(const std::string& found) {
    StepResult result;
    result.found = found;
    return result;
}

StepResult Failed(int16_t hostCode, const std::string& found, const std::string& advice) {
    StepResult result;
    result.passed = false;
    result.found = found;
    result.advice = advice;
    result.hostCode = hostCode;
    return result;
}

std::string StepLine(StepId id, const StepResult& result) {
    std::string line = std::to_string(static_cast<int>(id)) + " " + Title(id) + ": ";
    if (result.passed) return line + "ok, " + result.found;
    // A failed copies step is worded PROBLEM rather than FAILED, and ExitCodeFor gives it its own
    // exit code.
    line += (id == StepId::kCopies ? "PROBLEM, " : "FAILED, ") + result.found;
    // A hostCode of 0 means none, so Failed with code 0 adds no host sentence.
    if (result.hostCode != 0) line += " Adobe Photoshop reports " + std::to_string(result.hostCode) + ".";
    return line + " What to do: " + result.advice;
}

WalkOutcome WalkSteps(const std::vector<Step>& steps, bool quiet) {
    WalkOutcome outcome;
    for (const Step& step : steps) {
        // This note is written just before the copies step runs, and only when not quiet.
        if (step.id == StepId::kCopies && !quiet) {
            outcome.text += std::string("An export reaches the start of ") + names::kCompanionFile + ".\n";
        }
        const StepResult result = step.run();
        // showWhenQuiet lets a passed step still print its line in quiet mode.
        if (!quiet || !result.passed || result.showWhenQuiet) outcome.text += StepLine(step.id, result) + "\n";
        if (!result.passed) {
            outcome.exitCode = ExitCodeFor(step.id);
            return outcome;
        }
    }
    outcome.exitCode = kExitLaunchReached;
    return outcome;
}

}  // namespace check
