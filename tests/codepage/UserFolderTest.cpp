// A whole export in a prefix whose Wine user is named so that the code page cannot
// spell it (Cyrillic under 1252) or spells it in double bytes whose trail bytes are
// backslashes (Japanese under 932), with the default TMP and TEMP below that user's
// profile: the module asks the system in UTF-16 and, where the code page cannot
// spell a folder, uses its short name. The settings file is found, --write-settings
// writes it, the check passes, and the companion receives the file in the form the
// module used.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CheckOptions.h"
#include "ConsoleText.h"
#include "ExitCodes.h"
#include "RunCheck.h"
#include "SettingsFileStep.h"
#include "StepReport.h"
#include "SystemFacts.h"
#include "WriteSettings.h"
#include "common/SharedNames.h"
#include "exchange/AppLocation.h"
#include "exchange/ExchangeFolder.h"
#include "exchange/SystemText.h"
#include "host/HostInterface.h"
#include "support/FakeHost.h"
#include "support/StandIn.h"
#include "support/AnsiText.h"
#include "support/TempFolder.h"
#include "support/TestProfile.h"

namespace {

struct UserCase {
    const char* name;
    std::u16string user;       // the prefix's user, as the system gives it
    FolderSpelling spelling;   // of the profile and temporary folders
};

bool Exists(const std::string& ansiPath) { return GetFileAttributesA(ansiPath.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool EndsWith(const std::u16string& text, const std::u16string& ending) {
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

class UserPrefixExport : public testing::TestWithParam<UserCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(GetProfileFolder(profile_)) << "no profile folder the code page spells";
        settingsFolder_ = profile_ + names::kSettingsFolder;
        ASSERT_FALSE(Exists(settingsFolder_)) << "an earlier run left " << settingsFolder_;
        // The companion in a folder of plain ASCII: the user's folders are what is tried.
        apps_ = "C:\\kelvane user apps " + std::to_string(GetCurrentProcessId());
        app_ = apps_ + "\\Kelvane 4";
        test::InstallStandIn(app_);
    }

    void TearDown() override {
        test::WaitForStandInsToEnd(app_);
        test::RemoveTree(apps_);
        test::RemoveTree(settingsFolder_);
    }

    std::string profile_;
    std::string settingsFolder_;
    std::string apps_;
    std::string app_;
};

TEST_P(UserPrefixExport, ReachesTheCompanionThroughTheFoldersTheModuleSpells) {
    const UserCase& c = GetParam();
    const SystemFolder profile = QueryProfileFolder();
    const SystemFolder temp = QueryTempFolder();
    EXPECT_TRUE(EndsWith(profile.unicode, u"\\" + c.user)) << "the prefix's user is not the one asked for";
    EXPECT_EQ(profile.spelled.spelling, c.spelling);
    EXPECT_EQ(temp.spelled.spelling, c.spelling);
    std::string tempFolder;
    ASSERT_TRUE(GetTempFolder(tempFolder));
    EXPECT_EQ(tempFolder.find('?'), std::string::npos) << tempFolder;
    EXPECT_TRUE(Exists(tempFolder)) << tempFolder;

    // --write-settings, then the module's own reading of what it wrote.
    ASSERT_EQ(check::WriteSettings(app_, false), check::kExitSettingsWritten);
    std::string folder;
    ASSERT_TRUE(GetApplicationFolder(folder));
    EXPECT_EQ(folder, app_ + "\\");
    std::string value;
    const check::SettingsFacts settings = check::GatherSettings(profile_, value, folder);
    EXPECT_EQ(settings.status, SettingsStatus::kRead);

    // The whole check, as a user runs it: steps 1 to 4 pass, and step 5 says that no
    // installation of the host is registered in this prefix.
    EXPECT_EQ(check::RunCheck(check::Options{}), check::kExitCopiesNeedCare);
    std::fflush(stdout);

    test::FakeHost host;
    host.SetImage(host::kModeRgb, 8, 3, 2, 3);
    host.SetDocumentName("photo.tif");
    ASSERT_EQ(host.Export(), 0);
    const std::vector<test::StandInRecord> launches = test::WaitForStandInRecords(app_, 1);
    ASSERT_EQ(launches.size(), 1u);
    const std::string exported = tempFolder + names::kExchangeFolder + "\\photo.ppm";
    EXPECT_EQ(launches[0].arguments,
              (std::vector<std::string>{app_ + "\\" + names::kCompanionFile, exported}));
    EXPECT_EQ(launches[0].verdict, "ok");
}

std::string Utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                         nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], size, nullptr, nullptr);
    return bytes;
}

// A settings file saved as UTF-8 that names a folder neither code page spells
// (Korean): the module reads the folder by its short name and starts the companion there.
TEST_P(UserPrefixExport, AUnicodeSettingsFileNamesAFolderByItsShortName) {
    const std::wstring korean = test::WideFromAnsi(apps_) + L"\\\uD504\uB85C\uADF8\uB7A8";
    ASSERT_TRUE(CreateDirectoryW(korean.c_str(), nullptr));
    const std::wstring companion = L"\\" + test::WideFromAnsi(names::kCompanionFile);
    ASSERT_TRUE(CopyFileW(test::WideFromAnsi(app_).append(companion).c_str(), (korean + companion).c_str(), FALSE));
    test::WriteFileBytes(profile_ + names::kSettingsFolder + "\\" + names::kSettingsFile,
                         "[General]\r\nApplicationPath=" + Utf8(korean) + "\r\n");

    std::string folder;
    ASSERT_TRUE(GetApplicationFolder(folder));
    EXPECT_EQ(folder.find('?'), std::string::npos) << folder;
    EXPECT_TRUE(Exists(folder + names::kCompanionFile)) << folder;
    std::string value;
    std::string read;
    const check::SettingsFacts settings = check::GatherSettings(profile_, value, read);
    EXPECT_EQ(settings.status, SettingsStatus::kRead);
    EXPECT_EQ(settings.valueSpelling, FolderSpelling::kShortName);
    const std::string line = check::StepLine(check::StepId::kSettingsFile,
                                             check::JudgeSettingsFile(settings, SystemLeadBytes(), check::Shown));
    EXPECT_NE(line.find("so it is read by its short name."), std::string::npos) << line;

    test::FakeHost host;
    host.SetImage(host::kModeRgb, 8, 3, 2, 3);
    host.SetDocumentName("photo.tif");
    ASSERT_EQ(host.Export(), 0);
    const std::vector<test::StandInRecord> launches = test::WaitForStandInRecords(folder, 1);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].arguments[0], folder + names::kCompanionFile);
    EXPECT_EQ(launches[0].verdict, "ok");
    test::WaitForStandInsToEnd(folder);

    // --write-settings with that folder on its command line writes the same short name.
    const check::FolderArgument argument = check::SpellFolderArgument(std::u16string(korean.begin(), korean.end()));
    ASSERT_TRUE(argument.usable) << argument.note;
    EXPECT_EQ(argument.text + "\\", folder);
    EXPECT_NE(argument.note.find(" is written, the short name of "), std::string::npos) << argument.note;
    ASSERT_EQ(check::WriteSettings(argument.text, false), check::kExitSettingsWritten);
    std::string written;
    ASSERT_TRUE(GetApplicationFolder(written));
    EXPECT_EQ(written, folder);
    // A folder that does not exist has no short name: nothing to write.
    const std::wstring missing = korean + L"\\\uD504";
    EXPECT_FALSE(check::SpellFolderArgument(std::u16string(missing.begin(), missing.end())).usable);
}

// Дима: no character of it is in code page 1252.
INSTANTIATE_TEST_SUITE_P(CyrillicUser1252, UserPrefixExport,
                         testing::Values(UserCase{"Dima", u"\u0414\u0438\u043C\u0430", FolderSpelling::kShortName}),
                         [](const testing::TestParamInfo<UserCase>& info) { return std::string(info.param.name); });

// ソフト表: 83 5C 83 74 83 67 95 5C in code page 932, two trail bytes that are backslashes.
INSTANTIATE_TEST_SUITE_P(JapaneseUser932, UserPrefixExport,
                         testing::Values(UserCase{"Sofutohyou", u"\u30BD\u30D5\u30C8\u8868", FolderSpelling::kAsGiven}),
                         [](const testing::TestParamInfo<UserCase>& info) { return std::string(info.param.name); });

}  // namespace
