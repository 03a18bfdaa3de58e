// The names on a user's disk that the module, the companion application and the
// user's settings must agree on. Everything else in the project takes them from
// their one definition; here they are written out once more, so that a slip in
// that definition cannot pass unseen.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "support/ExportSandbox.h"
#include "support/FakeHost.h"
#include "support/StandIn.h"
#include "support/TestProfile.h"

namespace {

TEST(InstalledNames, AnExportLandsInTheExchangeFolderAndStartsTheCompanionTheSettingsName) {
    test::ExportSandbox sandbox;
    if (!test::RunsUnderWine()) GTEST_SKIP() << "needs Wine to give the test its own temporary and profile folders";
    ASSERT_TRUE(sandbox.Activate());

    // The companion and its settings, placed by the literal names alone.
    const std::string app = sandbox.TempRoot() + "\\Installed by name";
    ASSERT_TRUE(CreateDirectoryA(app.c_str(), nullptr));
    ASSERT_TRUE(CopyFileA(sandbox.Executable().c_str(), (app + "\\Kelvane 4.exe").c_str(), TRUE));
    sandbox.Profile().RemoveSettings();
    test::WriteFileBytes(sandbox.Profile().Folder() + "Kelvane 4\\Plugin.ini",
                         "[General]\r\nApplicationPath=" + app + "\r\n");

    test::FakeHost host;
    host.SetImage(host::kModeRgb, 8, 3, 1, 1);
    host.SetDocumentName("Names.tif");
    ASSERT_EQ(host.Export(), 0);

    const std::string exported = sandbox.TempRoot() + "\\ZivazudUrovav\\Names.ppm";
    EXPECT_NE(GetFileAttributesA(exported.c_str()), INVALID_FILE_ATTRIBUTES) << exported;
    const std::vector<test::StandInRecord> records = test::WaitForStandInRecords(app, 1);
    ASSERT_EQ(records.size(), 1u);
    test::WaitUntilEnded(records[0].processId);
    EXPECT_EQ(records[0].arguments, (std::vector<std::string>{app + "\\Kelvane 4.exe", exported}));
    EXPECT_EQ(records[0].verdict, "ok");
}

}  // namespace
