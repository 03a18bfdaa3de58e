// The check's pure verdicts, step by step, against lines written out: what a user
// reads for each set-up, and the code the line names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApplicationStep.h"
#include "ByteCount.h"
#include "CopiesStep.h"
#include "ExitCodes.h"
#include "ProfileFolderStep.h"
#include "SettingsFileStep.h"
#include "StepReport.h"
#include "TemporaryFolderStep.h"

namespace {

using namespace check;

// Identity function passed to JudgeSettingsFile as its conversion argument, so parsedText is
// judged exactly as written.
std::string Same(const std::string& text) { return text; }

// ---- The walk --------------------------------------------------------------------

std::vector<Step> Walk(std::vector<bool> passes, std::vector<int>& ran) {
    // Builds one step per entry of passes, taking ids in their fixed order, so passes holds at
    // most five entries.
    std::vector<Step> steps;
    const StepId ids[] = {StepId::kTemporaryFolder, StepId::kProfileFolder, StepId::kSettingsFile, StepId::kApplication,
                          StepId::kCopies};
    for (size_t i = 0; i < passes.size(); ++i) {
        const bool pass = passes[i];
        // pass and i are copied into each lambda, while ran is captured by reference and must
        // outlive the returned steps, because it is only written when a step runs.
        steps.push_back(Step{ids[i], [pass, i, &ran] {
                                 // Records the step's 1-based number, so a test can see which
                                 // steps ran and in what order.
                                 ran.push_back(static_cast<int>(i + 1));
                                 // The first four steps fail with host code -50, and the fifth
                                 // fails with 0, which the walk shows as PROBLEM with no host
                                 // code.
                                 return pass ? Passed("fine.") : Failed(i < 4 ? -50 : 0, "broken.", "mend it.");
                             }});
    }
    return steps;
}

TEST(WalkSteps, StopsAtTheFirstFailureWithItsCode) {
    std::vector<int> ran;
    // Step 3 fails, so steps 4 and 5 never run even though step 5 would pass: ran is {1, 2, 3},
    // and the exit code is the one for the settings file.
    WalkOutcome outcome = WalkSteps(Walk({true, true, false, false, true}, ran), false);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(outcome.exitCode, kExitSettingsFile);
    // A failing line adds the host code after the found text and the advice after "What to do:",
    // and nothing is printed for the steps that never ran.
    EXPECT_EQ(outcome.text,
              "1 temporary folder: ok, fine.\n"
              "2 profile folder: ok, fine.\n"
              "3 settings file: FAILED, broken. Adobe Photoshop reports -50. What to do: mend it.\n");

    ran.clear();
    // When all four steps before it pass, the walk prints the launch line after step 4. A failing
    // fifth step then yields PROBLEM and kExitCopiesNeedCare rather than a host-reported code.
    outcome = WalkSteps(Walk({true, true, true, true, false}, ran), false);
    EXPECT_EQ(outcome.exitCode, kExitCopiesNeedCare);
    EXPECT_EQ(outcome.text,
              "1 temporary folder: ok, fine.\n2 profile folder: ok, fine.\n3 settings file: ok, fine.\n"
              "4 application: ok, fine.\nAn export reaches the start of Kelvane 4.exe.\n"
              "5 plug-in copies: PROBLEM, broken. What to do: mend it.\n");

    ran.clear();
    // With all five passing, the exit code says the launch was reached and every step ran once.
    outcome = WalkSteps(Walk({true, true, true, true, true}, ran), false);
    EXPECT_EQ(outcome.exitCode, kExitLaunchReached);
    EXPECT_EQ(ran.size(), 5u);
}

TEST(WalkSteps, QuietPrintsOnlyTheFailingLine) {
    std::vector<int> ran;
    // In quiet mode the passed line of step 1 is dropped, and the exit code still comes from the
    // second step, the first to fail.
    WalkOutcome outcome = WalkSteps(Walk({true, false, true}, ran), true);
    EXPECT_EQ(outcome.exitCode, kExitProfileFolder);
    EXPECT_EQ(outcome.text, "2 profile folder: FAILED, broken. Adobe Photoshop reports -50. What to do: mend it.\n");
    // ran is not cleared here; only the outcome is checked. A quiet walk that passes throughout
    // prints nothing, not even the launch line.
    outcome = WalkSteps(Walk({true, true, true, true, true}, ran), true);
    EXPECT_EQ(outcome.text, "");
}

TEST(WalkSteps, QuietPrintsAPassedLineThatAsksForIt) {
    // A passed result that sets showWhenQuiet is printed in quiet mode; the second step, which
    // does not set it, stays silent.
    std::vector<Step> steps = {{StepId::kTemporaryFolder, [] {
                                    StepResult result = Passed("a held file.");
                                    result.showWhenQuiet = true;
                                    return result;
                                }},
                               {StepId::kProfileFolder, [] { return Passed("fine."); }}};
    const WalkOutcome outcome = WalkSteps(steps, true);
    EXPECT_EQ(outcome.exitCode, kExitLaunchReached);
    EXPECT_EQ(outcome.text, "1 temporary folder: ok, a held file.\n");
}

// ---- Step 1 ----------------------------------------------------------------------

TemporaryFolderFacts GoodTemp() {
    // Baseline facts that pass step 1: a temporary folder named by TMP that exists, an exchange
    // folder that is present and writable, and a known 1000000 free bytes. Each row below copies
    // it and changes one or two fields.
    TemporaryFolderFacts f;
    f.tempGiven = true;
    f.tempFolder = "C:\\T\\";
    f.tempSource = "TMP";
    f.tempExists = true;
    f.exchangeFolder = "C:\\T\\ZivazudUrovav";
    f.exchange = FolderState::kFolder;
    f.writable = true;
    f.freeKnown = true;
    f.freeBytes = 1000000;
    return f;
}

// A known image size; the default ImageSize{} has no size, and then the line states the free space
// but gives no fit verdict.
ImageSize Image(uint32_t width, uint32_t height, int bits) { return ImageSize{true, width, height, bits}; }

// The size is the header plus six bytes a pixel at 8 or 16 bits and twelve at 32 bits: 600 by 400
// by 6 is 1440000, plus 17 gives 1440017, and 1 by 1 by 12 is 12, plus 15 gives 27.
TEST(TemporaryFolderStep, ExportedFileBytesAreTheHeaderAndSixOrTwelveAPixel) {
    EXPECT_EQ(ExportedFileBytes(Image(600, 400, 16)), 1440017u);  // "P6\n600\n400\n65535\n" is 17 bytes
    EXPECT_EQ(ExportedFileBytes(Image(600, 400, 8)), 1440017u);
    EXPECT_EQ(ExportedFileBytes(Image(1, 1, 32)), 27u);  // "PF\n1\n1\n-1.0000\n" is 15 bytes
    // "P6\n30000\n30000\n65535\n" is 21 bytes, and 30000 by 30000 by 6 is 5400000000, so the count
    // passes 32 bits and must be held in a wider type.
    EXPECT_EQ(ExportedFileBytes(Image(30000, 30000, 16)), 5400000021u);
}

// Each row keeps the line only up to " What to do:", so the advice may change without touching the
// expected texts.
TEST(TemporaryFolderStep, NamesTheStageAndItsCode) {
    struct Row {
        const char* name;
        TemporaryFolderFacts facts;
        ImageSize image;
        std::string line;
    };
    TemporaryFolderFacts noTemp = GoodTemp();
    noTemp.tempExists = false;
    TemporaryFolderFacts file = GoodTemp();
    file.exchange = FolderState::kNotAFolder;
    TemporaryFolderFacts closed = GoodTemp();
    closed.exchange = FolderState::kMissing;
    TemporaryFolderFacts held = GoodTemp();
    // The third field marks a file the export can delete: a.ppm's 300000 bytes count toward the
    // room, and b.ppm is listed as held open or read-only.
    held.files = {{"a.ppm", 300000, true}, {"b.ppm", 500000, false}};
    TemporaryFolderFacts makeable = GoodTemp();
    makeable.exchange = FolderState::kMissing;
    makeable.creatable = true;
    TemporaryFolderFacts threeHeld = GoodTemp();
    // Three undeletable files are all named; with a fourth, three are named and the rest is
    // counted as "and 1 more".
    threeHeld.files = {{"a.ppm", 1, false}, {"b.ppm", 1, false}, {"c.ppm", 1, false}};
    TemporaryFolderFacts fourHeld = threeHeld;
    fourHeld.files.push_back({"d.ppm", 1, false});
    // "P6\n1\n1\n65535\n" and one pixel of six bytes: 19 bytes, with nothing to delete.
    TemporaryFolderFacts exactRoom = GoodTemp();
    // The header and one 8-bit pixel need 19 bytes: 19 free fits, so a need equal to the free
    // space passes. At 18 free it fails with -20.
    exactRoom.freeBytes = 19;
    TemporaryFolderFacts oneByteShort = GoodTemp();
    oneByteShort.freeBytes = 18;
    // When the temporary folder itself does not exist, the line stops there and says nothing of
    // the exchange folder, its files or the free space.
    const Row rows[] = {
        {"missing temp", noTemp, ImageSize{},
         "1 temporary folder: FAILED, C:\\T\\ (from TMP) does not exist, so the exchange folder cannot be made in "
         "it. Adobe Photoshop reports -50."},
        {"exchange is a file", file, ImageSize{},
         "1 temporary folder: FAILED, C:\\T\\ (from TMP); exchange folder C:\\T\\ZivazudUrovav is a file, not a "
         "folder: the exported file cannot be made in it. Adobe Photoshop reports -23."},
        {"cannot be made", closed, ImageSize{},
         "1 temporary folder: FAILED, C:\\T\\ (from TMP); exchange folder C:\\T\\ZivazudUrovav is missing and cannot "
         "be made: the temporary folder refuses it. Adobe Photoshop reports -50."},
        // 1000000 free and 300000 of a deletable earlier export: 1200017 bytes fit, 1440017 do not.
        {"missing and makeable", makeable, ImageSize{},
         "1 temporary folder: ok, C:\\T\\ (from TMP); exchange folder C:\\T\\ZivazudUrovav is missing and will be "
         "made by the export; 1.0 MB free."},
        {"three held files", threeHeld, ImageSize{},
         "1 temporary folder: ok, C:\\T\\ (from TMP); exchange folder C:\\T\\ZivazudUrovav exists and takes new files, "
         "3 files in it; held open or read-only, so that the export cannot delete them: a.ppm, b.ppm, c.ppm "
         "(exporting a document of the same name gives -23: close the file in the program that shows it); 1.0 MB "
         "free."},
        {"four held files", fourHeld, ImageSize{},
         "1 temporary folder: ok, C:\\T\\ (from TMP); exchange folder C:\\T\\ZivazudUrovav exists and takes new files, "
         "4 files in it; held open or read-only, so that the export cannot delete them: a.ppm, b.ppm, c.ppm and 1 "
         "more (exporting a document of the same name gives -23: close the file in the program that shows it); "
         "1.0 MB free."},
        {"exactly the room needed", exactRoom, Image(1, 1, 8),
         "1 temporary folder: ok, C:\\T\\ (from TMP); exchange folder C:\\T\\ZivazudUrovav exists and takes new files, "
         "0 files in it; 19 bytes free; an image of 1x1 at 8 bits needs 19 bytes and fits."},
        {"one byte short", oneByteShort, Image(1, 1, 8),
         "1 temporary folder: FAILED, C:\\T\\ (from TMP); exchange folder C:\\T\\ZivazudUrovav exists and takes new "
         "files, 0 files in it; 18 bytes free; an image of 1x1 at 8 bits needs 19 bytes and does not fit. Adobe "
         "Photoshop reports -20."},
        {"fits with what the export deletes", held, Image(400, 500, 8),
         "1 temporary folder: ok, C:\\T\\ (from TMP); exchange folder C:\\T\\ZivazudUrovav exists and takes new files, "
         "2 files in it; held open or read-only, so that the export cannot delete them: b.ppm (exporting a document "
         "of the same name gives -23: close the file in the program that shows it); 1.0 MB free; an image of "
         "400x500 at 8 bits needs 1200017 bytes and fits and the earlier exports that it deletes give 300.0 kB."},
        {"does not fit", held, Image(600, 400, 16),
         "1 temporary folder: FAILED, C:\\T\\ (from TMP); exchange folder C:\\T\\ZivazudUrovav exists and takes new "
         "files, 2 files in it; held open or read-only, so that the export cannot delete them: b.ppm (exporting a "
         "document of the same name gives -23: close the file in the program that shows it); 1.0 MB free; an "
         "image of 600x400 at 16 bits needs 1440017 bytes and does not fit. Adobe Photoshop reports -20."},
    };
    // The row name is streamed into the failure message, so a mismatch shows which row broke.
    for (const Row& row : rows) {
        const std::string line = StepLine(StepId::kTemporaryFolder, JudgeTemporaryFolder(row.facts, row.image));
        // find gives npos when the line has no advice, and substr(0, npos) then keeps the whole
        // line, so such lines still compare.
        EXPECT_EQ(line.substr(0, line.find(" What to do:")), row.line) << row.name;
    }
}

// A user whose name the code page cannot spell: the short name, or, on a drive that
// keeps none, the stop with the cause (short names cannot be turned off under Wine).
TEST(TemporaryFolderStep, NamesTheShortNameItUsesAndTheFolderWithoutOne) {
    // tempFolder holds the short spelling actually used and tempGivenFolder the name as the
    // variable gives it. The line names the short form first and then the name it stands for.
    TemporaryFolderFacts shortName = GoodTemp();
    shortName.tempSpelling = FolderSpelling::kShortName;
    shortName.tempGivenFolder = "C:\\U\\<U+0414><U+0438><U+043C><U+0430>\\T\\";
    shortName.tempFolder = "C:\\U\\____~UJG\\T\\";
    shortName.exchangeFolder = "C:\\U\\____~UJG\\T\\ZivazudUrovav";
    EXPECT_EQ(StepLine(StepId::kTemporaryFolder, JudgeTemporaryFolder(shortName, ImageSize{})),
              "1 temporary folder: ok, C:\\U\\____~UJG\\T\\ (from TMP, the short name of "
              "C:\\U\\<U+0414><U+0438><U+043C><U+0430>\\T\\, whose name the system's code page cannot spell); "
              "exchange folder C:\\U\\____~UJG\\T\\ZivazudUrovav exists and takes new files, 0 files in it; 1.0 MB "
              "free.");
    // Default facts with only the variable and its unspellable name set: with no short name the
    // step fails with -50 and names the folder as given.
    TemporaryFolderFacts none;
    none.tempGiven = true;
    none.tempSpelling = FolderSpelling::kNoShortName;
    none.tempGivenFolder = shortName.tempGivenFolder;
    const std::string line = StepLine(StepId::kTemporaryFolder, JudgeTemporaryFolder(none, ImageSize{}));
    EXPECT_EQ(line.substr(0, line.find(" What to do:")),
              "1 temporary folder: FAILED, the temporary folder C:\\U\\<U+0414><U+0438><U+043C><U+0430>\\T\\ has "
              "characters that the system's code page (ANSI) cannot spell, and the system gives no short name for "
              "it (the folder does not exist, or its drive keeps no short names), so the plug-in cannot name it. "
              "Adobe Photoshop reports -50.");
}

TEST(ProfileFolderStep, NamesTheFormItUses) {
    // The line names the fourth field, the folder as used with its trailing backslash, not the
    // third, which is the folder as given.
    const std::string given = "C:\\users\\<U+0414><U+0438><U+043C><U+0430>";
    EXPECT_EQ(StepLine(StepId::kProfileFolder, JudgeProfileFolder({true, FolderSpelling::kAsGiven, "C:\\u\\a",
                                                                   "C:\\u\\a\\"})),
              "2 profile folder: ok, C:\\u\\a\\.");
    EXPECT_EQ(StepLine(StepId::kProfileFolder,
                       JudgeProfileFolder({true, FolderSpelling::kShortName, given, "C:\\users\\____~UJG\\"})),
              "2 profile folder: ok, C:\\users\\____~UJG\\ (the short name of " + given +
                  ", whose name the system's code page cannot spell).");
    const std::string none =
        StepLine(StepId::kProfileFolder, JudgeProfileFolder({true, FolderSpelling::kNoShortName, given, ""}));
    // A profile folder that cannot be named also blocks the settings file below it, so the step
    // fails with -30901 rather than -50.
    EXPECT_EQ(none.substr(0, none.find(" What to do:")),
              "2 profile folder: FAILED, " + given +
                  " has characters that the system's code page (ANSI) cannot spell, and the system gives no short "
                  "name for it (the folder does not exist, or its drive keeps no short names), so the plug-in cannot "
                  "name it, nor the settings file below it. Adobe Photoshop reports -30901.");
    // When no profile folder is found, the check reads the found text directly instead of the
    // printed line.
    EXPECT_EQ(JudgeProfileFolder({false, FolderSpelling::kAsGiven, "", ""}).found,
              "the system gives no profile folder for this user.");
}

// The file that the next export makes, where --document names it; without it, what
// would stop an export of some other name is said even with --quiet.
TEST(TemporaryFolderStep, TheNextExportsFileAndWhatMayStopOthers) {
    // Shared prefix of the two failing lines below; each continues with its own file count and
    // cause.
    const std::string start =
        "1 temporary folder: FAILED, C:\\T\\ (from TMP); exchange folder C:\\T\\ZivazudUrovav exists and takes new "
        "files, ";
    TemporaryFolderFacts held = GoodTemp();
    // The document photo.tif exports to photo.ppm, which is held: the step fails with -23 and says
    // the export replaces that file.
    held.files = {{"photo.ppm", 100, false}};
    held.document = "photo.tif";
    held.nextFiles = {{"photo.ppm", NextFileState::kHeld}};
    std::string line = StepLine(StepId::kTemporaryFolder, JudgeTemporaryFolder(held, ImageSize{}));
    EXPECT_EQ(line.substr(0, line.find(" What to do:")),
              start + "1 file in it; C:\\T\\ZivazudUrovav\\photo.ppm, the file that exporting photo.tif replaces, is "
                      "held open by another program or read-only. Adobe Photoshop reports -23.");
    TemporaryFolderFacts folder = GoodTemp();
    // A folder named like the next exported file: the line says the export "makes" it rather than
    // "replaces" it, and the folder is not counted among the files, so there are 0 files.
    folder.folders = {"photo.ppm"};
    folder.document = "photo.tif";
    folder.nextFiles = {{"photo.ppm", NextFileState::kFolder}};
    line = StepLine(StepId::kTemporaryFolder, JudgeTemporaryFolder(folder, ImageSize{}));
    EXPECT_EQ(line.substr(0, line.find(" What to do:")),
              start + "0 files in it; C:\\T\\ZivazudUrovav\\photo.ppm, the file that exporting photo.tif makes, is a "
                      "folder. Adobe Photoshop reports -23.");
    // With the next file free the step passes, yet the folder photo.ppm is still reported, and
    // showWhenQuiet makes that line print in quiet mode.
    TemporaryFolderFacts free = folder;
    free.nextFiles = {{"other.ppm", NextFileState::kFree}};
    free.document = "other.tif";
    const StepResult passed = JudgeTemporaryFolder(free, ImageSize{});
    EXPECT_TRUE(passed.passed);
    EXPECT_TRUE(passed.showWhenQuiet);
    EXPECT_EQ(StepLine(StepId::kTemporaryFolder, passed),
              "1 temporary folder: ok, C:\\T\\ (from TMP); exchange folder C:\\T\\ZivazudUrovav exists and takes new "
              "files, 0 files in it; folders in it: photo.ppm (exporting a document whose file takes such a name gives "
              "-23: delete or rename the folder); 1.0 MB free.");
    // Plain good facts stay silent in quiet mode, while a held file with no document named turns
    // showWhenQuiet on, since it may stop an export of that name.
    EXPECT_FALSE(JudgeTemporaryFolder(GoodTemp(), ImageSize{}).showWhenQuiet);
    TemporaryFolderFacts heldOnly = GoodTemp();
    heldOnly.files = {{"photo.ppm", 100, false}};
    EXPECT_TRUE(JudgeTemporaryFolder(heldOnly, ImageSize{}).showWhenQuiet);
}

// The exchange folder fits, the exported file's path ("\\_.ppm" after it) does not.
TEST(TemporaryFolderStep, NoFileNameFits) {
    // Every other fact is good; only fileNameFits is false, and the step fails with -50, naming
    // the 259-character path limit.
    TemporaryFolderFacts f = GoodTemp();
    f.fileNameFits = false;
    const std::string line = StepLine(StepId::kTemporaryFolder, JudgeTemporaryFolder(f, ImageSize{}));
    EXPECT_EQ(line.substr(0, line.find(" What to do:")),
              "1 temporary folder: FAILED, C:\\T\\ (from TMP); exchange folder C:\\T\\ZivazudUrovav exists and takes new "
              "files, 0 files in it, but no file name fits below it: the exported file's path would pass 259 "
              "characters. Adobe Photoshop reports -50.");
}

TEST(TemporaryFolderStep, TheSourceIsTheFirstVariableSet) {
    // The first set variable wins in the order TMP, TEMP, USERPROFILE, with the Windows folder as
    // the last fallback.
    EXPECT_EQ(TempFolderSource(true, true, true), "TMP");
    EXPECT_EQ(TempFolderSource(false, true, true), "TEMP");
    EXPECT_EQ(TempFolderSource(false, false, true), "USERPROFILE");
    EXPECT_EQ(TempFolderSource(false, false, false), "the Windows folder");
}

// Below 10000 the count is plain bytes, singular only for 1. From there on it uses steps of 1000,
// rounded down to one decimal: 999999 gives 999.9 kB, not 1000.0 kB, and 5400000021 gives 5.4 GB.
TEST(ByteCount, RoundsDownToOneDecimal) {
    EXPECT_EQ(ByteCount(0), "0 bytes");
    EXPECT_EQ(ByteCount(1), "1 byte");
    EXPECT_EQ(ByteCount(2), "2 bytes");
    EXPECT_EQ(ByteCount(9999), "9999 bytes");
    EXPECT_EQ(ByteCount(10000), "10.0 kB");
    EXPECT_EQ(ByteCount(999999), "999.9 kB");
    EXPECT_EQ(ByteCount(1000000), "1.0 MB");
    EXPECT_EQ(ByteCount(5400000021u), "5.4 GB");
    // TB is the largest unit, so 1999999999999999 stays in TB as 1999.9 instead of moving up a
    // unit.
    EXPECT_EQ(ByteCount(1999999999999999ull), "1999.9 TB");
}

// ---- Step 3 ----------------------------------------------------------------------

TEST(SettingsFileStep, DescribesLineEnds) {
    // A CR followed by LF counts as one CR LF end, not as a CR end and an LF end.
    EXPECT_EQ(DescribeLineEnds("a\r\nb\r\n"), "CR LF line ends");
    EXPECT_EQ(DescribeLineEnds("a\nb\n"), "LF line ends");
    // Both kinds appear, so the text is "mixed"; the final "c" has no line end, and that is added
    // as a clause.
    EXPECT_EQ(DescribeLineEnds("a\r\nb\nc"), "mixed CR LF and LF line ends, the last line without one");
    EXPECT_EQ(DescribeLineEnds("a\rb\r"), "CR line ends");
    EXPECT_EQ(DescribeLineEnds("a=b"), "no line end");
    // One line end of each kind is counted, and a CR before more text is one.
    EXPECT_EQ(DescribeLineEnds("a\r\n"), "CR LF line ends");
    EXPECT_EQ(DescribeLineEnds("a\n"), "LF line ends");
    // The CR before "b" counts as a line end, and "b" is then the last line without one.
    EXPECT_EQ(DescribeLineEnds("a\rb"), "CR line ends, the last line without one");
}

// Near misses of the settings folder's name are accepted: a missing space, an underscore, a
// trailing space, swapped letters, a hyphen or an added ".0".
TEST(SettingsFileStep, FoldersThatLookMeant) {
    for (const char* name : {"Kelvane4", "kelvane_4", "Kelvane 4 ", "Kelvnae 4", "Kelvane-4", "Kelvane 4.0"}) {
        EXPECT_TRUE(LooksLikeSettingsFolder(name)) << name;
    }
    // The exact folder name, in either letter case, is rejected, as are unrelated names and
    // another version's name.
    for (const char* name : {"Kelvane 4", "kelvane 4", "Documents", "Kelvane 5 beta", "AppData"}) {
        EXPECT_FALSE(LooksLikeSettingsFolder(name)) << name;
    }
}

TEST(SettingsFileStep, SaysWhyTheFileIsNotRead) {
    // Each fact set is copied from an earlier one, so it inherits that one's path, existence, size
    // and encoding; a change to an earlier set changes the sets below it.
    SettingsFacts missing;
    missing.path = "C:\\U\\Kelvane 4\\Plugin.ini";
    SettingsFacts textExtension = missing;
    textExtension.nearMisses = {{NearMissKind::kTextExtension, "C:\\U\\Kelvane 4\\Plugin.ini.txt"}};
    SettingsFacts large = missing;
    large.exists = true;
    // 1023 is one byte past the 1022 limit, so the whole file is ignored, and the line gives no
    // encoding or line ends.
    large.size = 1023;
    SettingsFacts odd = large;
    odd.size = 40;
    odd.encoding = "UTF-8";
    // lineEnds holds the text whose line ends are described, here CR LF, apart from the text that
    // is parsed.
    odd.lineEnds = "[General]\r\nApplicationPath=C:\\?\r\n";
    // The unspellable line and this status make the reason a folder in the value that has no short
    // name.
    odd.status = SettingsStatus::kUnspellableInValue;
    odd.unspellableLine = 2;
    SettingsFacts notText = odd;
    notText.size = 41;
    notText.encoding = "UTF-16 little-endian (Unicode)";
    notText.status = SettingsStatus::kNotText;
    notText.unspellableLine = 0;
    SettingsFacts empty = large;
    empty.size = 0;
    // One and two bytes with no section give the same reason; only "1 byte" is singular.
    SettingsFacts oneByte = large;
    oneByte.size = 1;
    oneByte.encoding = "ANSI";
    oneByte.lineEnds = "x";
    oneByte.status = SettingsStatus::kNoValue;
    oneByte.parsedText = "x";
    SettingsFacts twoBytes = oneByte;
    twoBytes.size = 2;
    // Both fields are set to "xy", so the line ends described and the text parsed agree.
    twoBytes.lineEnds = twoBytes.parsedText = "xy";
    SettingsFacts typo = odd;
    typo.encoding = "ANSI";
    typo.status = SettingsStatus::kNoValue;
    typo.unspellableLine = 0;
    typo.parsedText = "[General]\r\nApplicationPath:C:\\A\r\n";
    // In the UTF-8 code page a UTF-16 file's text can pass the limit.
    SettingsFacts grown = notText;
    // 1022 bytes is within the byte limit, but its 1460 bytes in the code page pass it.
    grown.size = 1022;
    grown.status = SettingsStatus::kTooLongInCodePage;
    grown.parsedText = std::string(1460, 'x');
    // The file was there when measured and could not be read after.
    SettingsFacts vanished = typo;
    // The file keeps typo's 40 bytes, but kNotRead gives only the size, with no encoding or line
    // ends.
    vanished.status = SettingsStatus::kNotRead;
    struct Row {
        SettingsFacts facts;
        std::string line;
    } rows[] = {
        {missing,
         "3 settings file: FAILED, C:\\U\\Kelvane 4\\Plugin.ini does not exist. Adobe Photoshop reports "
         "-30901. What to do: run Kelvane4-Check.exe --write-settings \"<the folder that holds Kelvane "
         "4.exe>\", or write the file as INSTALL.txt says."},
        {textExtension,
         "3 settings file: FAILED, C:\\U\\Kelvane 4\\Plugin.ini does not exist, but C:\\U\\Kelvane "
         "4\\Plugin.ini.txt does. Adobe Photoshop reports -30901. What to do: rename C:\\U\\Kelvane "
         "4\\Plugin.ini.txt to Plugin.ini (in File Explorer, View > Show > File name extensions shows "
         "the whole name)."},
        {large,
         "3 settings file: FAILED, C:\\U\\Kelvane 4\\Plugin.ini, 1023 bytes: the plug-in reads files of at "
         "most 1022 bytes and ignores a longer one whole. Adobe Photoshop reports -30901. What to do: remove "
         "comments, blank lines or other sections until the file has at most 1022 bytes."},
        {odd,
         "3 settings file: FAILED, C:\\U\\Kelvane 4\\Plugin.ini, 40 bytes of at most 1022, UTF-8, CR LF line "
         "ends: the folder that the ApplicationPath value on line 2 names has characters that the system's code "
         "page (ANSI) cannot spell, and the system gives no short name for it (the folder does not exist, or its "
         "drive keeps no short names), so the plug-in cannot name it. Adobe Photoshop reports -30901. What to do: "
         "name the folder that holds Kelvane 4.exe as it exists, or install the application in a folder whose "
         "name has no such characters and name that folder."},
        {notText,
         "3 settings file: FAILED, C:\\U\\Kelvane 4\\Plugin.ini, 41 bytes of at most 1022, UTF-16 little-endian "
         "(Unicode), CR LF line ends: it is not valid UTF-16 little-endian (Unicode), so the plug-in cannot read "
         "its text. Adobe Photoshop reports -30901. What to do: save the file again in Notepad, as UTF-8 or ANSI."},
        {grown,
         "3 settings file: FAILED, C:\\U\\Kelvane 4\\Plugin.ini, 1022 bytes of at most 1022, UTF-16 "
         "little-endian (Unicode), CR LF line ends: in the system's code page (ANSI) its text takes 1460 bytes, "
         "and the plug-in reads at most 1022. Adobe Photoshop reports -30901. What to do: remove comments, blank "
         "lines or other sections, or save the file as UTF-8."},
        {vanished,
         "3 settings file: FAILED, C:\\U\\Kelvane 4\\Plugin.ini, 40 bytes: the file cannot be read. Adobe "
         "Photoshop reports -30901. What to do: close the program that has it open (an editor, say), or give "
         "yourself the right to read it."},
        {empty,
         "3 settings file: FAILED, C:\\U\\Kelvane 4\\Plugin.ini, 0 bytes: the file is empty. Adobe Photoshop reports "
         "-30901. What to do: write the two lines as INSTALL.txt says."},
        {oneByte,
         "3 settings file: FAILED, C:\\U\\Kelvane 4\\Plugin.ini, 1 byte of at most 1022, ANSI, no line end: no line "
         "holds [General]. Adobe Photoshop reports -30901. What to do: write [General] on one line and "
         "ApplicationPath=and the folder on the next."},
        {twoBytes,
         "3 settings file: FAILED, C:\\U\\Kelvane 4\\Plugin.ini, 2 bytes of at most 1022, ANSI, no line end: no line "
         "holds [General]. Adobe Photoshop reports -30901. What to do: write [General] on one line and "
         "ApplicationPath=and the folder on the next."},
        {typo,
         "3 settings file: FAILED, C:\\U\\Kelvane 4\\Plugin.ini, 40 bytes of at most 1022, ANSI, CR LF line "
         "ends: line 2 \"ApplicationPath:C:\\A\" has no \"=\" after ApplicationPath. Adobe Photoshop reports "
         "-30901. What to do: write the line as ApplicationPath=followed by the folder."},
    };
    for (const Row& row : rows) {
        // A default LeadBytes() makes every byte a character of its own, as a single-byte code
        // page does.
        EXPECT_EQ(StepLine(StepId::kSettingsFile, JudgeSettingsFile(row.facts, LeadBytes(), Same)), row.line);
    }
}

TEST(SettingsFileStep, TellsUtf16WithoutAMark) {
    // Zero bytes that alternate with text bytes, in either order over at least four bytes, look
    // like UTF-16.
    EXPECT_TRUE(LooksLikeUnmarkedUtf16(std::string("[\0G\0\r\0\n\0", 8)));
    EXPECT_TRUE(LooksLikeUnmarkedUtf16(std::string("\0[\0G", 4)));
    // The odd length of five bytes rejects it, as do all-zero bytes and a single two-byte pair.
    EXPECT_FALSE(LooksLikeUnmarkedUtf16(std::string("[\0G\0\r", 5)));
    EXPECT_FALSE(LooksLikeUnmarkedUtf16("[General]\r\n"));
    EXPECT_FALSE(LooksLikeUnmarkedUtf16(std::string("\0\0\0\0", 4)));
    EXPECT_FALSE(LooksLikeUnmarkedUtf16(std::string("[\0", 2)));
    SettingsFacts facts;
    facts.path = "C:\\U\\Kelvane 4\\Plugin.ini";
    facts.exists = true;
    facts.size = 24;
    facts.encoding = "UTF-16 without a byte-order mark";
    facts.lineEnds = "[General]\r\n";
    facts.status = SettingsStatus::kNoValue;
    // With unmarkedUtf16 set, the reason names the missing byte-order mark instead of the no-value
    // verdict of kNoValue.
    facts.unmarkedUtf16 = true;
    EXPECT_EQ(StepLine(StepId::kSettingsFile, JudgeSettingsFile(facts, LeadBytes(), Same)),
              "3 settings file: FAILED, C:\\U\\Kelvane 4\\Plugin.ini, 24 bytes of at most 1022, UTF-16 without a "
              "byte-order mark, CR LF line ends: UTF-16 without a byte-order mark, which the plug-in reads as ANSI "
              "text. Adobe Photoshop reports -30901. What to do: save it again as UTF-8 or ANSI.");
    // A read error comes before every other finding: the line drops the encoding and line ends and
    // gives the error after "cannot be read: ".
    facts.readError = "another program has it open and lets no one read it";
    const std::string line = StepLine(StepId::kSettingsFile, JudgeSettingsFile(facts, LeadBytes(), Same));
    EXPECT_EQ(line.substr(0, line.find(" What to do:")),
              "3 settings file: FAILED, C:\\U\\Kelvane 4\\Plugin.ini, 24 bytes: the file cannot be read: another "
              "program has it open and lets no one read it. Adobe Photoshop reports -30901.");
}

TEST(SettingsFileStep, NamesTheLineOfACharacterOutsideTheValueAndTheShortName) {
    SettingsFacts facts;
    facts.path = "C:\\U\\Kelvane 4\\Plugin.ini";
    facts.exists = true;
    facts.size = 60;
    facts.encoding = "UTF-8";
    facts.lineEnds = "; ?\r\n[General]\r\nApplicationPath=C:\\A\r\n";
    // A character that cannot be spelled outside the value fails the whole file, and the line it
    // is on is named.
    facts.status = SettingsStatus::kUnspellableOutside;
    facts.unspellableLine = 1;
    const std::string line = StepLine(StepId::kSettingsFile, JudgeSettingsFile(facts, LeadBytes(), Same));
    EXPECT_EQ(line.substr(0, line.find(" What to do:")),
              "3 settings file: FAILED, C:\\U\\Kelvane 4\\Plugin.ini, 60 bytes of at most 1022, UTF-8, CR LF line "
              "ends: line 1 holds a character that the system's code page (ANSI) cannot spell, outside the "
              "ApplicationPath value, so the plug-in refuses the whole file. Adobe Photoshop reports -30901.");
    facts.unspellableLine = 0;
    // The same file with kRead and a short-name spelling passes, and the line adds that the folder
    // is read by its short name.
    facts.status = SettingsStatus::kRead;
    facts.valueSpelling = FolderSpelling::kShortName;
    EXPECT_EQ(StepLine(StepId::kSettingsFile, JudgeSettingsFile(facts, LeadBytes(), Same)),
              "3 settings file: ok, C:\\U\\Kelvane 4\\Plugin.ini, 60 bytes of at most 1022, UTF-8, CR LF line ends, "
              "[General] and ApplicationPath= found; the code page cannot spell the folder, so it is read by its "
              "short name.");
}

// ---- Step 4 ----------------------------------------------------------------------

ApplicationFacts GoodApplication() {
    // Baseline that passes step 4: an absolute folder that holds the companion program, where the
    // longest exported path that fits equals the 259 limit, so every document name fits.
    ApplicationFacts f;
    f.value = "C:\\K";
    f.folder = "C:\\K\\";
    f.absolute = true;
    f.folderState = PathState::kFolder;
    f.companionFound = true;
    f.longestFilePath = 259;
    f.exportedPathLimit = 259;
    f.shortestFilePath = 30;
    return f;
}

TEST(ApplicationStep, NamesWhatTheLaunchRefuses) {
    ApplicationFacts empty = GoodApplication();
    empty.folderEmpty = true;
    ApplicationFacts variable = GoodApplication();
    variable.value = variable.folder = "%ProgramFiles%\\K";
    variable.valueHasVariable = true;
    variable.absolute = false;
    ApplicationFacts file = GoodApplication();
    file.folderState = PathState::kFile;
    ApplicationFacts tooLong = GoodApplication();
    // No exported path fits at all, so the step fails, naming the 518-character command line.
    tooLong.longestFilePath = 0;
    ApplicationFacts tight = GoodApplication();
    // 200 is below the limit of 259, so the step still passes but gives 200 as the longest path
    // that fits.
    tight.longestFilePath = 200;
    ApplicationFacts shortestOnly = GoodApplication();
    // Even when only the shortest path fits, the step passes, giving 30 as the limit.
    shortestOnly.longestFilePath = shortestOnly.shortestFilePath;
    ApplicationFacts empty0 = GoodApplication();
    // A companion that is not a program, with the default size, is reported as an empty file; with
    // 20 bytes it is reported as a file with no program header.
    empty0.companionIsProgram = false;
    ApplicationFacts text = empty0;
    text.companionSize = 20;
    ApplicationFacts path259 = GoodApplication();
    // The executable's path may reach 259 characters; at 260 the step fails.
    path259.executableLength = 259;
    ApplicationFacts path260 = GoodApplication();
    path260.executableLength = 260;
    ApplicationFacts quoted = GoodApplication();
    // A leading quotation mark makes the value no full path, so the step fails.
    quoted.value = quoted.folder = "\"C:\\K";
    quoted.folderQuoted = true;
    quoted.absolute = false;
    struct Row {
        ApplicationFacts facts;
        std::string line;
    } rows[] = {
        {GoodApplication(),
         "4 application: ok, ApplicationPath=C:\\K is used as the folder C:\\K\\, which holds "
         "Kelvane 4.exe; the command line fits for every document name."},
        {tight,
         "4 application: ok, ApplicationPath=C:\\K is used as the folder C:\\K\\, which holds Kelvane 4.exe; "
         "the command line fits while the exported file's path has at most 200 characters (a longer document "
         "name gives -30901)."},
        {shortestOnly,
         "4 application: ok, ApplicationPath=C:\\K is used as the folder C:\\K\\, which holds Kelvane 4.exe; "
         "the command line fits while the exported file's path has at most 30 characters (a longer document "
         "name gives -30901)."},
        {quoted,
         "4 application: FAILED, ApplicationPath=\"C:\\K is used as the folder \"C:\\K, which holds a quotation "
         "mark, which makes it no full path. Adobe Photoshop reports -30901."},
        {empty, "4 application: FAILED, ApplicationPath is empty. Adobe Photoshop reports -30901."},
        {empty0,
         "4 application: FAILED, ApplicationPath=C:\\K is used as the folder C:\\K\\, which holds Kelvane 4.exe, but "
         "that is an empty file. Adobe Photoshop reports -30901."},
        {text,
         "4 application: FAILED, ApplicationPath=C:\\K is used as the folder C:\\K\\, which holds Kelvane 4.exe, but "
         "that is no program that Windows can start (20 bytes without the header of a 64-bit or 32-bit program). "
         "Adobe Photoshop reports -30901."},
        {path259,
         "4 application: ok, ApplicationPath=C:\\K is used as the folder C:\\K\\, which holds Kelvane 4.exe; the "
         "command line fits for every document name."},
        {path260,
         "4 application: FAILED, ApplicationPath=C:\\K is used as the folder C:\\K\\, where Kelvane 4.exe has a path "
         "of 260 characters: Windows starts no program by a path of more than 259. Adobe Photoshop reports -30901."},
        {variable,
         "4 application: FAILED, ApplicationPath=%ProgramFiles%\\K is used as the folder %ProgramFiles%\\K, "
         "which holds %VARIABLE%, which the plug-in does not expand, and so is no full path. Adobe "
         "Photoshop reports -30901."},
        {file,
         "4 application: FAILED, ApplicationPath=C:\\K is used as the folder C:\\K\\, which is a file, not a "
         "folder. Adobe Photoshop reports -30901."},
        {tooLong,
         "4 application: FAILED, ApplicationPath=C:\\K is used as the folder C:\\K\\, which holds Kelvane "
         "4.exe, but the command line with it and an exported file would pass 518 characters. Adobe "
         "Photoshop reports -30901."},
    };
    // Each row is compared only up to its advice, as in step 1.
    for (const Row& row : rows) {
        const std::string line = StepLine(StepId::kApplication, JudgeApplication(row.facts));
        EXPECT_EQ(line.substr(0, line.find(" What to do:")), row.line);
    }
    // A name between two percent signs counts as a variable; a lone sign, as in "100%", and an
    // empty pair, "%%", do not.
    EXPECT_TRUE(HoldsVariable("%APPDATA%\\K"));
    EXPECT_FALSE(HoldsVariable("C:\\100%\\K"));
    EXPECT_FALSE(HoldsVariable("C:\\%%\\K"));
    EXPECT_FALSE(HoldsVariable("C:\\Program Files\\K"));
    // As a batch file writes it: the doubled signs still hold the variable.
    EXPECT_TRUE(HoldsVariable("%%ProgramFiles%%\\K"));
}

// ---- Step 5 ----------------------------------------------------------------------

// A file header: "MZ", the signature's offset at 0x3C, "PE\0\0" and the machine.
std::string Header(uint16_t machine, uint32_t signatureAt = 0x80) {
    // Starts from 0x100 zero bytes with "MZ" and writes the signature offset at 0x3C.
    std::string head(0x100, '\0');
    head[0] = 'M';
    head[1] = 'Z';
    // Writes the offset in little-endian order, one byte at a time.
    for (int i = 0; i < 4; ++i) head[0x3C + i] = static_cast<char>(signatureAt >> (8 * i));
    // Writes "PE\0\0" and the machine only when all six bytes fit within 0x100. At 0xFC they would
    // end at 0x102, so only the offset is written; 0x7FFFFFFF plus 6 still fits in uint32_t, so
    // the check itself does not wrap.
    if (signatureAt + 6 <= head.size()) {
        head.replace(signatureAt, 4, std::string("PE\0\0", 4));
        // The machine is written low byte first, as the header stores it.
        head[signatureAt + 4] = static_cast<char>(machine & 0xFF);
        head[signatureAt + 5] = static_cast<char>(machine >> 8);
    }
    return head;
}

TEST(CopiesStep, ReadsTheMachineAndTheVersion) {
    // MachineOf gives 0 whenever no machine can be read: the signature lies past the bytes read,
    // the offset is out of range, the input is too short, or there is no "MZ".
    EXPECT_EQ(MachineOf(Header(0x8664)), 0x8664);
    EXPECT_EQ(MachineOf(Header(0x014C)), 0x014C);
    EXPECT_EQ(MachineOf(Header(0x8664, 0xFC)), 0);  // the signature runs past the bytes read
    EXPECT_EQ(MachineOf(Header(0x8664, 0x7FFFFFFF)), 0);
    EXPECT_EQ(MachineOf("MZ"), 0);
    EXPECT_EQ(MachineOf(std::string(0x100, 'x')), 0);
    EXPECT_EQ(MachineName(0x8664), "64-bit (x64)");
    EXPECT_EQ(MachineName(0x014C), "32-bit (x86)");
    // An unknown machine is named by its value in four uppercase hex digits.
    EXPECT_EQ(MachineName(0x01C4), "machine 0x01C4");
    EXPECT_EQ(MachineName(0xAA64), "ARM64");
    // The version is taken only from an about text that begins with the plug-in's own name; any
    // other name, or an empty text, gives an empty string.
    EXPECT_EQ(AboutVersion("Kelvane 4 Plugin (64-Bit) v1.71\n\n\nAn Export plug-in module"), "v1.71");
    EXPECT_EQ(AboutVersion("Other Plugin (64-Bit) v1.71\n"), "");
    EXPECT_EQ(AboutVersion(""), "");
}

TEST(CopiesStep, TwoCopiesForOneInstallationOrAForeignMachineIsAProblem) {
    // The copies hold a path, a version and a machine; shared lists the indexes of the copies in
    // the shared folder. An installation with no machine given is reported as a program that could
    // not be read and is taken as x64.
    CopiesFacts f;
    f.sharedFolder = "C:\\CC";
    f.copies = {{"C:\\CC\\A.8be", "v1.71", 0x8664}, {"D:\\PS\\Plug-ins\\B.8be", "v1.61", 0x8664}};
    f.shared = {0};
    f.installations = {{"2025", {}}};
    EXPECT_EQ(StepLine(StepId::kCopies, JudgeCopies(f)),
              "5 plug-in copies: ok, C:\\CC\\A.8be (v1.71, 64-bit (x64)), D:\\PS\\Plug-ins\\B.8be (v1.61, 64-bit "
              "(x64)) in C:\\CC and the plug-in folders of 1 registered installation; Adobe Photoshop 2025, whose "
              "program could not be read (taken as x64), loads C:\\CC\\A.8be (v1.71, 64-bit (x64)).");
    // The second installation's own list {1, 0} repeats index 0, which is already shared, yet the
    // line counts 2 copies, not 3.
    f.installations = {{"2025", {}}, {"2024", {1, 0}}};
    const StepResult twice = JudgeCopies(f);
    // The export works either way: the line names no code of the host.
    EXPECT_EQ(StepLine(StepId::kCopies, twice),
              "5 plug-in copies: PROBLEM, Adobe Photoshop 2024 loads 2 copies: C:\\CC\\A.8be (v1.71, 64-bit (x64)), "
              "D:\\PS\\Plug-ins\\B.8be (v1.61, 64-bit (x64)). What to do: keep the one module for your generation of "
              "Adobe Photoshop and delete the others: every copy adds the same menu entry.");
    EXPECT_FALSE(twice.passed);
    // Host code 0 on a failed result is what makes the line read PROBLEM with no reported code.
    EXPECT_EQ(twice.hostCode, 0);
    EXPECT_EQ(twice.found,
              "Adobe Photoshop 2024 loads 2 copies: C:\\CC\\A.8be (v1.71, 64-bit (x64)), "
              "D:\\PS\\Plug-ins\\B.8be (v1.61, 64-bit (x64)).");
    // Without installations, two copies in the shared folder are reported against the folder
    // itself.
    f.installations.clear();
    f.shared = {0, 1};
    EXPECT_EQ(JudgeCopies(f).found,
              "C:\\CC holds 2 copies: C:\\CC\\A.8be (v1.71, 64-bit (x64)), "
              "D:\\PS\\Plug-ins\\B.8be (v1.61, 64-bit (x64)).");
    // A 32-bit copy is reported even when two copies share the folder, and the line then names
    // only the foreign machine.
    f.copies[1].machine = 0x014C;
    EXPECT_EQ(JudgeCopies(f).found,
              "D:\\PS\\Plug-ins\\B.8be is 32-bit (x86), which a 64-bit Adobe Photoshop does not load.");
}

// The question users ask most: "it does not show up". No registered installation
// loads a working copy, and the step says what stands where instead.
TEST(CopiesStep, NoHostLoadsAWorkingCopy) {
    const std::string module = "C:\\CC\\Kelvane 4\\Kelvane4_PH7_x64.8be";
    const std::string reads = ". Adobe Photoshop reads plug-ins from C:\\CC, D:\\PS\\Plug-ins.";
    const std::string none =
        "no installation of Adobe Photoshop registered here loads a working copy of the plug-in, so none shows it in "
        "its Export menu: ";
    struct Row {
        const char* name;
        bool registered;  // an installation of the host
        std::vector<FoundCopy> shared;
        std::vector<OddFile> odd;
        bool setupInstalled;  // the uninstall entry names module
        ModuleKind recorded;  // what stands there now
        bool whereHostsRead;
        std::string found;
    };
    // Every row fails with host code 0, so the copies step never names a host code, whatever it
    // finds.
    const Row rows[] = {
        {"no host registered, nothing installed", false, {}, {}, false, ModuleKind::kMissing, false,
         "no installation of Adobe Photoshop is registered on this computer (HKLM\\SOFTWARE\\Adobe\\Photoshop names "
         "none), so none is known to load the plug-in; there is no copy in C:\\CC, D:\\PS\\Plug-ins."},
        {"no host registered, a copy in the shared folder", false, {{"C:\\CC\\A.8be", "v1.71", 0x8664}}, {}, false,
         ModuleKind::kMissing, false,
         "no installation of Adobe Photoshop is registered on this computer (HKLM\\SOFTWARE\\Adobe\\Photoshop names "
         "none), so none is known to load the plug-in; C:\\CC\\A.8be (v1.71, 64-bit (x64)) is in C:\\CC."},
        {"after an uninstall", true, {}, {}, false, ModuleKind::kMissing, false,
         none + "there is no copy in C:\\CC, D:\\PS\\Plug-ins" + reads},
        {"the module deleted", true, {}, {}, true, ModuleKind::kMissing, true,
         none + "the module that the setup installed, " + module + ", is gone" + reads},
        {"the module empty", true, {}, {{module, true}}, true, ModuleKind::kEmpty, true,
         none + module + " is an empty file" + reads},
        {"the module replaced by another maker's file", true, {}, {{module, false}}, true, ModuleKind::kForeign, true,
         none + module + " is no copy of the plug-in, though it has a module's name" + reads},
        {"installed where no host looks", true, {}, {}, true, ModuleKind::kCopy, false,
         none + module + ", which the setup installed, lies in no folder that Adobe Photoshop reads" + reads},
    };
    for (const Row& row : rows) {
        CopiesFacts f;
        f.sharedFolder = "C:\\CC";
        f.folders = {"C:\\CC", "D:\\PS\\Plug-ins"};
        f.copies = row.shared;
        // Every copy of the row is placed in the shared folder.
        for (size_t i = 0; i < row.shared.size(); ++i) f.shared.push_back(i);
        // A registered installation is an x64 program that uses no folders of its own.
        if (row.registered) f.installations = {{"2025", {}, 0x8664}};
        f.odd = row.odd;
        if (row.setupInstalled) f.recorded = module;
        f.recordedKind = row.recorded;
        f.recordedWhereHostsRead = row.whereHostsRead;
        const StepResult result = JudgeCopies(f);
        EXPECT_FALSE(result.passed) << row.name;
        EXPECT_EQ(result.hostCode, 0) << row.name;
        EXPECT_EQ(result.found, row.found) << row.name;
    }
    // The full line for a registered host and no copy at all, including the advice that names each
    // module file.
    CopiesFacts gone;
    gone.sharedFolder = "C:\\CC";
    gone.folders = {"C:\\CC"};
    gone.installations = {{"2025", {}, 0x8664}};
    EXPECT_EQ(StepLine(StepId::kCopies, JudgeCopies(gone)),
              "5 plug-in copies: PROBLEM, " + none +
                  "there is no copy in C:\\CC. Adobe Photoshop reads plug-ins from C:\\CC. What to do: run the setup "
                  "again, or copy the module for your Adobe Photoshop (Kelvane4_PH7_x64.8be for the later generation, "
                  "Kelvane4_PH6_x64.8be for the earlier one, Kelvane4_PH7_arm64.8be where it runs as an ARM64 program) "
                  "into one of those folders; then restart Adobe Photoshop.");
}

TEST(CopiesStep, EachHostLoadsTheCopiesOfItsOwnMachine) {
    // A host's machine decides which copies it loads. An x64 host that loads none is accepted
    // while an ARM64 host loads one, but an ARM64 host that loads none, or an ARM64 copy with no
    // ARM64 host, fails.
    const FoundCopy x64{"C:\\CC\\K.8be", "v1.71", 0x8664};
    const FoundCopy arm64{"C:\\CC\\K_arm64.8be", "v1.71", 0xAA64};
    const Installation arm64Host{"2025", {}, 0xAA64};
    const Installation x64Host{"2024", {}, 0x8664};
    struct Row {
        const char* name;
        std::vector<FoundCopy> copies;
        std::vector<Installation> installations;
        bool passed;
        std::string found;
    };
    const Row rows[] = {
        {"both machines, a host of each",
         {x64, arm64},
         {arm64Host, x64Host},
         true,
         "C:\\CC\\K.8be (v1.71, 64-bit (x64)), C:\\CC\\K_arm64.8be (v1.71, ARM64) in C:\\CC and the plug-in "
         "folders of 2 registered installations; Adobe Photoshop 2025, an ARM64 program, loads C:\\CC\\K_arm64.8be "
         "(v1.71, ARM64); Adobe Photoshop 2024, an x64 program, loads C:\\CC\\K.8be (v1.71, 64-bit (x64))."},
        {"an x64 host beside an ARM64 copy it does not load",
         {arm64},
         {arm64Host, x64Host},
         true,
         "C:\\CC\\K_arm64.8be (v1.71, ARM64) in C:\\CC and the plug-in folders of 2 registered installations; "
         "Adobe Photoshop 2025, an ARM64 program, loads C:\\CC\\K_arm64.8be (v1.71, ARM64); Adobe Photoshop 2024, an "
         "x64 program, loads none."},
        {"an ARM64 copy and no ARM64 host",
         {arm64},
         {x64Host},
         false,
         "C:\\CC\\K_arm64.8be is ARM64, which only an ARM64 Adobe Photoshop loads, and no installation registered "
         "here is one."},
        {"an ARM64 host with only the x64 copy",
         {x64},
         {arm64Host},
         false,
         "Adobe Photoshop 2025, an ARM64 program, loads none of the copies in its folders: C:\\CC\\K.8be (v1.71, "
         "64-bit (x64))."},
        {"two ARM64 copies for one ARM64 host",
         {arm64, FoundCopy{"C:\\CC\\Copy.8be", "v1.71", 0xAA64}},
         {arm64Host},
         false,
         "Adobe Photoshop 2025 loads 2 copies: C:\\CC\\K_arm64.8be (v1.71, ARM64), C:\\CC\\Copy.8be (v1.71, "
         "ARM64)."},
    };
    for (const Row& row : rows) {
        CopiesFacts f;
        f.sharedFolder = "C:\\CC";
        f.copies = row.copies;
        // Every copy is placed in the shared folder, so each host sees all of them and only its
        // machine filters them.
        for (size_t i = 0; i < row.copies.size(); ++i) f.shared.push_back(i);
        f.installations = row.installations;
        const StepResult result = JudgeCopies(f);
        EXPECT_EQ(result.passed, row.passed) << row.name;
        EXPECT_EQ(result.found, row.found) << row.name;
    }
}

}  // namespace
