// --write-settings in a profile folder of the test's own: the bytes written, the
// backup kept byte for byte, the refusals, and an export through the plug-in
// afterwards that starts the companion.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "ExitCodes.h"
#include "WriteSettings.h"
#include "host/HostInterface.h"
#include "support/ExportSandbox.h"
#include "support/FakeHost.h"
#include "support/StandIn.h"
#include "support/TempFolder.h"
#include "support/TestProfile.h"

namespace {

std::string FileText(const std::string& path) {
    const std::vector<uint8_t> bytes = test::ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class WriteSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        if (!test::RunsUnderWine()) GTEST_SKIP() << "writes below the profile folder, which only Wine lets it redirect";
        ASSERT_TRUE(profile.Activate());
        app = apps.File("Kelvane 4 app");
        test::InstallStandIn(app);
    }

    std::string Backup() const { return profile.SettingsPath() + ".bak"; }

    test::TestProfile profile;
    test::TempFolder apps{"kelvane apps "};
    std::string app;  // a folder that holds the companion (the stand-in)
};

TEST_F(WriteSettingsTest, WritesTheSectionAndTheFolderWithCrLfAndCreatesTheFolder) {
    EXPECT_EQ(check::WriteSettings(app, false), check::kExitSettingsWritten);
    EXPECT_EQ(FileText(profile.SettingsPath()), "[General]\r\nApplicationPath=" + app + "\r\n");
    EXPECT_FALSE(Exists(Backup()));
    EXPECT_FALSE(Exists(profile.SettingsPath() + ".new"));
}

TEST_F(WriteSettingsTest, KeepsAnotherValueAsBackupByteForByte) {
    // A mark, a comment, a lone CR and a byte above 127: nothing of it may change.
    const std::string earlier = "\xEF\xBB\xBF; mine\r\n[General]\nApplicationPath=D:\\Old \xE9\r\rx\r\n";
    profile.WriteSettings(earlier);
    test::WriteFileBytes(Backup(), "an older backup");
    EXPECT_EQ(check::WriteSettings(app, false), check::kExitSettingsWritten);
    EXPECT_EQ(FileText(Backup()), earlier);
    EXPECT_EQ(FileText(profile.SettingsPath()), "[General]\r\nApplicationPath=" + app + "\r\n");
}

TEST_F(WriteSettingsTest, LeavesAFileAloneThatAlreadyNamesTheFolder) {
    // Another form than the one written, read by the plug-in as the same folder.
    const std::string same = "; by hand\n[General]\nApplicationPath = " + app + "\\\n";
    profile.WriteSettings(same);
    EXPECT_EQ(check::WriteSettings(app, false), check::kExitSettingsWritten);
    EXPECT_EQ(FileText(profile.SettingsPath()), same);
    EXPECT_FALSE(Exists(Backup()));
}

TEST_F(WriteSettingsTest, RefusesAFolderWithoutTheCompanionUnlessForced) {
    const std::string later = apps.File("installed later");
    profile.WriteSettings("[General]\r\nApplicationPath=D:\\Old\r\n");
    EXPECT_EQ(check::WriteSettings(later, false), check::kExitNoCompanion);
    EXPECT_EQ(FileText(profile.SettingsPath()), "[General]\r\nApplicationPath=D:\\Old\r\n");
    EXPECT_FALSE(Exists(Backup()));

    EXPECT_EQ(check::WriteSettings(later, true), check::kExitSettingsWritten);
    EXPECT_EQ(FileText(profile.SettingsPath()), "[General]\r\nApplicationPath=" + later + "\r\n");
    EXPECT_EQ(FileText(Backup()), "[General]\r\nApplicationPath=D:\\Old\r\n");
}

TEST_F(WriteSettingsTest, KeepsAWorkingFileAgainstAFolderWithoutTheCompanion) {
    const std::string later = apps.File("installed later");
    const std::string working = "[General]\r\nApplicationPath=\"" + app + "\\Kelvane 4.exe\"\r\n";
    profile.WriteSettings(working);
    EXPECT_EQ(check::WriteSettings(later, true, true), check::kExitSettingsKept);
    EXPECT_EQ(FileText(profile.SettingsPath()), working);
    EXPECT_FALSE(Exists(Backup()));

    // A folder that holds the companion replaces it, as does one written without the rule.
    const std::string other = apps.File("other app");
    test::InstallStandIn(other);
    EXPECT_EQ(check::WriteSettings(other, true, true), check::kExitSettingsWritten);
    EXPECT_EQ(FileText(profile.SettingsPath()), "[General]\r\nApplicationPath=" + other + "\r\n");
    EXPECT_EQ(check::WriteSettings(later, true), check::kExitSettingsWritten);
    EXPECT_EQ(FileText(profile.SettingsPath()), "[General]\r\nApplicationPath=" + later + "\r\n");

    // A file whose folder does not hold the companion is no working set-up to keep.
    EXPECT_EQ(check::WriteSettings(apps.File("third"), true, true), check::kExitSettingsWritten);
}

TEST_F(WriteSettingsTest, RefusesARelativeFolderEvenWhenForced) {
    EXPECT_EQ(check::WriteSettings("Kelvane 4 app", true), check::kExitFolderUnusable);
    EXPECT_FALSE(Exists(profile.SettingsPath()));
}

TEST_F(WriteSettingsTest, ReportsWhatCannotBeWritten) {
    // A file where the settings folder belongs.
    test::WriteFileBytes(profile.Folder() + "Kelvane 4", "not a folder");
    EXPECT_EQ(check::WriteSettings(app, false), check::kExitWriteFailed);
    std::filesystem::remove(profile.Folder() + "Kelvane 4");

    // A folder where the backup belongs: the earlier file stays as it was.
    profile.WriteSettings("[General]\r\nApplicationPath=D:\\Old\r\n");
    std::filesystem::create_directories(Backup());
    EXPECT_EQ(check::WriteSettings(app, false), check::kExitWriteFailed);
    EXPECT_EQ(FileText(profile.SettingsPath()), "[General]\r\nApplicationPath=D:\\Old\r\n");
}

TEST(WriteSettingsExport, AnExportAfterwardsStartsTheCompanion) {
    if (!test::RunsUnderWine()) GTEST_SKIP() << "switches the profile folder, which only Wine lets it redirect";
    test::ExportSandbox sandbox;
    ASSERT_TRUE(sandbox.Activate());
    sandbox.WriteSettings("[General]\r\nApplicationPath=C:\\nowhere\r\n");
    ASSERT_EQ(check::WriteSettings(sandbox.AppFolder(), false), check::kExitSettingsWritten);

    test::FakeHost host;
    host.SetImage(host::kModeRgb, 8, 3, 2, 3);
    host.SetDocumentName("after setup.tif");
    EXPECT_EQ(host.Export(), 0);
    const std::vector<test::StandInRecord> launches = sandbox.WaitForLaunches(1);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].arguments,
              (std::vector<std::string>{sandbox.Executable(), sandbox.ExchangeFile("after_setup.ppm")}));
}

}  // namespace
