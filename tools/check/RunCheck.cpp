#include "RunCheck.h"

#include <cstdio>

#include "ConsoleText.h"
#include "InstalledCopies.h"
#include "StepReport.h"
#include "SystemFacts.h"
#include "common/ResultCode.h"
#include "exchange/AppLocation.h"
#include "exchange/SystemText.h"

namespace check {

namespace {

StepResult ProfileStep(std::string& profile) {
    if (!GetProfileFolder(profile)) {
        return Failed(rc::kLaunchErr, "the system gives no profile folder for this user.",
                      "log on as that user once, so that Windows makes the profile folder, then try again.");
    }
    return Passed(Shown(profile) + ".");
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
         [&] { return JudgeTemporaryFolder(GatherTemporaryFolder(exchangeFolder), options.image); }},
        {StepId::kProfileFolder, [&] { return ProfileStep(profile); }},
        {StepId::kSettingsFile,
         [&] { return JudgeSettingsFile(GatherSettings(profile, value, folder), SystemLeadBytes(), Shown); }},
        {StepId::kApplication, [&] { return JudgeApplication(GatherApplication(value, folder, exchangeFolder)); }},
        {StepId::kCopies, [] { return JudgeCopies(GatherCopies()); }},
    };
    const WalkOutcome outcome = WalkSteps(steps, options.quiet);
    std::fputs(outcome.text.c_str(), stdout);
    return outcome.exitCode;
}

}  // namespace check
