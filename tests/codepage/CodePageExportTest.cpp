// Whole exports through PluginMain in the code pages users have: document names,
// profile folders and settings files holding characters outside ASCII. In code page
// 932 many characters have a backslash or a letter for their second byte; in every
// code page Notepad saves the settings as UTF-8 or UTF-16 as readily as ANSI.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/SharedNames.h"
#include "exchange/SystemText.h"
#include "support/AnsiText.h"
#include "support/ExportSandbox.h"
#include "support/FakeHost.h"
#include "support/StandIn.h"
#include "support/TempFolder.h"

namespace {

using Names = std::vector<std::string>;
using test::FilesIn;

std::string Utf8(const std::wstring& wide) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string text(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &text[0], length, nullptr, nullptr);
    return text;
}

// As Notepad saves it: "UTF-8" (no mark), "UTF-16 LE" (with its mark).
std::string SettingsAsUtf8(const std::wstring& folder) {
    return Utf8(L"[General]\r\nApplicationPath=" + folder + L"\r\n");
}

std::string SettingsAsUtf16(const std::wstring& folder) {
    const std::wstring text = L"[General]\r\nApplicationPath=" + folder + L"\r\n";
    std::string bytes = "\xFF\xFE";
    for (const wchar_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

class CodePageExport : public testing::Test {
protected:
    // A 2 x 3 RGB image named name, exported; Start's result through Finish.
    int16_t ExportNamed(const std::string& name) {
        host.SetImage(host::kModeRgb, 8, 3, 2, 3);
        host.SetDocumentName(name);
        return host.Export();
    }

    // The export in the exchange folder, alone, and the companion started on it.
    void ExpectExportedAndLaunched(const std::string& fileName, const std::string& executable) {
        EXPECT_EQ(FilesIn(sandbox.ExchangeFolder()), Names{fileName});
        const std::vector<test::StandInRecord> launches = test::WaitForStandInRecords(
            executable.substr(0, executable.size() - std::string(names::kCompanionFile).size() - 1), 1);
        ASSERT_EQ(launches.size(), 1u);
        EXPECT_EQ(launches[0].arguments, (Names{executable, sandbox.ExchangeFile(fileName)}));
        EXPECT_EQ(launches[0].verdict, "ok");
    }

    // A stand-in installed where no settings point, to show it was never started.
    std::string PlaceTrap(const std::string& folder) {
        test::InstallStandIn(folder);
        traps_.push_back(folder);
        return folder;
    }

    void TearDown() override {
        for (const std::string& folder : traps_) test::WaitForStandInsToEnd(folder);
    }

    test::ExportSandbox sandbox;
    test::FakeHost host;

private:
    std::vector<std::string> traps_;
};

// The suites of each code page run in its own prefix, picked by their names.
using CodePage932Export = CodePageExport;
using CodePage1252Export = CodePageExport;

// ---- Code page 932 ---------------------------------------------------------------

struct NameCase {
    const char* name;
    std::string document;  // the host's bytes, in the code page of the suite
    std::string fileName;
};

class CodePage932Names : public CodePageExport, public testing::WithParamInterface<NameCase> {};

TEST_P(CodePage932Names, AreWalkedByCharacter) {
    ASSERT_TRUE(sandbox.Activate());
    ASSERT_EQ(ExportNamed(GetParam().document), 0);
    ExpectExportedAndLaunched(GetParam().fileName, sandbox.Executable());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CodePage932Names,
    testing::Values(
        // デザイン表.psd: 表 (95 5C) ends the stem with a backslash byte.
        NameCase{"DesignTable", "\x83\x66\x83\x55\x83\x43\x83\x93\x95\x5C.psd", "__________.ppm"},
        // ソフト.tif: ソ 83 5C, フ 83 74, ト 83 67.
        NameCase{"Software", "\x83\x5C\x83\x74\x83\x67.tif", "______.ppm"},
        // 売上表 2024.tif
        NameCase{"SalesTable2024", "\x94\x84\x8F\xE3\x95\x5C 2024.tif", "_______2024.ppm"},
        // C:\資料\能登.tif: only the real backslash ends the folder.
        NameCase{"NotoInAFolder", "C:\\\x8E\x91\x97\xBF\\\x94\x5C\x93\x6F.tif", "____.ppm"}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// The profile folder C:\users\...表: the settings below it are found.
TEST_F(CodePage932Export, ProfileEndingInATrailBackslash) {
    ASSERT_TRUE(sandbox.Activate("\x95\x5C"));
    ASSERT_EQ(ExportNamed("photo.tif"), 0);
    ExpectExportedAndLaunched("photo.ppm", sandbox.Executable());
}

struct SettingsCase {
    const char* name;
    bool utf16;
};

class CodePage932Settings : public CodePageExport, public testing::WithParamInterface<SettingsCase> {};

// ツール表 (83 63 81 5B 83 8B 95 5C), a folder that ends in a trail backslash too.
TEST_P(CodePage932Settings, NameAJapaneseFolder) {
    ASSERT_TRUE(sandbox.Activate());
    const std::string folder = sandbox.Profile().Folder() + "\x83\x63\x81\x5B\x83\x8B\x95\x5C";
    test::InstallStandIn(folder);
    const std::wstring wide = test::WideFromAnsi(folder);
    sandbox.WriteSettings(GetParam().utf16 ? SettingsAsUtf16(wide) : SettingsAsUtf8(wide));
    ASSERT_EQ(ExportNamed("photo.tif"), 0);
    ExpectExportedAndLaunched("photo.ppm", folder + "\\" + names::kCompanionFile);
    test::WaitForStandInsToEnd(folder);
}

INSTANTIATE_TEST_SUITE_P(Rows, CodePage932Settings,
                         testing::Values(SettingsCase{"Utf8", false}, SettingsCase{"Utf16", true}),
                         [](const testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

// é has no form in code page 932; its look-alike would lead to another folder.
TEST_F(CodePage932Export, FolderItCannotSpellStartsNothing) {
    ASSERT_TRUE(sandbox.Activate());
    const std::string lookAlike = PlaceTrap(sandbox.Profile().Folder() + "Cafe");
    sandbox.WriteSettings(SettingsAsUtf8(test::WideFromAnsi(sandbox.Profile().Folder()) + L"Caf\u00E9"));
    EXPECT_EQ(ExportNamed("photo.tif"), -30901);
    EXPECT_EQ(FilesIn(sandbox.ExchangeFolder()), Names{"photo.ppm"});
    EXPECT_TRUE(test::ReadStandInLog(lookAlike).empty());
    EXPECT_TRUE(sandbox.NothingLaunched());
}

// ---- Code page 1252 --------------------------------------------------------------

class CodePage1252Settings : public CodePageExport, public testing::WithParamInterface<SettingsCase> {};

// A profile below C:\users\José, named in a settings file saved as UTF-8 or UTF-16.
TEST_P(CodePage1252Settings, NameAFolderBelowJose) {
    ASSERT_TRUE(sandbox.Activate("Jos\xE9"));
    const std::wstring wide = test::WideFromAnsi(sandbox.AppFolder());
    sandbox.WriteSettings(GetParam().utf16 ? SettingsAsUtf16(wide) : SettingsAsUtf8(wide));
    ASSERT_EQ(ExportNamed("photo.tif"), 0);
    ExpectExportedAndLaunched("photo.ppm", sandbox.Executable());
}

INSTANTIATE_TEST_SUITE_P(Rows, CodePage1252Settings,
                         testing::Values(SettingsCase{"Utf8", false}, SettingsCase{"Utf16", true}),
                         [](const testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

// Japanese has no form in code page 1252, and Ā (U+0100) only the look-alike A.
TEST_F(CodePage1252Export, FoldersItCannotSpellStartNothing) {
    ASSERT_TRUE(sandbox.Activate());
    const std::string lookAlike = PlaceTrap(sandbox.Profile().Folder() + "Apps");
    const std::wstring profile = test::WideFromAnsi(sandbox.Profile().Folder());
    for (const std::wstring& folder : {profile + L"\u30C4\u30FC\u30EB", profile + L"\u0100pps"}) {
        sandbox.WriteSettings(SettingsAsUtf8(folder));
        EXPECT_EQ(ExportNamed("photo.tif"), -30901);
    }
    EXPECT_TRUE(test::ReadStandInLog(lookAlike).empty());
    EXPECT_TRUE(sandbox.NothingLaunched());
}

// A single-byte code page reads the same bytes as before, one character each.
class CodePage1252Names : public CodePageExport, public testing::WithParamInterface<NameCase> {};

TEST_P(CodePage1252Names, AreWalkedByByte) {
    ASSERT_TRUE(sandbox.Activate());
    ASSERT_EQ(ExportNamed(GetParam().document), 0);
    ExpectExportedAndLaunched(GetParam().fileName, sandbox.Executable());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CodePage1252Names,
    testing::Values(NameCase{"Cafe", "caf\xE9 #1.tif", "caf___1.ppm"},
                    // The bytes of ソフト.tif in 932 are five characters here, a backslash among them.
                    NameCase{"ShiftJisBytes", "\x83\x5C\x83\x74\x83\x67.tif", "_t_g.ppm"}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// ---- The conversion itself ------------------------------------------------------

struct ConversionCase {
    const char* name;
    std::u16string units;
    std::string ansi;  // what it becomes; kUnspellable when it has no exact form
};

const std::string kUnspellable = "(none)";

std::string Converted(const std::u16string& units) {
    char text[64] = {};
    size_t length = 0;
    return UnicodeToAnsi(units.data(), units.size(), text, sizeof text, length) ? std::string(text, length)
                                                                               : kUnspellable;
}

class CodePage932Conversion : public testing::TestWithParam<ConversionCase> {};
class CodePage1252Conversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(CodePage932Conversion, IsExactOrRefused) { EXPECT_EQ(Converted(GetParam().units), GetParam().ansi); }
TEST_P(CodePage1252Conversion, IsExactOrRefused) { EXPECT_EQ(Converted(GetParam().units), GetParam().ansi); }

std::string ConversionCaseName(const testing::TestParamInfo<ConversionCase>& info) { return info.param.name; }

// A character without an exact form is refused, not written as "?" or a look-alike.
INSTANTIATE_TEST_SUITE_P(Rows, CodePage932Conversion,
                         testing::Values(ConversionCase{"Table", u"C:\\\u8868", "C:\\\x95\x5C"},
                                         ConversionCase{"HalfWidthKatakana", u"\uFF71", "\xB1"},
                                         ConversionCase{"AccentedLetter", u"Caf\u00E9", kUnspellable},
                                         ConversionCase{"Question", u"a?", "a?"}),
                         ConversionCaseName);

INSTANTIATE_TEST_SUITE_P(Rows, CodePage1252Conversion,
                         testing::Values(ConversionCase{"AccentedLetter", u"Jos\u00E9", "Jos\xE9"},
                                         ConversionCase{"EuroSign", u"\u20AC", "\x80"},
                                         ConversionCase{"LatinCapitalAWithMacron", u"\u0100pps", kUnspellable},
                                         ConversionCase{"Katakana", u"\u30C4", kUnspellable},
                                         ConversionCase{"Question", u"a?", "a?"}),
                         ConversionCaseName);

}  // namespace
