/*
 * Judges step 1 from gathered TemporaryFolderFacts, in the order the export meets its stages. It
 * checks that the temporary folder is given and spellable, that it exists, the exchange folder's
 * state, the path length and the files the next export makes, then free space against the image.
 * The first problem returns Failed with the host's code. Otherwise it returns Passed with one
 * sentence, built up step by step, of everything found.
 */
#include "TemporaryFolderStep.h"

#include "ByteCount.h"
#include "FolderSpellingWords.h"
#include "common/ResultCode.h"
#include "common/SharedNames.h"

namespace check {

namespace {

// Decimal digits of value, e.g. 1920 gives 4.
size_t Digits(uint32_t value) { return std::to_string(value).size(); }

const char* const kMoveTemp =
    "create that folder, or set the user variables TMP and TEMP (Settings > System > About > "
    "Advanced system settings > Environment Variables) to a folder that exists, then restart Adobe Photoshop.";

// Names of the files whose deletable flag matches, at most three. Five matching files a to e give
// "a, b, c and 2 more", because count keeps rising past three.
std::string FileList(const std::vector<HeldFile>& files, bool deletable) {
    std::string list;
    size_t count = 0;
    for (const HeldFile& file : files) {
        if (file.deletable != deletable) continue;
        if (++count > 3) continue;
        list += (list.empty() ? "" : ", ") + file.name;
    }
    if (count > 3) list += " and " + std::to_string(count - 3) + " more";
    return list;
}

}  // namespace

uint64_t ExportedFileBytes(const ImageSize& image) {
    const bool floats = image.bits == 32;
    // "P6" or "PF", width, height, "65535" or "-1.0000", each ended by a line feed.
    const uint64_t header = 3 + Digits(image.width) + 1 + Digits(image.height) + 1 + (floats ? 8 : 6);
    // Widening width first keeps the product from overflowing 32 bits. For that image:
    // 1920*1080*6+19 = 12441619 bytes.
    return header + uint64_t{image.width} * image.height * (floats ? 12 : 6);
}

std::string TempFolderSource(bool tmpSet, bool tempSet, bool userProfileSet) {
    if (tmpSet) return "TMP";
    if (tempSet) return "TEMP";
    if (userProfileSet) return "USERPROFILE";
    return "the Windows folder";
}

StepResult JudgeTemporaryFolder(const TemporaryFolderFacts& f, const ImageSize& image) {
    // Checked first, since every later fact needs a usable folder path.
    if (!f.tempGiven) {
        return Failed(rc::kParamErr, "the system gives no temporary folder of at most 259 characters.",
                      std::string("set the user variables TMP and TEMP to a short folder that exists, ") +
                          "then restart Adobe Photoshop.");
    }
    // A folder that has no short name cannot be spelled in ANSI, so the export cannot use it even
    // when it exists.
    if (f.tempSpelling == FolderSpelling::kNoShortName) {
        return Failed(rc::kParamErr, "the temporary folder " + NoShortNameWords(f.tempGivenFolder) + ".",
                      std::string("set the user variables TMP and TEMP to a folder whose name has only plain letters, "
                                  "such as C:\\Temp (Settings > System > About > Advanced system settings > "
                                  "Environment Variables), then restart Adobe Photoshop."));
    }
    const std::string note = ShortNameNote(f.tempSpelling, f.tempGivenFolder);
    // A non-empty note is added inside the parentheses after the source variable.
    const std::string temp =
        f.tempFolder + " (from " + f.tempSource + (note.empty() ? "" : ", " + note) + ")";
    if (!f.tempExists) {
        return Failed(
            rc::kParamErr, temp + " does not exist, so the exchange folder cannot be made in it.",
            std::string("typed into the address bar of File Explorer, %TEMP% shows the folder; ") + kMoveTemp);
    }
    std::string found = temp + "; exchange folder " + f.exchangeFolder;
    // A file in the folder's place gives the create error. A missing folder passes only when a
    // probe folder could be made in temp. An existing folder must take a new file.
    switch (f.exchange) {
        case FolderState::kNotAFolder:
            return Failed(rc::kOpenErr, found + " is a file, not a folder: the exported file cannot be made in it.",
                          "delete or rename that file; the next export makes the folder.");
        case FolderState::kMissing:
            if (!f.creatable) {
                return Failed(rc::kParamErr, found + " is missing and cannot be made: the temporary folder refuses it.",
                              std::string("give yourself the right to write in the temporary folder, or ") + kMoveTemp);
            }
            found += " is missing and will be made by the export";
            break;
        case FolderState::kFolder:
            if (!f.writable) {
                return Failed(
                    rc::kOpenErr, found + " refuses new files.",
                    "give yourself the right to write in that folder, or delete it; the next export makes it.");
            }
            found += " exists and takes new files, " + std::to_string(f.files.size()) +
                     (f.files.size() == 1 ? " file" : " files") + " in it";
            break;
    }
    // Checked after the folder's state, so a creatable folder whose path is too long still fails
    // here.
    if (!f.fileNameFits) {
        return Failed(rc::kParamErr,
                      found + ", but no file name fits below it: the exported file's path would pass 259 characters.",
                      "set the user variables TMP and TEMP to a folder with a shorter path, then restart Adobe "
                      "Photoshop.");
    }
    // The first file that is a folder, or held, stops the step, because that export would fail to
    // create it.
    for (const NextFile& next : f.nextFiles) {
        const std::string file = f.exchangeFolder + "\\" + next.name + ", the file that exporting " + f.document;
        if (next.state == NextFileState::kFolder) {
            return Failed(rc::kOpenErr, found + "; " + file + " makes, is a folder.", "delete or rename that folder.");
        }
        if (next.state == NextFileState::kHeld) {
            return Failed(rc::kOpenErr,
                          found + "; " + file + " replaces, is held open by another program or read-only.",
                          "close the file in the program that shows it (the Kelvane 4 application or a viewer), or "
                          "clear its read-only mark, then export again.");
        }
    }
    // The export deletes the deletable files when it empties the folder, so their sizes count as
    // room. Held files stay and are only reported.
    uint64_t freedByExport = 0;
    bool anyHeld = false;
    for (const HeldFile& file : f.files) {
        if (file.deletable) freedByExport += file.size;
        anyHeld |= !file.deletable;
    }
    // Held files and inner folders do not fail the step: they stop only a document whose file
    // takes that name.
    if (anyHeld) {
        found += "; held open or read-only, so that the export cannot delete them: " + FileList(f.files, false) +
                 " (exporting a document of the same name gives -23: close the file in the program that shows it)";
    }
    if (!f.folders.empty()) {
        std::string list;
        for (const std::string& folder : f.folders) list += (list.empty() ? "" : ", ") + folder;
        found += "; folders in it: " + list +
                 " (exporting a document whose file takes such a name gives -23: delete or rename the folder)";
    }
    if (f.freeKnown) found += "; " + ByteCount(f.freeBytes) + " free";
    if (image.given) {
        const uint64_t needed = ExportedFileBytes(image);
        const std::string size = std::to_string(image.width) + "x" + std::to_string(image.height) + " at " +
                                 std::to_string(image.bits) + " bits needs " + std::to_string(needed) + " bytes";
        // When freeKnown is false, freeBytes stays 0, but no failure is raised below.
        const uint64_t room = f.freeBytes + freedByExport;
        const std::string freed =
            freedByExport == 0 ? "" : " and the earlier exports that it deletes give " + ByteCount(freedByExport);
        // E.g. 1,000,000 bytes free plus 500,000 freed is less than the 12441619 needed, so the
        // step fails with the write error.
        if (f.freeKnown && needed > room) {
            return Failed(rc::kWriteErr, found + "; an image of " + size + " and does not fit.",
                          "free space on that drive, or set the user variables TMP and TEMP to a folder on a drive "
                          "with more space, then restart Adobe Photoshop.");
        }
        found += "; an image of " + size + (f.freeKnown ? " and fits" + freed : ", the free space is unknown");
    }
    StepResult result = Passed(found + ".");
    // Either stops an export of a document of that name, which the check does not know.
    result.showWhenQuiet = anyHeld || !f.folders.empty();
    return result;
}

}  // namespace check
