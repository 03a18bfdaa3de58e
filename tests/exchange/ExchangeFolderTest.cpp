/*
 * Checks GetTempFolder, PrepareExchangeFolder, ListFiles and EmptyFolder against real folders on
 * disk. Each fixture-based test points TMP at a fresh folder named with the process id, which
 * SetUp creates. TearDown removes that folder with everything inside, then restores TMP's earlier
 * value, or deletes TMP when none was saved. Small helpers write, read and classify paths through
 * the system, not through the code under test. The allocation test fails each heap allocation of a
 * listing in turn and compares the process's handle count afterwards.
 */
#include "exchange/ExchangeFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "common/EError.h"
#include "common/SharedNames.h"
#include "support/AllocationCounter.h"
#include "support/ProcessResources.h"
#include "support/TempFolder.h"

namespace {

// The file is written in binary so the bytes land unchanged. The ASSERT ends only this helper on
// failure, and the calling test runs on.
void WriteTextFile(const std::string& path, const std::string& content) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
}

// The file's content, or "<missing>" when it cannot be opened.
std::string ReadTextFile(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return "<missing>";
    std::string content;
    char buffer[256];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, count);
    std::fclose(file);
    return content;
}

bool IsFolder(const std::string& path) {
    // For a missing path, INVALID_FILE_ATTRIBUTES makes both IsFolder and IsFile false, so neither
    // is simply the negation of the other.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Sorts a copy, so comparisons do not depend on the order ListFiles returns.
std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// Every test gets a temporary folder of its own: TMP, which the system's temporary
// path follows, is pointed at a fresh folder inside the one the process started with
// (under Wine, inside the build's own prefix). Nothing of a real user's is touched.
class ExchangeFolderTest : public testing::Test {
protected:
    void SetUp() override {
        char buffer[MAX_PATH] = {};
        // GetTempPathA returns the length without the terminator. It returns zero on failure and
        // at least MAX_PATH when the buffer is too small, and the path it gives ends with a
        // backslash.
        const DWORD length = GetTempPathA(MAX_PATH, buffer);
        ASSERT_TRUE(length > 0 && length < MAX_PATH);
        // The call returns zero when TMP is unset and the size needed when the value does not fit.
        // TearDown tells both apart from a saved value.
        savedTmpLength_ = GetEnvironmentVariableA("TMP", savedTmp_, MAX_PATH);
        // The process id keeps concurrent test processes apart. RemoveTree then clears anything
        // left by an earlier run with the same id.
        root_ = std::string(buffer) + "kelvane-exchange-test-" + std::to_string(GetCurrentProcessId());
        test::RemoveTree(root_);
        ASSERT_TRUE(CreateDirectoryA(root_.c_str(), nullptr)) << root_;
        // TMP is pointed at the root only once the root exists, so GetTempFolder finds a real
        // folder.
        PointTmpAt(root_);
        exchange_ = root_ + "\\" + names::kExchangeFolder;
    }

    void TearDown() override {
        // A null value deletes TMP, which is what happens when nothing was saved.
        SetEnvironmentVariableA("TMP", savedTmpLength_ > 0 && savedTmpLength_ < MAX_PATH ? savedTmp_ : nullptr);
        test::RemoveTree(root_);
    }

    static void PointTmpAt(const std::string& path) { ASSERT_TRUE(SetEnvironmentVariableA("TMP", path.c_str())); }

    std::string root_;      // where TMP points: the test's temporary folder
    std::string exchange_;  // the exchange folder expected inside it

private:
    char savedTmp_[MAX_PATH] = {};
    DWORD savedTmpLength_ = 0;
};

TEST_F(ExchangeFolderTest, TempFolderFollowsTmpAndEndsWithASeparator) {
    std::string path;
    EXPECT_TRUE(GetTempFolder(path));
    EXPECT_EQ(path, root_ + "\\");

    // With a separator already at the end of TMP, the result still has exactly one.
    PointTmpAt(root_ + "\\");
    EXPECT_TRUE(GetTempFolder(path));
    EXPECT_EQ(path, root_ + "\\");
}

// TMP padded to the given length (without the separator the system appends).
class TempPathLengthTest : public ExchangeFolderTest, public testing::WithParamInterface<size_t> {};

TEST_P(TempPathLengthTest, IsAcceptedOnlyWhenItFitsTheBuffer) {
    const size_t length = GetParam();
    // Subtracting root_ and its separator pads tmp to exactly length characters. root_ must be
    // shorter than the smallest parameter.
    const std::string tmp = root_ + "\\" + std::string(length - root_.size() - 1, 'p');
    PointTmpAt(tmp);
    const bool fits = length + 1 < 260;  // the appended separator counts, the terminator needs one more

    std::string path = "left from an earlier call";
    EXPECT_EQ(GetTempFolder(path), fits);
    EXPECT_EQ(path, fits ? tmp + "\\" : std::string());

    // A temporary folder that is accepted does not exist here, so no exchange folder can be made
    // in it; one that is refused leaves no path at all.
    path = "left from an earlier call";
    EXPECT_FALSE(PrepareExchangeFolder(path, true));
    EXPECT_EQ(path, fits ? tmp + "\\" + names::kExchangeFolder : std::string());
}

// For 258, the separator makes 259 characters and the terminator 260, which fits MAX_PATH. 259 is
// the first length refused.
INSTANTIATE_TEST_SUITE_P(Lengths, TempPathLengthTest, testing::Values(200, 258, 259, 260, 300));

TEST_F(ExchangeFolderTest, MissingExchangeFolderIsCreated) {
    std::string path;
    EXPECT_TRUE(PrepareExchangeFolder(path, true));
    EXPECT_EQ(path, exchange_);
    EXPECT_TRUE(IsFolder(exchange_));
    EXPECT_TRUE(ListFiles(exchange_).empty());
}

TEST_F(ExchangeFolderTest, ExistingFolderLosesItsFilesButKeepsSubfolders) {
    ASSERT_TRUE(CreateDirectoryA(exchange_.c_str(), nullptr));
    WriteTextFile(exchange_ + "\\Untitled-1.ppm", "P6");
    WriteTextFile(exchange_ + "\\hidden.pfm", "PF");
    // Hidden and system attributes do not stop the file from being deleted.
    SetFileAttributesA((exchange_ + "\\hidden.pfm").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    ASSERT_TRUE(CreateDirectoryA((exchange_ + "\\keep").c_str(), nullptr));
    // The file inside a subfolder shows that emptying does not descend into subfolders.
    WriteTextFile(exchange_ + "\\keep\\inner.ppm", "inner");

    std::string path;
    EXPECT_TRUE(PrepareExchangeFolder(path, true));
    EXPECT_EQ(path, exchange_);
    EXPECT_FALSE(IsFile(exchange_ + "\\Untitled-1.ppm"));
    EXPECT_FALSE(IsFile(exchange_ + "\\hidden.pfm"));
    EXPECT_TRUE(IsFolder(exchange_ + "\\keep"));
    EXPECT_EQ(ReadTextFile(exchange_ + "\\keep\\inner.ppm"), "inner");
}

TEST_F(ExchangeFolderTest, FilesThatCannotBeDeletedStayAndTheRestGo) {
    ASSERT_TRUE(CreateDirectoryA(exchange_.c_str(), nullptr));
    for (const char* name : {"a-locked", "b-plain", "c-locked", "d-plain"}) WriteTextFile(exchange_ + "\\" + name, name);
    // Read-only files cannot be deleted. The call still succeeds and removes the others, whatever
    // their place in the listing.
    SetFileAttributesA((exchange_ + "\\a-locked").c_str(), FILE_ATTRIBUTE_READONLY);
    SetFileAttributesA((exchange_ + "\\c-locked").c_str(), FILE_ATTRIBUTE_READONLY);

    std::string path;
    EXPECT_TRUE(PrepareExchangeFolder(path, true));
    EXPECT_EQ(Sorted(ListFiles(exchange_)), (std::vector<std::string>{"a-locked", "c-locked"}));
    EXPECT_EQ(ReadTextFile(exchange_ + "\\c-locked"), "c-locked");
}

TEST_F(ExchangeFolderTest, ExistingFolderIsLeftAsItIsWhenNotToBeEmptied) {
    ASSERT_TRUE(CreateDirectoryA(exchange_.c_str(), nullptr));
    WriteTextFile(exchange_ + "\\earlier.ppm", "earlier");

    std::string path;
    EXPECT_TRUE(PrepareExchangeFolder(path, false));
    EXPECT_EQ(path, exchange_);
    EXPECT_EQ(ReadTextFile(exchange_ + "\\earlier.ppm"), "earlier");
}

TEST_F(ExchangeFolderTest, AnOrdinaryFileOfTheFolderNameCountsAsPresentAndStays) {
    WriteTextFile(exchange_, "not a folder");

    std::string path;
    EXPECT_TRUE(PrepareExchangeFolder(path, true));
    EXPECT_EQ(path, exchange_);
    EXPECT_TRUE(IsFile(exchange_));
    EXPECT_EQ(ReadTextFile(exchange_), "not a folder");
}

TEST_F(ExchangeFolderTest, MissingTempFolderFailsWithTheFolderPathKept) {
    const std::string missing = root_ + "\\missing";
    PointTmpAt(missing);

    std::string path;
    EXPECT_FALSE(PrepareExchangeFolder(path, true));
    EXPECT_EQ(path, missing + "\\" + names::kExchangeFolder);
    // The missing temporary folder is not created on the way.
    EXPECT_FALSE(IsFolder(missing));
}

TEST_F(ExchangeFolderTest, ListsEveryOrdinaryFileButNoFolders) {
    const std::string folder = root_ + "\\listing";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((folder + "\\sub").c_str(), nullptr));
    // A folder whose name looks like a data file is still left out of the listing.
    ASSERT_TRUE(CreateDirectoryA((folder + "\\sub.ppm").c_str(), nullptr));
    WriteTextFile(folder + "\\sub\\inner.ppm", "");
    WriteTextFile(folder + "\\plain.ppm", "");
    WriteTextFile(folder + "\\hidden", "");
    WriteTextFile(folder + "\\system.pfm", "");
    WriteTextFile(folder + "\\read only", "");
    SetFileAttributesA((folder + "\\hidden").c_str(), FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesA((folder + "\\system.pfm").c_str(), FILE_ATTRIBUTE_SYSTEM);
    SetFileAttributesA((folder + "\\read only").c_str(), FILE_ATTRIBUTE_READONLY);

    const std::vector<std::string> expected{"hidden", "plain.ppm", "read only", "system.pfm"};
    EXPECT_EQ(Sorted(ListFiles(folder)), expected);
    // A trailing backslash on the folder gives the same names. inner.ppm is absent because the
    // listing does not descend.
    EXPECT_EQ(Sorted(ListFiles(folder + "\\")), expected);
}

TEST_F(ExchangeFolderTest, ListingWhatIsNoFolderGivesNothing) {
    WriteTextFile(root_ + "\\file", "");
    EXPECT_TRUE(ListFiles(root_ + "\\missing").empty());
    EXPECT_TRUE(ListFiles(root_ + "\\file").empty());
    // An empty path yields an empty list, unlike EmptyFolder, which throws on it.
    EXPECT_TRUE(ListFiles("").empty());
}

// Every allocation of a listing, failed in turn (the heap runs out): whichever
// fails, the listing is ended and no handle on the folder stays open.
TEST_F(ExchangeFolderTest, ListingThatRunsOutOfMemoryLeavesNoHandleOpen) {
    // Long names push the strings past any in-object buffer, so they are allocated on the heap.
    const std::string folder = root_ + "\\a folder with a long enough name to need the heap";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    for (const char* name : {"first file with a long name.ppm", "second file with a long name.pfm"}) {
        WriteTextFile(folder + "\\" + name, "");
    }
    // The C++ runtime sets itself up at the first exception of a process, once.
    try {
        throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
    }
    const int64_t handles = test::ProcessHandleCount();
    ASSERT_GT(handles, 0);

    bool ranOut = true;
    // Each pass fails the nth counted allocation. The loop ends after the first pass in which
    // CountedAllocationFailed reports no failure, so every allocation point of a listing is hit
    // once.
    for (int64_t nth = 1; ranOut; ++nth) {
        test::FailCountedAllocation(nth);
        try {
            ListFiles(folder);
        } catch (const std::bad_alloc&) {
        }
        ranOut = test::CountedAllocationFailed();
        test::FailCountedAllocation(0);
        // The count must return to the baseline after every pass, whether ListFiles threw or
        // finished.
        EXPECT_EQ(test::ProcessHandleCount(), handles) << "allocation " << nth;
    }
    EXPECT_EQ(ListFiles(folder).size(), 2u);
}

TEST_F(ExchangeFolderTest, EmptyingAMissingFolderDoesNothingAndAnEmptyPathRaisesTheGuard) {
    EXPECT_NO_THROW(EmptyFolder(root_ + "\\missing"));
    EXPECT_THROW(EmptyFolder(""), EError);
}

}  // namespace
