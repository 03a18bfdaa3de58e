// Windows as documented: each row is a rule that Microsoft documents for a system
// call and that Wine does not enforce, simulated through the plug-in's text calls
// (DocumentedTextCalls.h), with the code of ours that depends on it run against the
// simulation. The README's list "Windows rules that Wine does not enforce" names
// every row.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "common/SharedNames.h"
#include "documented/DocumentedTextCalls.h"
#include "exchange/AppLocation.h"
#include "exchange/SystemText.h"
#ifdef KELVANE_WITH_SETUP_PLANNER
#include "setup/ApplicationFolder.h"
#include "setup/InstallPlan.h"
#include "setup/SystemMachine.h"
#include "setup/Utf.h"
#endif
#include "support/TempFolder.h"
#include "support/TestProfile.h"
#include "support/Utf16File.h"

namespace {

// C:\Users\Дима\Kelvane é, which only a Unicode code page spells whole, and its
// UTF-8 bytes written out.
const std::u16string kFolder = u"C:\\Users\\\u0414\u0438\u043C\u0430\\Kelvane \u00E9";
const std::string kFolderUtf8 = "C:\\Users\\\xD0\x94\xD0\xB8\xD0\xBC\xD0\xB0\\Kelvane \xC3\xA9";

// The folder in the code page, by each of our conversions, and named by a settings
// file saved as UTF-8 and as UTF-16, read as the module reads it.
void SpellsTheFolderInUtf8() {
    char text[64] = {};
    size_t length = 0;
    EXPECT_TRUE(UnicodeToAnsi(kFolder.data(), kFolder.size(), text, sizeof text, length));
    EXPECT_EQ(std::string(text, length), kFolderUtf8);
    std::string whole;
    EXPECT_TRUE(UnicodeToAnsiText(kFolder, whole));
    EXPECT_EQ(whole, kFolderUtf8);
    const SpelledPath spelled = SpellSystemPath(kFolder);
    EXPECT_EQ(spelled.spelling, FolderSpelling::kAsGiven);
    EXPECT_EQ(spelled.text, kFolderUtf8);

    test::TempFolder folder;
    const std::string settings = folder.File(names::kSettingsFile);
    const std::string lines = "[General]\r\nApplicationPath=";
    for (const std::string& bytes :
         {lines + kFolderUtf8 + "\r\n", test::Utf16LeWithMark(u"[General]\r\nApplicationPath=" + kFolder)}) {
        test::WriteFileBytes(settings, bytes);
        std::string applicationFolder;
        std::string value;
        EXPECT_TRUE(ReadApplicationFolder(settings, applicationFolder, value)) << bytes;
        EXPECT_EQ(value, kFolderUtf8);
        EXPECT_EQ(applicationFolder, kFolderUtf8 + "\\");
    }
}

#ifdef KELVANE_WITH_SETUP_PLANNER
// The setup's planner takes the folder by the plug-in's rules, with the system's
// conversion: /APPDIR= naming it is no option that cannot work.
void PlannerTakesTheFolderInUtf8() {
    const check::TextRules rules{SystemLeadBytes(), UnicodeToAnsiText, ShortPathName};
    const check::FolderUse use = check::UseApplicationFolder(check::Utf8(kFolder), rules);
    EXPECT_TRUE(use.usable) << use.problem;
    EXPECT_EQ(use.ansi, kFolderUtf8 + "\\");

    check::SetupRequest request;
    request.arguments = {"/S", "/APPDIR=" + check::Utf8(kFolder)};
    request.line = "setup.exe /S \"/APPDIR=" + check::Utf8(kFolder) + "\"";
    const check::InstallPlan plan =
        check::PlanInstall(request, check::GatherSetupFacts(std::string()), check::SystemMachine());
    EXPECT_EQ(plan.start.exitCode, 0) << plan.start.message;
    EXPECT_EQ(plan.applicationFolder, check::Utf8(kFolder));
}
#endif

struct DocumentedRule {
    const char* name;
    UINT ansiCodePage;        // of the simulated system
    void (*dependentCode)();  // our code against it, with what Windows would give
};

class WindowsAsDocumented : public testing::TestWithParam<DocumentedRule> {};

TEST_P(WindowsAsDocumented, OurCodeKeepsTheRule) {
    const test::DocumentedSystem system(GetParam().ansiCodePage);
    GetParam().dependentCode();
}

INSTANTIATE_TEST_SUITE_P(
    Rules, WindowsAsDocumented,
    testing::Values(
        // WideCharToMultiByte on code page 65001 takes the flags 0 and WC_ERR_INVALID_CHARS
        // only (WC_NO_BEST_FIT_CHARS: ERROR_INVALID_FLAGS) and no lpDefaultChar or
        // lpUsedDefaultChar (ERROR_INVALID_PARAMETER).
        DocumentedRule{"Utf8CodePageTakesNoBestFitFlagNorDefaultCharacter", CP_UTF8, SpellsTheFolderInUtf8}
#ifdef KELVANE_WITH_SETUP_PLANNER
        // The same rule under the setup's planner (the x64 build's check program).
        ,
        DocumentedRule{"Utf8CodePageForTheSetupsPlanner", CP_UTF8, PlannerTakesTheFolderInUtf8}
#endif
        ),
    [](const testing::TestParamInfo<DocumentedRule>& info) { return std::string(info.param.name); });

// The simulation itself answers as documented, where the system under test may not.
TEST(DocumentedWideCharToMultiByte, RefusesWhatWindowsRefuses) {
    const test::DocumentedSystem system(CP_UTF8);
    const wchar_t wide[] = L"\u00E9";
    char text[8] = {};
    BOOL usedDefault = FALSE;
    struct Call {
        UINT codePage;
        DWORD flags;
        LPBOOL usedDefault;
        DWORD error;  // 0: converts
    } calls[] = {
        {CP_ACP, WC_NO_BEST_FIT_CHARS, nullptr, ERROR_INVALID_FLAGS},
        {CP_UTF8, WC_NO_BEST_FIT_CHARS, nullptr, ERROR_INVALID_FLAGS},
        {CP_UTF8, 0, &usedDefault, ERROR_INVALID_PARAMETER},
        {CP_UTF7, WC_ERR_INVALID_CHARS, nullptr, ERROR_INVALID_FLAGS},
        {CP_UTF8, WC_ERR_INVALID_CHARS, nullptr, 0},
        {CP_ACP, 0, nullptr, 0},
        // Code page 1252 takes both and spells é as E9.
        {1252, WC_NO_BEST_FIT_CHARS, &usedDefault, 0},
    };
    for (const Call& call : calls) {
        SetLastError(0);
        const int written = test::DocumentedWideCharToMultiByte(call.codePage, call.flags, wide, 1, text, sizeof text,
                                                                nullptr, call.usedDefault);
        if (call.error != 0) {
            EXPECT_EQ(written, 0) << call.codePage << " " << call.flags;
            EXPECT_EQ(GetLastError(), call.error) << call.codePage << " " << call.flags;
        } else {
            EXPECT_GT(written, 0) << call.codePage << " " << call.flags;
        }
    }
    EXPECT_EQ(test::DocumentedWideCharToMultiByte(1252, 0, wide, 1, text, sizeof text, nullptr, nullptr), 1);
    EXPECT_EQ(text[0], '\xE9');
    EXPECT_EQ(test::DocumentedWideCharToMultiByte(CP_ACP, 0, wide, 1, text, sizeof text, nullptr, nullptr), 2);
    EXPECT_EQ(std::string(text, 2), "\xC3\xA9");
}

}  // namespace
