// The settings grammar, whole files against the application folder they give.
#include "exchange/SettingsFile.h"

#include <gtest/gtest.h>

#include <string>

#include "common/EError.h"
#include "support/CodePages.h"

namespace {

// The null pointer stands for "no folder": FindFolder returns it when the load fails and passes it
// as the fallback, so a missing key and a refused file look the same.
const char* const kNone = nullptr;

// The name becomes the test's name through CaseName, so it must be unique within its suite and use
// only letters, digits or underscores.
struct GrammarCase {
    const char* name;
    std::string bytes;
    const char* folder;  // the ApplicationPath value found in General, or kNone
};

// Lookup as the application location does it.
const char* FindFolder(SettingsFile& settings, const std::string& bytes) {
    // FindValue is never asked when the load fails, because it raises EError when nothing is
    // loaded.
    if (!settings.LoadFromText(bytes.data(), bytes.size(), test::kSingleByte)) return kNone;
    return settings.FindValue("General", "ApplicationPath", kNone);
}

// A file of exactly length bytes: the lines, then a comment without line end as filler.
std::string PaddedTo(const std::string& lines, size_t length) {
    // The ";" makes the filler a comment with no line end, so it adds bytes but no entry. For
    // example, kGeneral (11 bytes), kKey (30) and ";" come to 42 bytes, and resize adds 980 "x" to
    // reach 1022.
    std::string bytes = lines + ";";
    bytes.resize(length, 'x');
    return bytes;
}

// Counting [General] as entry 1, KeyLines(14) fills entries 2 to 15 and leaves a following kKey as
// the sixteenth, the last one kept.
std::string KeyLines(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    return lines;
}

std::string CommentLines(int count) {
    std::string lines;
    // Even i gives a blank line and odd i a comment, so CommentLines(9) gives five blank lines and
    // four comments, and none of them is an entry.
    for (int i = 0; i < count; ++i) lines += i % 2 ? "; comment\r\n" : "\r\n";
    return lines;
}

const std::string kGeneral = "[General]\r\n";
const std::string kKey = "ApplicationPath=C:\\Apps\\Tool\r\n";

class SettingsGrammar : public testing::TestWithParam<GrammarCase> {};

TEST_P(SettingsGrammar, GivesTheFolderOrNone) {
    const GrammarCase& c = GetParam();
    SettingsFile settings;
    const char* found = FindFolder(settings, c.bytes);
    // Only the null pointer counts as none: EmptyValue expects "" and goes through the other
    // branch.
    if (c.folder == kNone) {
        // The message is built only when the check fails, that is, when found is a non-null
        // string.
        EXPECT_EQ(found, kNone) << "found: " << found;
    } else {
        ASSERT_NE(found, kNone);
        EXPECT_STREQ(found, c.folder);
    }
}

std::string CaseName(const testing::TestParamInfo<GrammarCase>& info) { return info.param.name; }

// CRLF and LF each end a line, but a lone CR does not: it stays in the value, and in
// LoneCrEndsNoLine the key never gets a line of its own. The EF BB BF mark is skipped only as the
// first three bytes.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, SettingsGrammar,
    testing::Values(
        GrammarCase{"CrLf", kGeneral + kKey + "\r\n", "C:\\Apps\\Tool"},
        GrammarCase{"LfOnly", "[General]\nApplicationPath=C:\\Apps\\Tool\n", "C:\\Apps\\Tool"},
        GrammarCase{"Mixed", "[General]\nApplicationPath=C:\\Apps\\Tool\r\n", "C:\\Apps\\Tool"},
        GrammarCase{"LastLineWithoutLineEnd", kGeneral + "ApplicationPath=C:\\Apps\\Tool", "C:\\Apps\\Tool"},
        GrammarCase{"LastLineEndsInLoneCr", kGeneral + "ApplicationPath=C:\\A\r", "C:\\A\r"},
        GrammarCase{"CrBeforeCrLfStays", kGeneral + "ApplicationPath=C:\\A\r\r\n", "C:\\A\r"},
        GrammarCase{"LoneCrEndsNoLine", "[General]\rApplicationPath=C:\\A\r\n", kNone},
        GrammarCase{"ByteOrderMarkSkipped", "\xEF\xBB\xBF" + kGeneral + kKey, "C:\\Apps\\Tool"},
        GrammarCase{"ByteOrderMarkOnlyAtStart", kGeneral + "\xEF\xBB\xBF" + kKey, kNone},
        GrammarCase{"PartOfAByteOrderMark", "\xEF\xBB" + kGeneral + kKey, kNone}),
    CaseName);

// Only a line whose first non-blank byte is "[" and which has a later "]" is a section, and text
// after the "]" spoils its name. The value is everything after the first "=". Only spaces and tabs
// are trimmed, so quotes, \v and \f stay.
INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsGrammar,
    testing::Values(
        GrammarCase{"BracketsInValueKeepIt", kGeneral + "ApplicationPath=C:\\Tools [x64]\r\n", "C:\\Tools [x64]"},
        GrammarCase{"ClosingBracketAloneInValue", kGeneral + "ApplicationPath=C:\\a]b\r\n", "C:\\a]b"},
        GrammarCase{"CommentAfterSectionIsPartOfName", "[General] ; main\r\n" + kKey, kNone},
        GrammarCase{"CommentedOutSection", "; [General]\r\n" + kKey, kNone},
        GrammarCase{"TextBeforeBracketIsNoSection", "x[General]\r\n" + kKey, kNone},
        GrammarCase{"OpenBracketWithoutCloseIsNoSection", "[General\r\n" + kKey, kNone},
        GrammarCase{"BlanksAroundEverything", " \t[ General ]\t \r\n\t ApplicationPath \t= \tC:\\My Apps\\ \t\r\n",
                    "C:\\My Apps\\"},
        GrammarCase{"OtherWhitespaceIsNoBlank", kGeneral + "ApplicationPath=\vC:\\A\f\r\n", "\vC:\\A\f"},
        GrammarCase{"QuotesStay", kGeneral + "ApplicationPath=\"C:\\A B\"\r\n", "\"C:\\A B\""},
        GrammarCase{"FurtherEqualsStayInValue", kGeneral + "ApplicationPath==C:\\a=b\r\n", "=C:\\a=b"},
        GrammarCase{"EmptyValue", kGeneral + "ApplicationPath=\r\n", ""},
        GrammarCase{"BlankValue", kGeneral + "ApplicationPath= \t \r\n", ""}),
    CaseName);

// FindValue matches names, not kinds. It takes the first entry named like the section, key lines
// included, and then the first entry after it named like the key, even across other sections. If
// that entry is a section, the fallback comes back. Both names are case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Lookup, SettingsGrammar,
    testing::Values(
        GrammarCase{"NoSectionEnd", kGeneral + "[Other]\r\n" + kKey, "C:\\Apps\\Tool"},
        GrammarCase{"KeyLineNamedLikeSectionOpensIt", "General=1\r\n" + kKey, "C:\\Apps\\Tool"},
        GrammarCase{"KeyBeforeSection", kKey + kGeneral, kNone},
        GrammarCase{"FirstKeyAfterFirstSection", kGeneral + kKey + kGeneral + "ApplicationPath=C:\\B\r\n",
                    "C:\\Apps\\Tool"},
        GrammarCase{"SectionLineNamedLikeKeyHasNoValue", kGeneral + "[ApplicationPath]\r\n" + kKey, kNone},
        GrammarCase{"SectionCase", "[general]\r\n" + kKey, kNone},
        GrammarCase{"KeyCase", kGeneral + "applicationPath=C:\\A\r\n", kNone},
        GrammarCase{"NoSection", kKey, kNone}),
    CaseName);

// 1022 bytes load and 1023 are refused. Sections and keys both count toward the 16 entries, while
// blank and comment lines do not.
INSTANTIATE_TEST_SUITE_P(
    Limits, SettingsGrammar,
    testing::Values(
        GrammarCase{"Empty", "", kNone},
        GrammarCase{"Longest", PaddedTo(kGeneral + kKey, 1022), "C:\\Apps\\Tool"},
        GrammarCase{"OneByteTooLong", PaddedTo(kGeneral + kKey, 1023), kNone},
        GrammarCase{"SixteenthEntry", kGeneral + KeyLines(14) + kKey, "C:\\Apps\\Tool"},
        GrammarCase{"SeventeenthEntryIgnored", kGeneral + KeyLines(15) + kKey, kNone},
        // Entries past the sixteenth are dropped, and overwrite nothing of those kept.
        GrammarCase{"KeySecondOfSeventeen", kGeneral + kKey + KeyLines(15), "C:\\Apps\\Tool"},
        GrammarCase{"KeySixteenthOfTwenty", kGeneral + KeyLines(14) + kKey + KeyLines(4), "C:\\Apps\\Tool"},
        GrammarCase{"SkippedLinesDoNotCount", kGeneral + CommentLines(9) + KeyLines(14) + CommentLines(5) + kKey,
                    "C:\\Apps\\Tool"}),
    CaseName);

// These rows show that no entry is found in a line holding a NUL or in any line after it. The
// length constructor keeps the embedded NULs.
INSTANTIATE_TEST_SUITE_P(
    NulBytes, SettingsGrammar,
    testing::Values(GrammarCase{"AfterTheKeyLine", kGeneral + kKey + std::string("\0junk\r\n", 7), "C:\\Apps\\Tool"},
                    GrammarCase{"InTheKeyLine", kGeneral + std::string("ApplicationPath=C:\\A\0B\r\n", 24), kNone},
                    GrammarCase{"BeforeTheKeyLine", kGeneral + std::string("\0\r\n", 3) + kKey, kNone},
                    GrammarCase{"InTheLastLineWithoutLineEnd",
                                kGeneral + std::string("ApplicationPath=C:\\A\0B", 22), kNone}),
    CaseName);

// Settings text in a double-byte code page, searched by character.
struct DoubleByteSettingsCase {
    const char* name;
    // This is passed to LoadFromText, so the same bytes can be read under different code pages.
    const LeadBytes* lead;
    std::string bytes;
    const char* folder;
};

class DoubleByteSettings : public testing::TestWithParam<DoubleByteSettingsCase> {};

TEST_P(DoubleByteSettings, GiveTheFolderOrNone) {
    const DoubleByteSettingsCase& c = GetParam();
    SettingsFile settings;
    const char* found = settings.LoadFromText(c.bytes.data(), c.bytes.size(), *c.lead)
                            ? settings.FindValue("General", "ApplicationPath", kNone)
                            : kNone;
    if (c.folder == kNone) {
        EXPECT_EQ(found, kNone) << "found: " << found;
    } else {
        ASSERT_NE(found, kNone);
        EXPECT_STREQ(found, c.folder);
    }
}

std::string DoubleByteSettingsCaseName(const testing::TestParamInfo<DoubleByteSettingsCase>& info) {
    return info.param.name;
}

// ゾ in 932 is 83 5D, its second byte a "]": a line "[ゾ" holds no closing bracket,
// so it is no section and does not count toward the 16 entries.
const std::string kBracketTrail = "[\x83\x5D\r\n";

// Under a double-byte table, a lead byte and the byte after it form one character, so a trailing
// 5C stays in the value and a trailing 5D closes nothing. Under test::kSingleByte, the same "["
// line is a section and the sixteenth entry, so kKey is dropped.
INSTANTIATE_TEST_SUITE_P(
    CodePages, DoubleByteSettings,
    testing::Values(
        DoubleByteSettingsCase{"FolderEndsInTrailBackslash", &test::kCodePage932,
                               kGeneral + "ApplicationPath=C:\\Users\\\x95\x5C\r\n", "C:\\Users\\\x95\x5C"},
        DoubleByteSettingsCase{"TrailBracketIsNoSection", &test::kCodePage932,
                               kGeneral + KeyLines(14) + kBracketTrail + kKey, "C:\\Apps\\Tool"},
        DoubleByteSettingsCase{"TrailBracketSingleByte", &test::kSingleByte,
                               kGeneral + KeyLines(14) + kBracketTrail + kKey, kNone},
        // 乚 in 936 and 兡 in 950 are 81 5D and A2 5D.
        DoubleByteSettingsCase{"Cp936TrailBracket", &test::kCodePage936,
                               kGeneral + KeyLines(14) + "[\x81\x5D\r\n" + kKey, "C:\\Apps\\Tool"},
        DoubleByteSettingsCase{"Cp950TrailBracket", &test::kCodePage950,
                               kGeneral + KeyLines(14) + "[\xA2\x5D\r\n" + kKey, "C:\\Apps\\Tool"},
        // 949 has no trail byte "]"; its letters are trail bytes: 갾 is 81 67.
        DoubleByteSettingsCase{"Cp949Folder", &test::kCodePage949,
                               "[General]\r\nApplicationPath=C:\\\x81\x67\r\n", "C:\\\x81\x67"},
        // A closing bracket after a double-byte character is a real one.
        DoubleByteSettingsCase{"SectionAfterACharacter", &test::kCodePage932,
                               "[\x95\x5C]\r\n" + kGeneral + kKey, "C:\\Apps\\Tool"}),
    DoubleByteSettingsCaseName);

TEST(SettingsFile, LoadsOnlyTextThatHoldsAnEntry) {
    SettingsFile settings;
    // LoadFromText returns true only for text that yields an entry, and IsLoaded follows that
    // result, even when the name is empty.
    EXPECT_FALSE(settings.LoadFromText("\r\n; only a comment\r\n\r\n", 22, test::kSingleByte));
    EXPECT_FALSE(settings.IsLoaded());
    EXPECT_TRUE(settings.LoadFromText("[]", 2, test::kSingleByte));  // a section with an empty name
    EXPECT_TRUE(settings.IsLoaded());
    EXPECT_TRUE(settings.LoadFromText("=", 1, test::kSingleByte));  // a key with empty name and value
    // The key named "" is found as the section, but no entry "x" follows it, so the fallback is
    // returned.
    EXPECT_STREQ(settings.FindValue("", "x", "fallback"), "fallback");
}

TEST(SettingsFile, NewLoadKeepsNothingOfTheLastOne) {
    SettingsFile settings;
    const std::string first = kGeneral + kKey;
    ASSERT_TRUE(settings.LoadFromText(first.data(), first.size(), test::kSingleByte));
    const std::string second = kGeneral + "Other=1\r\n";
    ASSERT_TRUE(settings.LoadFromText(second.data(), second.size(), test::kSingleByte));
    // A new load replaces the whole table.
    EXPECT_STREQ(settings.FindValue("General", "ApplicationPath", "none"), "none");
    // A failed load leaves nothing loaded, not the previous entries.
    EXPECT_FALSE(settings.LoadFromText(first.data(), 1023, test::kSingleByte));
    EXPECT_FALSE(settings.IsLoaded());
    ASSERT_TRUE(settings.LoadFromText(first.data(), first.size(), test::kSingleByte));
    settings.Clear();
    EXPECT_FALSE(settings.IsLoaded());
}

TEST(SettingsFile, FallbackWhenKeyIsMissing) {
    SettingsFile settings;
    const std::string text = kGeneral + "Other=1\r\n";
    ASSERT_TRUE(settings.LoadFromText(text.data(), text.size(), test::kSingleByte));
    EXPECT_STREQ(settings.FindValue("General", "ApplicationPath", "fallback"), "fallback");
    EXPECT_STREQ(settings.FindValue("Missing", "Other", "fallback"), "fallback");
    EXPECT_STREQ(settings.FindValue("General", "Other", "fallback"), "1");
}

TEST(SettingsFile, MisuseRaisesTheGuard) {
    SettingsFile settings;
    // A lookup with nothing loaded raises EError even though it has a fallback. A null section,
    // null key or null text raises it as well, while a null fallback is allowed.
    EXPECT_THROW(settings.FindValue("General", "ApplicationPath", nullptr), EError);  // nothing loaded
    const std::string text = kGeneral + kKey;
    ASSERT_TRUE(settings.LoadFromText(text.data(), text.size(), test::kSingleByte));
    EXPECT_THROW(settings.FindValue(nullptr, "ApplicationPath", nullptr), EError);
    EXPECT_THROW(settings.FindValue("General", nullptr, nullptr), EError);
    EXPECT_THROW(settings.LoadFromText(nullptr, 5, test::kSingleByte), EError);
}

}  // namespace
