/*
 * Judges step 4 from facts gathered elsewhere. HoldsVariable detects a %NAME% pair for those
 * facts. JudgeApplication runs its checks in a fixed order and returns the first failure with its
 * cause and what to do. Otherwise it returns a pass that says how long an exported path the
 * command line allows.
 */
#include "ApplicationStep.h"

#include "ByteCount.h"
#include "common/ResultCode.h"
#include "common/SharedNames.h"
#include "exchange/CompanionCommand.h"

namespace check {

// For "a%b" the single sign has no partner, which gives false. For "%%X%" the first pair is empty,
// the search resumes at the second sign, and "%X%" gives true.
bool HoldsVariable(const std::string& text) {
    // "%%" names nothing, so the search goes on from its second sign: "%%NAME%%"
    // (as a batch file writes it) still holds NAME.
    for (size_t open = text.find('%'); open != std::string::npos;) {
        const size_t close = text.find('%', open + 1);
        if (close == std::string::npos) return false;
        if (close > open + 1) return true;
        open = close;
    }
    return false;
}

StepResult JudgeApplication(const ApplicationFacts& f) {
    // Every failure below reports this same code.
    const int16_t code = rc::kLaunchErr;
    const std::string key = names::kSettingsKey;
    const std::string companion = names::kCompanionFile;
    const std::string read = key + "=" + f.value;
    const std::string writeFolder = "write the full folder that holds " + companion +
                                    ", beginning with its drive letter, for example C:\\Program Files\\Kelvane 4";
    // Each check below assumes the earlier ones passed. An empty value is reported before the path
    // form, and the path form before anything on disk.
    if (f.folderEmpty) return Failed(code, key + " is empty.", writeFolder + ".");
    const std::string used = read + " is used as the folder " + f.folder;
    if (!f.absolute) {
        std::string why = " is not a full path (a drive letter and \\, or \\\\server\\share)";
        // When both hold, the quotation mark wins as the reason, because its assignment comes
        // later.
        if (f.valueHasVariable) why = " holds %VARIABLE%, which the plug-in does not expand, and so is no full path";
        if (f.folderQuoted) why = " holds a quotation mark, which makes it no full path";
        return Failed(code, used + ", which" + why + ".", writeFolder + ".");
    }
    // Length is checked before existence, so an overlong path is reported even when the folder is
    // missing.
    if (f.executableLength > kMaxProgramPathLength) {
        return Failed(code,
                      used + ", where " + companion + " has a path of " + std::to_string(f.executableLength) +
                          " characters: Windows starts no program by a path of more than " +
                          std::to_string(kMaxProgramPathLength) + ".",
                      "install the application in a folder with a shorter path.");
    }
    const std::string variable = f.valueHasVariable ? " (the plug-in does not expand %VARIABLE%)" : "";
    if (f.folderState == PathState::kMissing) {
        return Failed(code, used + ", which does not exist" + variable + ".",
                      writeFolder + ", or install the application there.");
    }
    if (f.folderState == PathState::kFile) {
        return Failed(code, used + ", which is a file, not a folder.", writeFolder + ".");
    }
    if (!f.companionFound) {
        return Failed(code, used + ", which holds no " + companion + variable + ".",
                      writeFolder + ", or install the application there.");
    }
    // A size of zero is reported as an empty file rather than as a file without a program header.
    if (!f.companionIsProgram) {
        const std::string what = f.companionSize == 0
                                     ? "an empty file"
                                     : "no program that Windows can start (" + ByteCount(f.companionSize) +
                                           " without the header of a 64-bit or 32-bit program)";
        return Failed(code, used + ", which holds " + companion + ", but that is " + what + ".",
                      "install the application again: " + companion + " must be the application itself.");
    }
    const size_t limit = kCommandLineSize - 1;
    // When even the shortest exported path possible in this exchange folder is longer than the
    // longest one the command line takes, no export can fit.
    if (f.longestFilePath < f.shortestFilePath) {
        return Failed(code,
                      used + ", which holds " + companion +
                          ", but the command line with it and an exported file would "
                          "pass " +
                          std::to_string(limit) + " characters.",
                      "install the application in a folder with a shorter path.");
    }
    std::string found = used + ", which holds " + companion + "; the command line ";
    // If the command line takes at least the longest path an export can have, any document name
    // fits. Otherwise the pass states the cap: with 200 taken against a limit of 260, it reports
    // at most 200 characters.
    if (f.longestFilePath >= f.exportedPathLimit) {
        found += "fits for every document name.";
    } else {
        found += "fits while the exported file's path has at most " + std::to_string(f.longestFilePath) +
                 " characters (a longer document name gives " + std::to_string(code) + ").";
    }
    return Passed(found);
}

}  // namespace check
