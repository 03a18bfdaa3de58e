// The check's pure verdicts, step by step, against lines written out: what a user
// reads for each set-up, and the code the line names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApplicationStep.h"
#include "ByteCount.h"
#include "CopiesStep.h"
#include "ExitCodes.h"
#include "SettingsFileStep.h"
#include "StepReport.h"
#include "TemporaryFolderStep.h"

namespace {

using namespace check;

std::string Same(const std::string& text) { return text; }

// ---- The walk --------------------------------------------------------------------

std::vector<Step> Walk(std::vector<bool> passes, std::vector<int>& ran) {
    std::vector<Step> steps;
    const StepId ids[] = {StepId::kTemporaryFolder, StepId::kProfileFolder, StepId::kSettingsFile, StepId::kApplication,
                          StepId::kCopies};
    for (size_t i = 0; i < passes.size(); ++i) {
        const bool pass = passes[i];
        steps.push_back(Step{ids[i], [pass, i, &ran] {
                                 ran.push_back(static_cast<int>(i + 1));
                                 return pass ? Passed("fine.") : Failed(i < 4 ? -50 : 0, "broken.", "mend it.");
                             }});
    }
    return steps;
}

TEST(WalkSteps, StopsAtTheFirstFailureWithItsCode) {
    std::vector<int> ran;
    WalkOutcome outcome = WalkSteps(Walk({true, true, false, false, true}, ran), false);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(outcome.exitCode, kExitSettingsFile);
    EXPECT_EQ(outcome.text,
              "1 temporary folder: ok, fine.\n"
              "2 profile folder: ok, fine.\n"
              "3 settings file: FAILED, broken. Adobe Photoshop reports -50. What to do: mend it.\n");

    ran.clear();
    outcome = WalkSteps(Walk({true, true, true, true, false}, ran), false);
    EXPECT_EQ(outcome.exitCode, kExitCopiesNeedCare);
    EXPECT_EQ(outcome.text,
              "1 temporary folder: ok, fine.\n2 profile folder: ok, fine.\n3 settings file: ok, fine.\n"
              "4 application: ok, fine.\nAn export reaches the start of Kelvane 4.exe.\n"
              "5 plug-in copies: PROBLEM, broken. What to do: mend it.\n");

    ran.clear();
    outcome = WalkSteps(Walk({true, true, true, true, true}, ran), false);
    EXPECT_EQ(outcome.exitCode, kExitLaunchReached);
    EXPECT_EQ(ran.size(), 5u);
}

TEST(WalkSteps, QuietPrintsOnlyTheFailingLine) {
    std::vector<int> ran;
    WalkOutcome outcome = WalkSteps(Walk({true, false, true}, ran), true);
    EXPECT_EQ(outcome.exitCode, kExitProfileFolder);
    EXPECT_EQ(outcome.text, "2 profile folder: FAILED, broken. Adobe Photoshop reports -50. What to do: mend it.\n");
    outcome = WalkSteps(Walk({true, true, true, true, true}, ran), true);
    EXPECT_EQ(outcome.text, "");
}

// ---- Step 1 ----------------------------------------------------------------------

TemporaryFolderFacts GoodTemp() {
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

ImageSize Image(uint32_t width, uint32_t height, int bits) { return ImageSize{true, width, height, bits}; }

TEST(TemporaryFolderStep, ExportedFileBytesAreTheHeaderAndSixOrTwelveAPixel) {
    EXPECT_EQ(ExportedFileBytes(Image(600, 400, 16)), 1440017u);  // "P6\n600\n400\n65535\n" is 17 bytes
    EXPECT_EQ(ExportedFileBytes(Image(600, 400, 8)), 1440017u);
    EXPECT_EQ(ExportedFileBytes(Image(1, 1, 32)), 27u);  // "PF\n1\n1\n-1.0000\n" is 15 bytes
    EXPECT_EQ(ExportedFileBytes(Image(30000, 30000, 16)), 5400000021u);
}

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
    held.files = {{"a.ppm", 300000, true}, {"b.ppm", 500000, false}};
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
    for (const Row& row : rows) {
        const std::string line = StepLine(StepId::kTemporaryFolder, JudgeTemporaryFolder(row.facts, row.image));
        EXPECT_EQ(line.substr(0, line.find(" What to do:")), row.line) << row.name;
    }
}

TEST(TemporaryFolderStep, TheSourceIsTheFirstVariableSet) {
    EXPECT_EQ(TempFolderSource(true, true, true), "TMP");
    EXPECT_EQ(TempFolderSource(false, true, true), "TEMP");
    EXPECT_EQ(TempFolderSource(false, false, true), "USERPROFILE");
    EXPECT_EQ(TempFolderSource(false, false, false), "the Windows folder");
}

TEST(ByteCount, RoundsDownToOneDecimal) {
    EXPECT_EQ(ByteCount(1), "1 byte");
    EXPECT_EQ(ByteCount(9999), "9999 bytes");
    EXPECT_EQ(ByteCount(10000), "10.0 kB");
    EXPECT_EQ(ByteCount(999999), "999.9 kB");
    EXPECT_EQ(ByteCount(1000000), "1.0 MB");
    EXPECT_EQ(ByteCount(5400000021u), "5.4 GB");
    EXPECT_EQ(ByteCount(1999999999999999ull), "1999.9 TB");
}

// ---- Step 3 ----------------------------------------------------------------------

TEST(SettingsFileStep, DescribesLineEnds) {
    EXPECT_EQ(DescribeLineEnds("a\r\nb\r\n"), "CR LF line ends");
    EXPECT_EQ(DescribeLineEnds("a\nb\n"), "LF line ends");
    EXPECT_EQ(DescribeLineEnds("a\r\nb\nc"), "mixed CR LF and LF line ends, the last line without one");
    EXPECT_EQ(DescribeLineEnds("a\rb\r"), "CR line ends");
    EXPECT_EQ(DescribeLineEnds("a=b"), "no line end");
}

TEST(SettingsFileStep, FoldersThatLookMeant) {
    for (const char* name : {"Kelvane4", "kelvane_4", "Kelvane 4 ", "Kelvnae 4", "Kelvane-4"}) {
        EXPECT_TRUE(LooksLikeSettingsFolder(name)) << name;
    }
    for (const char* name : {"Kelvane 4", "kelvane 4", "Documents", "Kelvane 5 beta", "AppData"}) {
        EXPECT_FALSE(LooksLikeSettingsFolder(name)) << name;
    }
}

TEST(SettingsFileStep, SaysWhyTheFileIsNotRead) {
    SettingsFacts missing;
    missing.path = "C:\\U\\Kelvane 4\\Plugin.ini";
    SettingsFacts textExtension = missing;
    textExtension.nearMisses = {{NearMissKind::kTextExtension, "C:\\U\\Kelvane 4\\Plugin.ini.txt"}};
    SettingsFacts large = missing;
    large.exists = true;
    large.size = 1023;
    SettingsFacts odd = large;
    odd.size = 40;
    odd.encoding = "UTF-8";
    odd.lineEnds = "[General]\r\nApplicationPath=C:\\?\r\n";
    SettingsFacts typo = odd;
    typo.encoding = "ANSI";
    typo.converted = true;
    typo.parsedText = "[General]\r\nApplicationPath:C:\\A\r\n";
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
         "ends: it holds characters that the system's code page (ANSI) cannot spell, or is not valid UTF-8; the "
         "plug-in uses paths in that code page only. Adobe Photoshop reports -30901. What to do: install the "
         "application in a folder whose name has no such characters and name that folder, or save the file "
         "again in Notepad."},
        {typo,
         "3 settings file: FAILED, C:\\U\\Kelvane 4\\Plugin.ini, 40 bytes of at most 1022, ANSI, CR LF line "
         "ends: line 2 \"ApplicationPath:C:\\A\" has no \"=\" after ApplicationPath. Adobe Photoshop reports "
         "-30901. What to do: write the line as ApplicationPath=followed by the folder."},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(StepLine(StepId::kSettingsFile, JudgeSettingsFile(row.facts, LeadBytes(), Same)), row.line);
    }
}

// ---- Step 4 ----------------------------------------------------------------------

ApplicationFacts GoodApplication() {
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
    tooLong.longestFilePath = 0;
    ApplicationFacts tight = GoodApplication();
    tight.longestFilePath = 200;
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
        {empty, "4 application: FAILED, ApplicationPath is empty. Adobe Photoshop reports -30901."},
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
    for (const Row& row : rows) {
        const std::string line = StepLine(StepId::kApplication, JudgeApplication(row.facts));
        EXPECT_EQ(line.substr(0, line.find(" What to do:")), row.line);
    }
    EXPECT_TRUE(HoldsVariable("%APPDATA%\\K"));
    EXPECT_FALSE(HoldsVariable("C:\\100%\\K"));
    EXPECT_FALSE(HoldsVariable("C:\\%%\\K"));
}

// ---- Step 5 ----------------------------------------------------------------------

// A file header: "MZ", the signature's offset at 0x3C, "PE\0\0" and the machine.
std::string Header(uint16_t machine, uint32_t signatureAt = 0x80) {
    std::string head(0x100, '\0');
    head[0] = 'M';
    head[1] = 'Z';
    for (int i = 0; i < 4; ++i) head[0x3C + i] = static_cast<char>(signatureAt >> (8 * i));
    if (signatureAt + 6 <= head.size()) {
        head.replace(signatureAt, 4, std::string("PE\0\0", 4));
        head[signatureAt + 4] = static_cast<char>(machine & 0xFF);
        head[signatureAt + 5] = static_cast<char>(machine >> 8);
    }
    return head;
}

TEST(CopiesStep, ReadsTheMachineAndTheVersion) {
    EXPECT_EQ(MachineOf(Header(0x8664)), 0x8664);
    EXPECT_EQ(MachineOf(Header(0x014C)), 0x014C);
    EXPECT_EQ(MachineOf(Header(0x8664, 0xFC)), 0);  // the signature runs past the bytes read
    EXPECT_EQ(MachineOf(Header(0x8664, 0x7FFFFFFF)), 0);
    EXPECT_EQ(MachineOf("MZ"), 0);
    EXPECT_EQ(MachineOf(std::string(0x100, 'x')), 0);
    EXPECT_EQ(MachineName(0x8664), "64-bit (x64)");
    EXPECT_EQ(MachineName(0x014C), "32-bit (x86)");
    EXPECT_EQ(MachineName(0x01C4), "machine 0x01C4");
    EXPECT_EQ(AboutVersion("Kelvane 4 Plugin (64-Bit) v1.71\n\n\nAn Export plug-in module"), "v1.71");
    EXPECT_EQ(AboutVersion("Other Plugin (64-Bit) v1.71\n"), "");
    EXPECT_EQ(AboutVersion(""), "");
}

TEST(CopiesStep, TwoCopiesForOneInstallationOrAForeignMachineIsAProblem) {
    CopiesFacts f;
    f.sharedFolder = "C:\\CC";
    f.copies = {{"C:\\CC\\A.8be", "v1.71", 0x8664}, {"D:\\PS\\Plug-ins\\B.8be", "v1.61", 0x8664}};
    f.shared = {0};
    f.installations = {{"2025", {}}};
    EXPECT_EQ(StepLine(StepId::kCopies, JudgeCopies(f)),
              "5 plug-in copies: ok, C:\\CC\\A.8be (v1.71, 64-bit (x64)), D:\\PS\\Plug-ins\\B.8be (v1.61, 64-bit "
              "(x64)) in C:\\CC and the plug-in folders of 1 registered installation; no installation loads two.");
    f.installations = {{"2025", {}}, {"2024", {1, 0}}};
    const StepResult twice = JudgeCopies(f);
    EXPECT_FALSE(twice.passed);
    EXPECT_EQ(twice.hostCode, 0);
    EXPECT_EQ(twice.found,
              "Adobe Photoshop 2024 loads 2 copies: C:\\CC\\A.8be (v1.71, 64-bit (x64)), "
              "D:\\PS\\Plug-ins\\B.8be (v1.61, 64-bit (x64)).");
    f.installations.clear();
    f.shared = {0, 1};
    EXPECT_EQ(JudgeCopies(f).found,
              "C:\\CC holds 2 copies: C:\\CC\\A.8be (v1.71, 64-bit (x64)), "
              "D:\\PS\\Plug-ins\\B.8be (v1.61, 64-bit (x64)).");
    f.copies[1].machine = 0x014C;
    EXPECT_EQ(JudgeCopies(f).found,
              "D:\\PS\\Plug-ins\\B.8be is 32-bit (x86), which a 64-bit Adobe Photoshop does not load.");
    EXPECT_EQ(JudgeCopies(CopiesFacts{"C:\\CC", {}, {}, {}}).found,
              "no copy in C:\\CC and the plug-in folders of 0 registered installations.");
}

}  // namespace
