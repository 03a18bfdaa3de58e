// The check's command line, as rows of arguments and what they give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CheckOptions.h"
#include "ExitCodes.h"

namespace {

using check::Mode;

// One row per case: the arguments, whether they parse, and the Options fields expected when they
// do. The defaults give the values the parse should leave untouched.
struct OptionsCase {
    // Used as the gtest parameter name, so each one must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::vector<std::string> arguments;
    // True means parsed.error is empty; a false row checks nothing else, so its other fields stay
    // at their defaults.
    bool usable;
    Mode mode = Mode::kCheck;
    bool quiet = false;
    // Width and height stay 0 unless --image is given.
    uint32_t width = 0;
    uint32_t height = 0;
    int bits = 0;
    // The folder given to --write-settings.
    std::string folder = "";
    bool force = false;
    // Filled by both --is-copy and --host-machine, as the IsCopy and HostMachine rows show.
    std::string file = "";
    bool keepWorking = false;
    // The name given to --document, which is accepted only in check mode.
    std::string document = "";
};

// An empty fixture; TestWithParam supplies GetParam for each row.
class OptionsTable : public testing::TestWithParam<OptionsCase> {};

TEST_P(OptionsTable, Parses) {
    const OptionsCase& c = GetParam();
    const check::ParsedOptions parsed = check::ParseOptions(c.arguments);
    // ASSERT stops a row whose acceptance is wrong and prints the parser's error message.
    ASSERT_EQ(parsed.error.empty(), c.usable) << parsed.error;
    if (!c.usable) return;
    const check::Options& o = parsed.options;
    EXPECT_EQ(o.mode, c.mode);
    EXPECT_EQ(o.quiet, c.quiet);
    // given is expected exactly when bits is non-zero; this holds because every accepted row with
    // --image also has --bits, and ImageWithoutBits and BitsWithoutImage are both rejected.
    EXPECT_EQ(o.image.given, c.bits != 0);
    EXPECT_EQ(o.image.width, c.width);
    EXPECT_EQ(o.image.height, c.height);
    EXPECT_EQ(o.image.bits, c.bits);
    EXPECT_EQ(o.folder, c.folder);
    EXPECT_EQ(o.force, c.force);
    EXPECT_EQ(o.file, c.file);
    EXPECT_EQ(o.keepWorking, c.keepWorking);
    EXPECT_EQ(o.document, c.document);
}

// Contains spaces, yet it reaches the parser as a single argument.
const std::string kFolder = "C:\\Program Files\\Kelvane 4";

// The rows use positional aggregate initialisation, so every value follows the field order. For
// example, WriteKeepingWorking must spell out an empty file before keepWorking can be true. Sides
// run up to 2147483647, the largest int32, and 2147483648 is rejected. A side must be unsigned and
// non-zero and needs an x or X on each side of its digits, and bits must be a listed value such as
// 8, 16 or 32 but not 12. --write-settings, --is-copy and --host-machine exclude one another,
// --quiet and --document, in either order.
INSTANTIATE_TEST_SUITE_P(
    Rows, OptionsTable,
    testing::Values(
        OptionsCase{"Nothing", {}, true, Mode::kCheck, false, 0, 0, 0, "", false},
        OptionsCase{"Quiet", {"--quiet"}, true, Mode::kCheck, true, 0, 0, 0, "", false},
        OptionsCase{
            "Image", {"--image", "6000x4000", "--bits", "16"}, true, Mode::kCheck, false, 6000, 4000, 16, "", false},
        OptionsCase{"ImageUpperX",
                    {"--bits", "32", "--image", "1X2", "--quiet"},
                    true,
                    Mode::kCheck,
                    true,
                    1,
                    2,
                    32,
                    "",
                    false},
        OptionsCase{"LargestSide",
                    {"--image", "2147483647x1", "--bits", "8"},
                    true,
                    Mode::kCheck,
                    false,
                    2147483647u,
                    1,
                    8,
                    "",
                    false},
        OptionsCase{"SideTooLarge", {"--image", "2147483648x1", "--bits", "8"}, false},
        OptionsCase{"ZeroSide", {"--image", "0x10", "--bits", "8"}, false},
        OptionsCase{"SignedSide", {"--image", "+5x10", "--bits", "8"}, false},
        OptionsCase{"NoCross", {"--image", "6000", "--bits", "8"}, false},
        OptionsCase{"NoWidth", {"--image", "x4000", "--bits", "8"}, false},
        OptionsCase{"NoHeight", {"--image", "6000x", "--bits", "8"}, false},
        OptionsCase{"ImageWithoutBits", {"--image", "10x10"}, false},
        OptionsCase{"BitsWithoutImage", {"--bits", "8"}, false},
        OptionsCase{"OddBits", {"--image", "10x10", "--bits", "12"}, false},
        OptionsCase{"MissingValue", {"--image"}, false},
        OptionsCase{"Write", {"--write-settings", kFolder}, true, Mode::kWriteSettings, false, 0, 0, 0, kFolder, false},
        OptionsCase{"WriteForced",
                    {"--write-settings", kFolder, "--force"},
                    true,
                    Mode::kWriteSettings,
                    false,
                    0,
                    0,
                    0,
                    kFolder,
                    true},
        OptionsCase{"ForceFirst",
                    {"--force", "--write-settings", kFolder},
                    true,
                    Mode::kWriteSettings,
                    false,
                    0,
                    0,
                    0,
                    kFolder,
                    true},
        OptionsCase{"WriteKeepingWorking",
                    {"--write-settings", kFolder, "--force", "--keep-working"},
                    true,
                    Mode::kWriteSettings,
                    false,
                    0,
                    0,
                    0,
                    kFolder,
                    true,
                    "",
                    true},
        OptionsCase{"KeepWorkingAlone", {"--keep-working"}, false},
        OptionsCase{"WriteEmpty", {"--write-settings", ""}, false},
        OptionsCase{"WriteWithoutFolder", {"--write-settings"}, false}, OptionsCase{"ForceAlone", {"--force"}, false},
        OptionsCase{"WriteQuiet", {"--write-settings", kFolder, "--quiet"}, false},
        OptionsCase{"IsCopy",
                    {"--is-copy", "C:\\Plug-ins\\Copy of it.8be"},
                    true,
                    Mode::kIsCopy,
                    false,
                    0,
                    0,
                    0,
                    "",
                    false,
                    "C:\\Plug-ins\\Copy of it.8be"},
        OptionsCase{"IsCopyWithoutFile", {"--is-copy"}, false}, OptionsCase{"IsCopyEmpty", {"--is-copy", ""}, false},
        OptionsCase{"IsCopyQuiet", {"--is-copy", "a.8be", "--quiet"}, false},
        OptionsCase{"IsCopyAndWrite", {"--is-copy", "a.8be", "--write-settings", kFolder}, false},
        OptionsCase{"IsCopyWithDocument", {"--is-copy", "a.8be", "--document", "a.tif"}, false},
        OptionsCase{"HostMachine",
                    {"--host-machine", "C:\\Program Files\\Adobe\\Photoshop.exe"},
                    true,
                    Mode::kHostMachine,
                    false,
                    0,
                    0,
                    0,
                    "",
                    false,
                    "C:\\Program Files\\Adobe\\Photoshop.exe"},
        OptionsCase{"HostMachineWithoutFile", {"--host-machine"}, false},
        OptionsCase{"HostMachineEmpty", {"--host-machine", ""}, false},
        OptionsCase{"HostMachineAndIsCopy", {"--host-machine", "Photoshop.exe", "--is-copy", "a.8be"}, false},
        OptionsCase{"IsCopyAndHostMachine", {"--is-copy", "a.8be", "--host-machine", "Photoshop.exe"}, false},
        OptionsCase{"HostMachineQuiet", {"--host-machine", "Photoshop.exe", "--quiet"}, false},
        OptionsCase{"HostMachineAndWrite", {"--host-machine", "Photoshop.exe", "--write-settings", kFolder}, false},
        OptionsCase{"Help", {"--quiet", "--help", "--bogus"}, true, Mode::kHelp, true, 0, 0, 0, "", false},
        OptionsCase{"Unknown", {"/quiet"}, false},
        OptionsCase{"Document",
                    {"--document", "my photo.tif", "--quiet"},
                    true,
                    Mode::kCheck,
                    true,
                    0,
                    0,
                    0,
                    "",
                    false,
                    "",
                    false,
                    "my photo.tif"},
        OptionsCase{"DocumentEmpty", {"--document", ""}, false},
        OptionsCase{"DocumentWithoutName", {"--document"}, false},
        OptionsCase{"DocumentWithWrite", {"--write-settings", kFolder, "--document", "a.tif"}, false}),
    [](const testing::TestParamInfo<OptionsCase>& info) { return std::string(info.param.name); });

// The help names every exit code with its number, as scripts read them.
TEST(CheckHelp, ListsEveryExitCode) {
    // The help text is searched by substring, so wording around these lines is free to change.
    const std::string help = check::HelpText("Kelvane4-Check.exe");
    // Each code is indented by two spaces and padded to four characters, so one-digit codes are
    // followed by two spaces and two-digit codes by one. 0 appears under several modes with
    // different meanings.
    for (const char* line :
         {"  0  an export reaches the start of Kelvane 4.exe", "  1  step 1 fails: temporary folder",
          "  2  step 2 fails: no profile folder", "  3  step 3 fails: the settings file",
          "  4  step 4 fails: the folder", "  5  an export reaches the start of Kelvane 4.exe (as with 0)",
          "  9  the command line was not understood", "  10 FOLDER holds no Kelvane 4.exe; nothing written",
          "  11 the settings file, its folder or the backup Plugin.ini.bak could not be written",
          "  12 FOLDER is not a full path", "  0  the settings file names FOLDER", "  0  FILE is a copy of the plug-in",
          "  13 FILE is not, or cannot be read", "  14 --keep-working: the file names a folder that holds Kelvane 4.exe",
          "  0  FILE is an x64 program, or cannot be read as a program", "  15 FILE is an ARM64 program"}) {
        // Only the presence of each line is checked, not their order; a missing line is printed
        // with the failure.
        EXPECT_NE(help.find(line), std::string::npos) << line;
    }
}

// The numbers themselves, as the setup program, logon scripts and the guide read them.
TEST(CheckExitCodes, AreTheDocumentedNumbers) {
    // These values are pinned; renumbering any constant fails this test even if the help text is
    // updated to match.
    EXPECT_EQ(check::kExitLaunchReached, 0);
    EXPECT_EQ(check::kExitTemporaryFolder, 1);
    EXPECT_EQ(check::kExitProfileFolder, 2);
    EXPECT_EQ(check::kExitSettingsFile, 3);
    EXPECT_EQ(check::kExitApplication, 4);
    // 5 also means an export reached the launch, as the help says with "(as with 0)".
    EXPECT_EQ(check::kExitCopiesNeedCare, 5);
    EXPECT_EQ(check::kExitUsage, 9);
    // Each mode has its own success value, so 0 recurs across the check, its settings writer and
    // setup.
    EXPECT_EQ(check::kExitSettingsWritten, 0);
    EXPECT_EQ(check::kExitNoCompanion, 10);
    EXPECT_EQ(check::kExitWriteFailed, 11);
    EXPECT_EQ(check::kExitFolderUnusable, 12);
    EXPECT_EQ(check::kExitNotACopy, 13);
    EXPECT_EQ(check::kExitSettingsKept, 14);
    EXPECT_EQ(check::kExitHostArm64, 15);
    // The setup program's and the uninstaller's, which deployment tools read.
    EXPECT_EQ(check::kSetupDone, 0);
    // The setup program's codes form a separate numbering from the check's, so the same number can
    // mean different things.
    EXPECT_EQ(check::kSetupCancelled, 1);
    EXPECT_EQ(check::kSetupHostRunning, 2);
    EXPECT_EQ(check::kSetupNotAdministrator, 3);
    EXPECT_EQ(check::kSetupBadOption, 4);
    EXPECT_EQ(check::kSetupFileError, 5);
    EXPECT_EQ(check::kSetupSettingsNotWritten, 6);
    EXPECT_EQ(check::kSetupForeignFile, 7);
    EXPECT_EQ(check::kSetupNewerInstalled, 8);
    EXPECT_EQ(check::kSetupNotRegistered, 9);
    EXPECT_EQ(check::kSetupBusy, 1618);
}

}  // namespace
