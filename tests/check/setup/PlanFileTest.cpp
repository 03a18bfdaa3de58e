// The plan as the setup's script reads it through Windows' profile functions, which
// take away one pair of quotation marks around a value and end it at a line end.
#include "setup/PlanFile.h"

#include <gtest/gtest.h>

namespace {

// The value of name in section, as GetPrivateProfileString gives it: the text after
// "=" up to the line end, blanks around it and one pair of quotation marks removed.
std::string ProfileValue(const std::string& text, const std::string& section, const std::string& name) {
    const size_t start = text.find("[" + section + "]\r\n");
    if (start == std::string::npos) return "<no section>";
    const size_t end = text.find("\r\n[", start + 1);
    const std::string body = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const size_t at = body.find("\r\n" + name + "=");
    if (at == std::string::npos) return "<no value>";
    std::string value = body.substr(at + name.size() + 3, body.find("\r\n", at + 2) - (at + name.size() + 3));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return value;
}

TEST(PlanFile, ValuesReadBackWhole) {
    check::InstallPlan plan;
    plan.stop = {4, "\"/FOO\" is not an option.\r\nNothing was changed."};
    plan.settingsCommand = "\"C:\\Tools\\Kelvane4-Check.exe\" --write-settings \"C:\\App\"";
    plan.applicationFolder = "C:\\Outils\\Kelvane é";
    plan.copies = {"C:\\A.8be", "\"D:\\B.8be\""};
    plan.hosts.shown = {{"Adobe Photoshop 2025", "C:\\PS\\Plug-ins"}};
    plan.hosts.others = 3;
    plan.files = {2, "The host runs."};
    const std::string text = check::InstallPlanFile(plan);
    EXPECT_EQ(ProfileValue(text, "Plan", "Exit"), "4");
    EXPECT_EQ(ProfileValue(text, "Plan", "Message"), "\"/FOO\" is not an option.  Nothing was changed.");
    EXPECT_EQ(ProfileValue(text, "Plan", "SettingsCommand"), plan.settingsCommand);
    EXPECT_EQ(ProfileValue(text, "Plan", "ApplicationFolder"), "C:\\Outils\\Kelvane é");
    EXPECT_EQ(ProfileValue(text, "Copies", "1"), "C:\\A.8be");
    EXPECT_EQ(ProfileValue(text, "Copies", "2"), "\"D:\\B.8be\"");
    EXPECT_EQ(ProfileValue(text, "Copies", "3"), "<no value>");
    EXPECT_EQ(ProfileValue(text, "Hosts", "1"), "Adobe Photoshop 2025");
    EXPECT_EQ(ProfileValue(text, "Hosts", "Folder1"), "C:\\PS\\Plug-ins");
    EXPECT_EQ(ProfileValue(text, "Hosts", "Others"), "3");
    EXPECT_EQ(ProfileValue(text, "Files", "Exit"), "2");
    EXPECT_EQ(ProfileValue(text, "Start", "Exit"), "0");
}

}  // namespace
