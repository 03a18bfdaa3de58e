/*
 * Turns the profile facts into step 2's verdict: no folder given, or a name the code page cannot
 * spell with no short name, fails with the launch error; otherwise the step passes.
 */
#include "ProfileFolderStep.h"

#include "FolderSpellingWords.h"
#include "common/ResultCode.h"

namespace check {

StepResult JudgeProfileFolder(const ProfileFacts& f) {
    if (!f.given) {
        return Failed(rc::kLaunchErr, "the system gives no profile folder for this user.",
                      "log on as that user once, so that Windows makes the profile folder, then try again.");
    }
    if (f.spelling == FolderSpelling::kNoShortName) {
        return Failed(rc::kLaunchErr, NoShortNameWords(f.givenFolder) + ", nor the settings file below it.",
                      "as an administrator, give the folder a short name (fsutil file setshortname), or set "
                      "\"Language for non-Unicode programs\" to a language that spells the name.");
    }
    const std::string note = ShortNameNote(f.spelling, f.givenFolder);
    // The note is added in parentheses only when ShortNameNote gives one; otherwise the line is
    // just the folder and a full stop.
    return Passed(f.usedFolder + (note.empty() ? "" : " (" + note + ")") + ".");
}

}  // namespace check
