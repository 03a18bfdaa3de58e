// Step 3: the settings file. The verdict is the plug-in's own reading of the file;
// the words say why it fails: the file missing (and files that look meant for it),
// its size against the limit, a character the code page cannot spell (and on which
// line), text not valid in its encoding, and the line that looks meant.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "StepReport.h"
#include "exchange/FolderSpelling.h"
#include "exchange/LeadBytes.h"
#include "exchange/StoredSettings.h"

namespace check {

enum class NearMissKind { kTextExtension, kInProfileFolder, kOtherFolderName };

struct NearMiss {
    NearMissKind kind;
    std::string path;  // shown form
};

struct SettingsFacts {
    std::string path;  // shown form
    bool exists = false;
    bool isFolder = false;
    std::vector<NearMiss> nearMisses;  // when it does not exist
    uint64_t size = 0;
    std::string encoding;  // in words, for example "ANSI"
    std::string lineEnds;  // the text's characters as DescribeLineEnds takes them
    // The plug-in's reading of the file (ReadSettingsFile): whether it gives a value,
    // and if not, why.
    SettingsStatus status = SettingsStatus::kNotRead;
    std::string parsedText;  // the text the plug-in parses (kNoValue, kTooLongInCodePage)
    // The application folder's value given by its short name (for kRead), and the line
    // of a character the code page cannot spell (for the unspellable statuses).
    FolderSpelling valueSpelling = FolderSpelling::kAsGiven;
    size_t unspellableLine = 0;
    bool unmarkedUtf16 = false;  // UTF-16 without a byte-order mark, which the plug-in reads as ANSI
    std::string readError;       // why the file cannot be read, in words; empty when it can
};

// The line ends of a text in words: "CR LF line ends", "LF line ends", "mixed CR LF
// and LF line ends", "CR line ends", "no line end", and ", the last line without one"
// when the text does not end with one.
std::string DescribeLineEnds(const std::string& bytes);

// True for text that looks like UTF-16 saved without a byte-order mark: an even number
// of bytes, at least two characters, and a zero byte in every other place (the high
// byte of plain ASCII), little- or big-endian.
bool LooksLikeUnmarkedUtf16(const std::string& bytes);

// True when another file or folder name is within a typo of the settings folder's
// name, or equal to it without its blanks, "-" or "_".
bool LooksLikeSettingsFolder(const std::string& name);

StepResult JudgeSettingsFile(const SettingsFacts& facts, const LeadBytes& lead,
                             const std::function<std::string(const std::string&)>& shown);

}  // namespace check
