// Windows paths in UTF-8 as the setup takes them, and the conversions around them.
#include "setup/SetupPaths.h"

#include <gtest/gtest.h>

#include "setup/Utf.h"

namespace {

// Each row holds a path as typed, then CleanFolder's form, ParentFolder's and PathRoot's for it. A
// drive root keeps its backslash as a folder ("C:\") but not as a root ("C:"). A share root has no
// parent. A relative path has an empty root.
TEST(SetupPaths, Folders) {
    const struct {
        const char* path;
        const char* clean;
        const char* parent;
        const char* root;
    } rows[] = {
        {"C:\\Program Files\\", "C:\\Program Files", "C:\\", "C:"},
        {"C:/Apps/Kelvane 4", "C:\\Apps\\Kelvane 4", "C:\\Apps", "C:"},
        {"C:\\", "C:\\", "", "C:"},
        {"\\\\server\\share\\Plug-ins", "\\\\server\\share\\Plug-ins", "\\\\server\\share", "\\\\server\\share"},
        {"\\\\server\\share", "\\\\server\\share", "", "\\\\server\\share"},
        {"//server/share/x/", "\\\\server\\share\\x", "\\\\server\\share", "\\\\server\\share"},
        {"Plugins\\CC", "Plugins\\CC", "Plugins", ""},
    };
    // All three run on the raw path, not the cleaned one. So each copes with forward slashes and
    // trailing separators on its own.
    for (const auto& row : rows) {
        EXPECT_EQ(check::CleanFolder(row.path), row.clean) << row.path;
        EXPECT_EQ(check::ParentFolder(row.path), row.parent) << row.path;
        EXPECT_EQ(check::PathRoot(row.path), row.root) << row.path;
    }
    // SamePath ignores letter case, slash direction and a trailing separator.
    EXPECT_TRUE(check::SamePath("C:\\Program Files\\Kelvane 4\\", "c:/PROGRAM FILES/kelvane 4"));
    // Names are compared whole, so "Kelvane 4" does not match the longer "Kelvane 40". IsAtOrBelow
    // keeps the same rule below.
    EXPECT_FALSE(check::SamePath("C:\\Kelvane 4", "C:\\Kelvane 40"));
    EXPECT_TRUE(check::IsAtOrBelow("C:\\A\\B\\C", "c:\\a"));
    EXPECT_FALSE(check::IsAtOrBelow("C:\\AB", "C:\\A"));
    // The trailing separator is dropped before the last folder name is taken.
    EXPECT_EQ(check::LastName("C:\\Program Files\\Adobe\\Adobe Photoshop 2019\\"), "Adobe Photoshop 2019");
}

TEST(Utf, RoundTripAndMalformed) {
    // é and the Cyrillic letters take two UTF-8 bytes, and 田 takes three. The character beyond
    // U+FFFF is a surrogate pair here and four bytes in UTF-8.
    const std::u16string text = u"C:\\Outils\\Kelvane \u00E9 \u0414\u0438\u043C\u0430 \U00020BB7\u7530";
    EXPECT_EQ(check::Utf16(check::Utf8(text)), text);
    EXPECT_EQ(check::Utf8(u"\u00E9"), "\xC3\xA9");
    // A lone surrogate, an overlong form and a cut sequence: U+FFFD, never a wrong letter.
    EXPECT_EQ(check::Utf8(std::u16string(1, char16_t{0xD800})), "\xEF\xBF\xBD");
    // The overlong form C0 AF gives one U+FFFD for each byte, so two.
    EXPECT_EQ(check::Utf16("\xC0\xAF"), u"\uFFFD\uFFFD");
    // The cut sequence E2 82 also gives one U+FFFD per byte, and the "a" before it is kept.
    EXPECT_EQ(check::Utf16("a\xE2\x82"), u"a\uFFFD\uFFFD");
    // ShownUtf8 keeps ASCII and writes each other character by its code point.
    EXPECT_EQ(check::ShownUtf8("Jos\xC3\xA9"), "Jos<U+00E9>");
}

}  // namespace
