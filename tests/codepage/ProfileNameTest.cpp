// A profile folder whose name ends in a character outside ASCII, as TestProfile makes
// it: the system reports the folder in the ANSI code page's bytes, the settings file
// lands in it, and Wine keeps its name in UTF-8 on the Linux side. The export sandbox
// sets up the companion stand-in below such a folder.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>

#include "common/SharedNames.h"
#include "support/ExportSandbox.h"
#include "support/TestProfile.h"
#include "support/UnixPath.h"

namespace {

template <typename Text>
bool EndsWith(const Text& text, const Text& ending) {
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

std::string ProfileFolderA() {
    char buffer[MAX_PATH] = {};
    return SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, buffer)) ? buffer : "";
}

std::wstring ProfileFolderW() {
    wchar_t buffer[MAX_PATH] = {};
    return SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, buffer)) ? buffer : L"";
}

struct NameEnding {
    std::string ansi;       // in the process's ANSI code page
    std::wstring unicode;   // the same characters
    std::string linuxName;  // UTF-8, as Wine names the folder on Linux
};

void ExpectProfileNamedWith(const NameEnding& ending) {
    test::TestProfile profile;
    ASSERT_TRUE(profile.Activate(ending.ansi));
    const std::string folder = ProfileFolderA();
    EXPECT_TRUE(EndsWith(folder, ending.ansi)) << folder;
    EXPECT_EQ(profile.Folder(), folder + "\\");
    EXPECT_TRUE(EndsWith(ProfileFolderW(), ending.unicode));
    EXPECT_TRUE(EndsWith(test::UnixPathOf(folder), ending.linuxName)) << test::UnixPathOf(folder);

    profile.WriteSettings("[General]\r\n");
    const std::string settings = folder + "\\" + names::kSettingsFolder + "\\" + names::kSettingsFile;
    EXPECT_NE(GetFileAttributesA(settings.c_str()), INVALID_FILE_ATTRIBUTES) << "no settings file at " << settings;
}

// 表 (U+8868) is 0x95 0x5C in code page 932: its trail byte is a backslash.
TEST(CodePage932, ProfileFolderEndsInACharacterWhoseTrailByteIsABackslash) {
    ExpectProfileNamedWith({"\x95\x5C", L"\u8868", "\xE8\xA1\xA8"});
}

TEST(CodePage932, ExportSandboxBelowAProfileEndingInSuchACharacter) {
    test::ExportSandbox sandbox;
    ASSERT_TRUE(sandbox.Activate("\x95\x5C"));
    EXPECT_TRUE(EndsWith(sandbox.Profile().Folder(), std::string("\x95\x5C\\")));
    EXPECT_NE(GetFileAttributesA(sandbox.Executable().c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesA(sandbox.SettingsPath().c_str()), INVALID_FILE_ATTRIBUTES);
}

// é is the single byte 0xE9 in code page 1252.
TEST(CodePage1252, ProfileFolderEndsInAnAccentedLetter) {
    ExpectProfileNamedWith({"Jos\xE9", L"Jos\u00E9", "Jos\xC3\xA9"});
}

}  // namespace
