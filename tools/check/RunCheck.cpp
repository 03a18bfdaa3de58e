/*
 * Runs the check as five steps in a fixed order, each a closure that gathers facts and judges
 * them. The steps share strings: exchangeFolder goes to steps 1 and 4, profile goes from step 2 to
 * step 3, and value and folder go from step 3 to step 4, so the list's order must be kept.
 * WalkSteps runs the list, and its text goes to stdout with its exit code returned.
 */
#include "RunCheck.h"

#include <cstdio>

#include "AsciiForm.h"
#include "ConsoleText.h"
#include "InstalledCopies.h"
#include "ProfileFolderStep.h"
#include "StepReport.h"
#include "SystemFacts.h"
#include "exchange/AppLocation.h"
#include "exchange/SystemText.h"

namespace check {

namespace {

StepResult ProfileStep(std::string& profile) {
    const SystemFolder system = QueryProfileFolder();
    ProfileFacts facts;
    // A folder too long for the plug-in's buffer counts as none, as for the module.
    facts.given = system.Usable() || (system.given && system.spelled.spelling == FolderSpelling::kNoShortName);
    facts.spelling = system.spelled.spelling;
    facts.givenFolder = AsciiForm(system.unicode);
    // GetProfileFolder puts the folder as the plug-in uses it into profile, which the settings
    // step then reads.
    GetProfileFolder(profile);
    facts.usedFolder = Shown(profile);
    return JudgeProfileFolder(facts);
}

}  // namespace

int RunCheck(const Options& options) {
    // What one step finds and a later one needs.
    std::string exchangeFolder;
    std::string profile;
    std::string value;
    std::string folder;
    const std::vector<Step> steps = {
        {StepId::kTemporaryFolder,
         [&] {
             return JudgeTemporaryFolder(GatherTemporaryFolder(exchangeFolder, options.document, options.image.bits),
                                         options.image);
         }},
        {StepId::kProfileFolder, [&] { return ProfileStep(profile); }},
        {StepId::kSettingsFile,
         [&] { return JudgeSettingsFile(GatherSettings(profile, value, folder), SystemLeadBytes(), Shown); }},
        {StepId::kApplication, [&] { return JudgeApplication(GatherApplication(value, folder, exchangeFolder)); }},
        {StepId::kCopies, [] { return JudgeCopies(GatherCopies()); }},
    };
    // WalkSteps stops at the first failed step, so a later closure never runs with strings that an
    // earlier step left unfilled.
    const WalkOutcome outcome = WalkSteps(steps, options.quiet);
    std::fputs(outcome.text.c_str(), stdout);
    return outcome.exitCode;
}

}  // namespace check
