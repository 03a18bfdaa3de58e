#include "exchange/PathUtils.h"

#include <gtest/gtest.h>

namespace {

struct JoinCase {
    const char* first;
    const char* second;
    const char* joined;
};

class JoinPathTable : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinPathTable, JoinsWithOneSeparatorFromTheFirstPath) {
    const JoinCase& c = GetParam();
    EXPECT_EQ(JoinPath(c.first, c.second), c.joined);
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

struct SeparatorCase {
    const char* path;
    bool endsWithSeparator;
    const char* ensured;
};

class SeparatorTable : public testing::TestWithParam<SeparatorCase> {};

TEST_P(SeparatorTable, OnlyABackslashCounts) {
    const SeparatorCase& c = GetParam();
    EXPECT_EQ(EndsWithSeparator(c.path), c.endsWithSeparator);
    EXPECT_EQ(EnsureTrailingSeparator(c.path), c.ensured);
}

INSTANTIATE_TEST_SUITE_P(Cases, SeparatorTable,
                         testing::Values(SeparatorCase{"", false, ""},
                                         SeparatorCase{"\\", true, "\\"},
                                         SeparatorCase{"C:\\Temp", false, "C:\\Temp\\"},
                                         SeparatorCase{"C:\\Temp\\", true, "C:\\Temp\\"},
                                         SeparatorCase{"C:\\Temp\\\\", true, "C:\\Temp\\\\"},
                                         SeparatorCase{"C:/Temp/", false, "C:/Temp/\\"},
                                         SeparatorCase{"\\Temp", false, "\\Temp\\"}));

}  // namespace
