#include "exchange/AbsolutePath.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char* path;
    bool absolute;
};

class AbsolutePathTable : public testing::TestWithParam<PathCase> {};

TEST_P(AbsolutePathTable, TellsDriveRootedAndUncPaths) {
    EXPECT_EQ(IsAbsolutePath(GetParam().path), GetParam().absolute) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, AbsolutePathTable,
    testing::Values(PathCase{"C:\\", true}, PathCase{"c:\\Program Files\\Kelvane 4\\", true},
                    PathCase{"Z:\\x", true}, PathCase{"\\\\server\\share\\", true},
                    PathCase{"\\\\server\\share", true}, PathCase{"\\\\?\\C:\\x\\", true},
                    PathCase{"", false}, PathCase{"C:", false}, PathCase{"C:apps\\", false},
                    PathCase{"apps\\", false}, PathCase{".\\apps\\", false}, PathCase{"..\\apps\\", false},
                    PathCase{"\\apps\\", false}, PathCase{"\\\\", false}, PathCase{"\\\\server", false},
                    PathCase{"\\\\server\\", false}, PathCase{"\\\\\\share\\", false},
                    PathCase{"\\\\server\\\\x", false}, PathCase{"1:\\x", false}, PathCase{"CC:\\x", false},
                    PathCase{"C:/Tools/", false}, PathCase{" C:\\x", false}, PathCase{"\"C:\\x\"", false}));

// The ends of the letter ranges and their neighbours in ASCII, and the shortest
// server and share names.
INSTANTIATE_TEST_SUITE_P(
    Bounds, AbsolutePathTable,
    testing::Values(PathCase{"A:\\", true}, PathCase{"a:\\", true}, PathCase{"Z:\\", true}, PathCase{"z:\\", true},
                    PathCase{"@:\\", false}, PathCase{"[:\\", false}, PathCase{"`:\\", false}, PathCase{"{:\\", false},
                    PathCase{"\\\\s\\x", true}, PathCase{"\\\\server\\s", true}, PathCase{"\\\\\\share\\x", false}));

}  // namespace
