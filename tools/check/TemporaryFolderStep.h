// Step 1: the temporary folder, the exchange folder below it and the free space, as
// the export's first stage meets them: the folder is made or emptied (-50), the
// file created in it (-23) and written (-20).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CheckOptions.h"
#include "StepReport.h"
#include "exchange/FolderSpelling.h"

namespace check {

enum class FolderState { kMissing, kFolder, kNotAFolder };

struct HeldFile {
    std::string name;
    uint64_t size = 0;
    bool deletable = true;  // false: held open by another program, or read-only
};

// The file that the export of the document named with --document makes.
enum class NextFileState { kFree, kHeld, kFolder };

struct NextFile {
    std::string name;  // shown form
    NextFileState state = NextFileState::kFree;
};

struct TemporaryFolderFacts {
    bool tempGiven = false;  // the system gives one that fits the module's buffer
    FolderSpelling tempSpelling = FolderSpelling::kAsGiven;
    std::string tempGivenFolder;  // as the system gives it, shown form
    std::string tempFolder;  // as the module uses it, with a trailing backslash, shown form
    std::string tempSource;  // "TMP", "TEMP", ... where the system took it from
    bool tempExists = false;
    std::string exchangeFolder;  // shown form
    FolderState exchange = FolderState::kMissing;
    bool creatable = false;       // for a missing exchange folder
    bool writable = false;        // for an existing one
    std::vector<HeldFile> files;  // the ordinary files in it, shown names
    std::vector<std::string> folders;  // the folders in it, shown names
    bool fileNameFits = true;          // the shortest exported file's path has at most 259 characters
    std::string document;              // --document, shown form; empty when not given
    std::vector<NextFile> nextFiles;   // the files its export makes (one per file kind asked)
    bool freeKnown = false;
    uint64_t freeBytes = 0;
};

// The bytes of the exported file: the header and 6 bytes a pixel (8 and 16 bits:
// three 16-bit samples) or 12 (32 bits: three floats); gray images are written as RGB.
uint64_t ExportedFileBytes(const ImageSize& image);

// The variable that GetTempPath takes the folder from: the first of TMP, TEMP and
// USERPROFILE that is set, else the Windows folder.
std::string TempFolderSource(bool tmpSet, bool tempSet, bool userProfileSet);

StepResult JudgeTemporaryFolder(const TemporaryFolderFacts& facts, const ImageSize& image);

}  // namespace check
