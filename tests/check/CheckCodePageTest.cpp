// The check in the prefixes of code pages 932 and 1252: a profile folder whose name
// ends in a character whose trail byte is a backslash, and folder names outside
// ASCII, are read by the module's own rules and printed as <U+XXXX>; --write-settings
// writes such a folder in the code page's bytes, and the module reads it back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApplicationStep.h"
#include "ConsoleText.h"
#include "ExitCodes.h"
#include "SettingsFileStep.h"
#include "StepReport.h"
#include "SystemFacts.h"
#include "WriteSettings.h"
#include "exchange/SystemText.h"
#include "support/ExportSandbox.h"
#include "support/StandIn.h"
#include "support/TempFolder.h"

namespace {

std::string FileText(const std::string& path) {
    const std::vector<uint8_t> bytes = test::ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Steps 3 and 4 as the check walks them, for the sandbox's profile.
std::vector<std::string> SettingsAndApplicationLines(const test::ExportSandbox& sandbox) {
    std::string value;
    std::string folder;
    const check::SettingsFacts settings = check::GatherSettings(sandbox.Profile().Folder(), value, folder);
    const check::StepResult settingsStep = check::JudgeSettingsFile(settings, SystemLeadBytes(), check::Shown);
    const check::StepResult application =
        check::JudgeApplication(check::GatherApplication(value, folder, sandbox.ExchangeFolder()));
    return {check::StepLine(check::StepId::kSettingsFile, settingsStep),
            check::StepLine(check::StepId::kApplication, application)};
}

void ExpectWrittenAndReadBack(const test::ExportSandbox& sandbox, const std::string& folder,
                              const std::string& shownFolder) {
    test::InstallStandIn(folder);
    ASSERT_EQ(check::WriteSettings(folder, false), check::kExitSettingsWritten);
    EXPECT_EQ(FileText(sandbox.SettingsPath()), "[General]\r\nApplicationPath=" + folder + "\r\n");
    const std::vector<std::string> lines = SettingsAndApplicationLines(sandbox);
    EXPECT_EQ(lines[0].substr(0, lines[0].find(", ")), "3 settings file: ok");
    EXPECT_NE(lines[1].find("is used as the folder " + shownFolder + "\\, which holds Kelvane 4.exe"), std::string::npos)
        << lines[1];
}

// 表 (U+8868) is 0x95 0x5C in code page 932; デザイン is 83 66 83 55 83 43 83 93.
TEST(CodePage932Check, AProfileEndingInABackslashTrailByteAndAJapaneseFolder) {
    test::ExportSandbox sandbox;
    ASSERT_TRUE(sandbox.Activate("\x95\x5C"));
    const std::vector<std::string> lines = SettingsAndApplicationLines(sandbox);
    const std::string shownProfile = check::Shown(sandbox.Profile().Folder());
    EXPECT_EQ(shownProfile.substr(shownProfile.size() - 9), "<U+8868>\\");
    EXPECT_EQ(lines[0].substr(0, lines[0].find(", ")), "3 settings file: ok") << lines[0];
    EXPECT_NE(lines[0].find(shownProfile + "Kelvane 4\\Plugin.ini"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].substr(0, lines[1].find(", ")), "4 application: ok") << lines[1];

    const std::string japanese = sandbox.TempRoot() + "\\\x83\x66\x83\x55\x83\x43\x83\x93";
    ExpectWrittenAndReadBack(sandbox, japanese, check::Shown(sandbox.TempRoot()) + "\\<U+30C7><U+30B6><U+30A4><U+30F3>");
}

TEST(CodePage1252Check, AnAccentedProfileAndFolder) {
    test::ExportSandbox sandbox;
    ASSERT_TRUE(sandbox.Activate("Jos\xE9"));
    const std::string shownProfile = check::Shown(sandbox.Profile().Folder());
    EXPECT_EQ(shownProfile.substr(shownProfile.size() - 12), "Jos<U+00E9>\\");
    ExpectWrittenAndReadBack(sandbox, sandbox.TempRoot() + "\\Caf\xE9", check::Shown(sandbox.TempRoot()) + "\\Caf<U+00E9>");
}

}  // namespace
