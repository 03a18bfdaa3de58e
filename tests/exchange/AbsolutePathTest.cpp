/*
 * Checks IsAbsolutePath, which decides if a path names a full location by itself: a drive letter
 * with a separator, or a UNC server and share. Paths relative to the current folder, relative to a
 * drive, or rooted on the current drive are refused. The tables also cover bounds, forward slashes
 * and double-byte code pages. In those code pages, a 0x5C trail byte is part of a character and
 * must not be taken as a separator.
 */
#include "exchange/AbsolutePath.h"

#include <gtest/gtest.h>

#include "support/CodePages.h"

namespace {

struct PathCase {
    const char* path;
    bool absolute;
};

class AbsolutePathTable : public testing::TestWithParam<PathCase> {};

// The single-byte table makes every 0x5C byte a backslash separator.
TEST_P(AbsolutePathTable, TellsDriveRootedAndUncPaths) {
    EXPECT_EQ(IsAbsolutePath(GetParam().path, test::kSingleByte), GetParam().absolute) << GetParam().path;
}

// "C:" and "C:apps\\" have no separator after the colon, so they are relative to the drive.
// "\\apps\\" starts at the root of the current drive. A UNC path needs a non-empty server and
// share: "\\\\server\\" fails and "\\\\server\\share" passes, and an empty share as in
// "\\\\server\\\\x" fails. Leading spaces and quotes are not stripped.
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
                    PathCase{" C:\\x", false}, PathCase{"\"C:\\x\"", false}));

// The ends of the letter ranges and their neighbours in ASCII, and the shortest
// server and share names.
INSTANTIATE_TEST_SUITE_P(
    Bounds, AbsolutePathTable,
    testing::Values(PathCase{"A:\\", true}, PathCase{"a:\\", true}, PathCase{"Z:\\", true}, PathCase{"z:\\", true},
                    PathCase{"@:\\", false}, PathCase{"[:\\", false}, PathCase{"`:\\", false}, PathCase{"{:\\", false},
                    PathCase{"\\\\s\\x", true}, PathCase{"\\\\server\\s", true}, PathCase{"\\\\\\share\\x", false}));

// Windows takes a forward slash for a backslash in these forms.
INSTANTIATE_TEST_SUITE_P(
    ForwardSlashes, AbsolutePathTable,
    testing::Values(PathCase{"C:/", true}, PathCase{"C:/Program Files/Kelvane 4/", true},
                    PathCase{"C:/Tools/", true}, PathCase{"//server/share", true}, PathCase{"\\\\server/share/x", true},
                    PathCase{"/\\server\\share", true}, PathCase{"/apps/", false}, PathCase{"C:apps/", false},
                    PathCase{"//server", false}, PathCase{"//server/", false}, PathCase{"///share", false},
                    PathCase{"//server//x", false}, PathCase{"//server/\\x", false}));

// Server names walked by character: in 932 表 is 95 5C, whose second byte is no separator.
struct DoubleBytePathCase {
    // The name field becomes the test name. The path is a std::string so that raw code-page bytes
    // pass through unchanged.
    const char* name;
    const LeadBytes* lead;
    std::string path;
    bool absolute;
};

class DoubleByteAbsolutePaths : public testing::TestWithParam<DoubleBytePathCase> {};

TEST_P(DoubleByteAbsolutePaths, TellsServerAndShareByCharacter) {
    EXPECT_EQ(IsAbsolutePath(GetParam().path, *GetParam().lead), GetParam().absolute);
}

std::string DoubleBytePathCaseName(const testing::TestParamInfo<DoubleBytePathCase>& info) {
    return info.param.name;
}

// In code page 932, the bytes 95 5C form one character, so "\\\\\x95\x5Cx" has only a server and
// fails. Read with the single-byte table, the same bytes split into server 95 and share x, so it
// passes. A share made of a trail 5C (83 5C) counts as a share. A path ending in 95 5C and then a
// backslash has an empty share.
INSTANTIATE_TEST_SUITE_P(
    CodePages, DoubleByteAbsolutePaths,
    testing::Values(
        DoubleBytePathCase{"ServerOnly", &test::kCodePage932, "\\\\\x95\x5Cx", false},
        DoubleBytePathCase{"ServerOnlySingleByte", &test::kSingleByte, "\\\\\x95\x5Cx", true},
        DoubleBytePathCase{"ServerAndShare", &test::kCodePage932, "\\\\\x95\x5C\\\x83\x5C", true},
        DoubleBytePathCase{"ServerEndsInTrailBackslash", &test::kCodePage932, "\\\\\x95\x5C\\", false},
        DoubleBytePathCase{"DriveFolder", &test::kCodePage932, "C:\\\x95\x5C", true},
        DoubleBytePathCase{"Cp950ServerOnly", &test::kCodePage950, "\\\\\xB3\x5Cshare", false}),
    DoubleBytePathCaseName);

}  // namespace
