/*
 * Tests the path helpers JoinPath, EndsWithSeparator and EnsureTrailingSeparator against tables of
 * inputs and exact expected strings, each call given a code page's lead bytes. Only a backslash
 * counts as a separator: a forward slash does not, and neither does a 5C byte that is the second
 * byte of a double-byte character. The first two tables use the single-byte page. The third table
 * uses folders ending in such characters under pages 932, 936, 949 and 950, with the same bytes
 * under the single-byte page as a control.
 */
#include "exchange/PathUtils.h"

#include <gtest/gtest.h>

#include "support/CodePages.h"

namespace {

// One JoinPath case. Joining "" and "" gives "", and a folder joined with an empty name still
// gains a backslash.
struct JoinCase {
    const char* first;
    const char* second;
    const char* joined;
};

class JoinPathTable : public testing::TestWithParam<JoinCase> {};

// Only the end of the first part decides whether a backslash is added. The second part is appended
// as it is, so "C:\Temp\" joined with "\name.ppm" keeps both backslashes.
TEST_P(JoinPathTable, JoinsWithOneSeparatorFromTheFirstPath) {
    const JoinCase& c = GetParam();
    EXPECT_EQ(JoinPath(c.first, c.second, test::kSingleByte), c.joined);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JoinPathTable,
    testing::Values(JoinCase{"", "name.ppm", "name.ppm"},
                    JoinCase{"C:\\Temp\\", "name.ppm", "C:\\Temp\\name.ppm"},
                    JoinCase{"C:\\Temp", "name.ppm", "C:\\Temp\\name.ppm"},
                    // The second part is taken as it is: its leading backslash stays.
                    JoinCase{"C:\\Temp\\", "\\name.ppm", "C:\\Temp\\\\name.ppm"},
                    JoinCase{"C:\\Temp", "", "C:\\Temp\\"},
                    JoinCase{"", "", ""},
                    // A forward slash is no separator.
                    JoinCase{"C:/Temp/", "name.ppm", "C:/Temp/\\name.ppm"},
                    JoinCase{"C:\\Temp", "a/b", "C:\\Temp\\a/b"}));

// The two expectations must agree. When endsWithSeparator is true, ensured is the path unchanged.
// When it is false, ensured is the path plus a backslash, except that an empty path stays empty.
struct SeparatorCase {
    const char* path;
    bool endsWithSeparator;
    const char* ensured;
};

class SeparatorTable : public testing::TestWithParam<SeparatorCase> {};

TEST_P(SeparatorTable, OnlyABackslashCounts) {
    const SeparatorCase& c = GetParam();
    EXPECT_EQ(EndsWithSeparator(c.path, test::kSingleByte), c.endsWithSeparator);
    EXPECT_EQ(EnsureTrailingSeparator(c.path, test::kSingleByte), c.ensured);
}

INSTANTIATE_TEST_SUITE_P(Cases, SeparatorTable,
                         testing::Values(SeparatorCase{"", false, ""},
                                         SeparatorCase{"\\", true, "\\"},
                                         SeparatorCase{"C:\\Temp", false, "C:\\Temp\\"},
                                         SeparatorCase{"C:\\Temp\\", true, "C:\\Temp\\"},
                                         SeparatorCase{"C:\\Temp\\\\", true, "C:\\Temp\\\\"},
                                         SeparatorCase{"C:/Temp/", false, "C:/Temp/\\"},
                                         SeparatorCase{"\\Temp", false, "\\Temp\\"}));

// Folders whose last character's second byte is a backslash or a letter: the
// separator still goes after them. The bytes of 表 (932), 乗 (936), 許 (950) and
// 갾 (949), with the same bytes under a single-byte code page as the control.
struct DoubleByteCase {
    // DoubleByteCaseName makes this the test's name, so each name must be unique and use only
    // letters, digits and underscores.
    const char* name;
    const LeadBytes* lead;
    std::string path;
    bool endsWithSeparator;
    // For "C:\Users\" + 95 5C under 932, the pair 95 5C is one character, so "\Plugin.ini" is
    // added. Under the single-byte page the lone 5C ends the path, and only "Plugin.ini" is
    // appended.
    std::string joined;  // JoinPath(path, "Plugin.ini")
};

class DoubleByteSeparators : public testing::TestWithParam<DoubleByteCase> {};

TEST_P(DoubleByteSeparators, OnlyAWholeBackslashCounts) {
    const DoubleByteCase& c = GetParam();
    EXPECT_EQ(EndsWithSeparator(c.path, *c.lead), c.endsWithSeparator);
    EXPECT_EQ(JoinPath(c.path, "Plugin.ini", *c.lead), c.joined);
    // Appending the file name to the ensured folder must give the same bytes as JoinPath.
    EXPECT_EQ(EnsureTrailingSeparator(c.path, *c.lead) + "Plugin.ini", c.joined);
}

std::string DoubleByteCaseName(const testing::TestParamInfo<DoubleByteCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    CodePages, DoubleByteSeparators,
    testing::Values(
        DoubleByteCase{"Cp932", &test::kCodePage932, "C:\\Users\\\x95\x5C", false,
                       "C:\\Users\\\x95\x5C\\Plugin.ini"},
        DoubleByteCase{"Cp932AlreadyEnded", &test::kCodePage932, "C:\\Users\\\x95\x5C\\", true,
                       "C:\\Users\\\x95\x5C\\Plugin.ini"},
        DoubleByteCase{"Cp936", &test::kCodePage936, "C:\\\x81\x5C", false, "C:\\\x81\x5C\\Plugin.ini"},
        DoubleByteCase{"Cp950", &test::kCodePage950, "C:\\\xB3\x5C", false, "C:\\\xB3\x5C\\Plugin.ini"},
        DoubleByteCase{"Cp949", &test::kCodePage949, "C:\\\x81\x67", false, "C:\\\x81\x67\\Plugin.ini"},
        // After the single-byte katakana of 932 (A0-DF) a backslash is a backslash.
        DoubleByteCase{"Cp932Katakana", &test::kCodePage932, "C:\\\xB1\\", true, "C:\\\xB1\\Plugin.ini"},
        DoubleByteCase{"SingleByteControl", &test::kSingleByte, "C:\\Users\\\x95\x5C", true,
                       "C:\\Users\\\x95\x5CPlugin.ini"}),
    DoubleByteCaseName);

}  // namespace
