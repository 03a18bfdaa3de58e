/*
 * Judges the settings file for step 3, putting the plug-in's own reading into words.
 * JudgeSettingsFile tries, in order: existence and near misses, a folder in the file's place, an
 * empty or oversized file, read errors, a passing read, and unmarked UTF-16. Whatever remains goes
 * to WhyNoValue, which words the code-page and encoding statuses and otherwise asks FindMeantLine
 * for the line to blame. Every failure carries the launch error code. DescribeLineEnds words the
 * line ends inside the description; LooksLikeUnmarkedUtf16 and LooksLikeSettingsFolder are tests
 * on bytes and names.
 */
#include "SettingsFileStep.h"

#include "FolderSpellingWords.h"
#include "MeantLine.h"
#include "common/ResultCode.h"
#include "common/SharedNames.h"
#include "exchange/SettingsFile.h"

namespace check {

namespace {

// Drops blanks, "-", "_" and ".", so that "My-Name" and "My Name" both compare as "MyName".
std::string WithoutSeparators(const std::string& name) {
    std::string kept;
    for (const char c : name) {
        if (c != ' ' && c != '-' && c != '_' && c != '.') kept += c;
    }
    return kept;
}

std::string NearMissAdvice(const NearMiss& miss) {
    const std::string file = names::kSettingsFile;
    const std::string folder = names::kSettingsFolder;
    switch (miss.kind) {
        case NearMissKind::kTextExtension:
            return "rename " + miss.path + " to " + file +
                   " (in File Explorer, View > Show > File name extensions shows the whole name).";
        case NearMissKind::kInProfileFolder:
            return "move " + miss.path + " into the folder " + folder + " in your profile folder.";
        case NearMissKind::kOtherFolderName:
            return "rename the folder that holds " + miss.path + " to \"" + folder + "\".";
    }
    // Reached only for a value outside the enum's three kinds.
    return "";
}

// Why the plug-in's reading of a file it could read gives no value. described: the
// file, its size, encoding and line ends, in words.
StepResult WhyNoValue(const SettingsFacts& f, const std::string& described, const LeadBytes& lead,
                      const std::function<std::string(const std::string&)>& shown) {
    const int16_t code = rc::kLaunchErr;
    // The statuses with their own words return here. kRead, kNotRead and kNoValue fall through to
    // the line search, though JudgeSettingsFile has already returned for kRead and kNotRead.
    switch (f.status) {
        case SettingsStatus::kUnspellableOutside:
            return Failed(code,
                          described + ": line " + std::to_string(f.unspellableLine) +
                              " holds a character that the system's code page (ANSI) cannot spell, outside the " +
                              names::kSettingsKey + " value, so the plug-in refuses the whole file.",
                          "remove that character (or the line), or save the file again as ANSI in Notepad.");
        case SettingsStatus::kUnspellableInValue:
            return Failed(code,
                          described + ": " +
                              NoShortNameWords(std::string("the folder that the ") + names::kSettingsKey +
                                               " value on line " + std::to_string(f.unspellableLine) + " names") +
                              ".",
                          std::string("name the folder that holds ") + names::kCompanionFile +
                              " as it exists, or install the application in a folder whose name has no such "
                              "characters and name that folder.");
        case SettingsStatus::kNotText:
            return Failed(code,
                          described + ": it is not valid " + f.encoding + ", so the plug-in cannot read its text.",
                          "save the file again in Notepad, as UTF-8 or ANSI.");
        case SettingsStatus::kTooLongInCodePage:
            return Failed(code,
                          described + ": in the system's code page (ANSI) its text takes " +
                              std::to_string(f.parsedText.size()) + " bytes, and the plug-in reads at most " +
                              std::to_string(SettingsFile::kMaxLength) + ".",
                          "remove comments, blank lines or other sections, or save the file as UTF-8.");
        case SettingsStatus::kRead:
        case SettingsStatus::kNotRead:
        case SettingsStatus::kNoValue:
            break;
    }
    // The text holds no value: the line that looks meant for it says why.
    const MeantLine meant = FindMeantLine(f.parsedText, lead, shown);
    return Failed(code, described + ": " + meant.reason, meant.advice);
}

}  // namespace

std::string DescribeLineEnds(const std::string& bytes) {
    size_t crLf = 0;
    size_t lf = 0;
    size_t cr = 0;
    // Each LF counts as CR LF when a CR stands before it, else as LF; a CR counts alone only when
    // no LF follows it. For example, "a\r\nb\n" gives one CR LF and one LF, so "mixed CR LF and LF
    // line ends".
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            (i > 0 && bytes[i - 1] == '\r' ? crLf : lf) += 1;
        } else if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) {
            ++cr;
        }
    }
    std::string ends;
    if (crLf + lf + cr == 0) return "no line end";
    // Lone CRs name the result only when there is no LF at all; beside LFs they go unmentioned.
    if (cr > 0 && crLf + lf == 0) {
        ends = "CR line ends";
    } else if (crLf > 0 && lf == 0) {
        ends = "CR LF line ends";
    } else if (lf > 0 && crLf == 0) {
        ends = "LF line ends";
    } else {
        ends = "mixed CR LF and LF line ends";
    }
    // bytes is not empty here, since at least one line end was counted, so back() is valid.
    if (bytes.back() != '\n' && bytes.back() != '\r') ends += ", the last line without one";
    return ends;
}

bool LooksLikeUnmarkedUtf16(const std::string& bytes) {
    if (bytes.size() < 4 || bytes.size() % 2 != 0) return false;
    bool little = true;
    bool big = true;
    // Every pair must be nonzero then zero (little-endian) or zero then nonzero (big-endian); a
    // single pair of another shape, such as two zero bytes, rules that byte order out.
    for (size_t i = 0; i < bytes.size(); i += 2) {
        little = little && bytes[i] != '\0' && bytes[i + 1] == '\0';
        big = big && bytes[i] == '\0' && bytes[i + 1] != '\0';
    }
    return little || big;
}

bool LooksLikeSettingsFolder(const std::string& name) {
    const std::string wanted = names::kSettingsFolder;
    // The exact name in any letter case is the folder itself, not a near miss.
    if (name.size() == wanted.size() && NameDistance(name, wanted) == 0) return false;  // the folder itself
    // A name that differs only by blanks, "-", "_" or ".", or by at most two edits, counts as
    // looking meant.
    return NameDistance(WithoutSeparators(name), WithoutSeparators(wanted)) == 0 || NameDistance(name, wanted) <= 2;
}

StepResult JudgeSettingsFile(const SettingsFacts& f, const LeadBytes& lead,
                             const std::function<std::string(const std::string&)>& shown) {
    const int16_t code = rc::kLaunchErr;
    if (!f.exists) {
        if (!f.nearMisses.empty()) {
            // Only the first near miss is reported.
            const NearMiss& miss = f.nearMisses.front();
            return Failed(code, f.path + " does not exist, but " + miss.path + " does.", NearMissAdvice(miss));
        }
        return Failed(code, f.path + " does not exist.",
                      std::string("run ") + names::kCheckFile + " --write-settings \"<the folder that holds " +
                          names::kCompanionFile + ">\", or write the file as INSTALL.txt says.");
    }
    if (f.isFolder) {
        return Failed(code, f.path + " is a folder, not a file.",
                      "remove that folder and write the file in its place.");
    }
    // For example "path, 1 byte" or "path, 20 bytes"; each later message begins with this.
    const std::string sized = f.path + ", " + std::to_string(f.size) + (f.size == 1 ? " byte" : " bytes");
    if (f.size == 0) return Failed(code, sized + ": the file is empty.", "write the two lines as INSTALL.txt says.");
    // The size is judged before any reading of the text, since the plug-in ignores a longer file
    // whole.
    if (f.size > SettingsFile::kMaxLength) {
        return Failed(code,
                      sized + ": the plug-in reads files of at most " + std::to_string(SettingsFile::kMaxLength) +
                          " bytes and ignores a longer one whole.",
                      "remove comments, blank lines or other sections until the file has at most " +
                          std::to_string(SettingsFile::kMaxLength) + " bytes.");
    }
    // A read error or kNotRead leaves no text to judge; the error's words are added only when
    // there are some.
    if (!f.readError.empty() || f.status == SettingsStatus::kNotRead) {
        return Failed(code, sized + ": the file cannot be read" + (f.readError.empty() ? "" : ": " + f.readError) + ".",
                      "close the program that has it open (an editor, say), or give yourself the right to read it.");
    }
    const std::string described = sized + " of at most " + std::to_string(SettingsFile::kMaxLength) + ", " +
                                  f.encoding + ", " + DescribeLineEnds(f.lineEnds);
    if (f.status == SettingsStatus::kRead) {
        // A passing value read by its short name gets an extra clause saying so.
        const std::string shortName = f.valueSpelling == FolderSpelling::kShortName
                                          ? "; the code page cannot spell the folder, so it is read by its short name"
                                          : "";
        return Passed(described + ", [" + names::kSettingsSection + "] and " + names::kSettingsKey + "= found" +
                      shortName + ".");
    }
    // Unmarked UTF-16 is caught before WhyNoValue, since read as ANSI its zero bytes would
    // otherwise be blamed on a line or a NUL byte rather than on the encoding.
    if (f.unmarkedUtf16) {
        return Failed(code, described + ": UTF-16 without a byte-order mark, which the plug-in reads as ANSI text.",
                      "save it again as UTF-8 or ANSI.");
    }
    return WhyNoValue(f, described, lead, shown);
}

}  // namespace check
