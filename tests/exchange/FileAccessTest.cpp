// File access on real files in a folder of the test's own.
#include "exchange/FileAccess.h"

#include <gtest/gtest.h>

#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/EError.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The destructor body runs before members are destroyed, so fd is closed before the TempFolder
// goes. An fd of -1 means nothing is open, and closing it is a no-op, as CloseTwiceClosesOnce
// shows.
class FileAccess : public testing::Test {
protected:
    ~FileAccess() override { CloseDescriptor(fd); }
    test::TempFolder folder;
    int32_t fd = -1;
};

TEST_F(FileAccess, CreateEmptiesAnExistingFile) {
    const std::string path = folder.File("out.ppm");
    test::WriteFileBytes(path, Bytes(10, 0x55));
    // With both flags true, the existing ten bytes are discarded, so the length reads zero right
    // after opening.
    ASSERT_TRUE(OpenDescriptor(fd, path.c_str(), true, true));
    EXPECT_EQ(GetFileLength(fd), 0);
    const uint8_t bytes[3] = {'P', '6', '\n'};
    EXPECT_TRUE(WriteAll(fd, bytes, 3));
    EXPECT_TRUE(CloseDescriptor(fd));
    // A successful close also resets the descriptor to -1.
    EXPECT_EQ(fd, -1);
    // Binary: the line feed stays one byte.
    EXPECT_EQ(test::ReadFileBytes(path), (Bytes{'P', '6', '\n'}));
}

TEST_F(FileAccess, OpeningAMissingFileForReadingFails) {
    EXPECT_FALSE(OpenDescriptor(fd, folder.File("Plugin.ini").c_str(), false, false));
    // A failed open leaves fd at -1, so the destructor has nothing to close.
    EXPECT_EQ(fd, -1);
}

TEST_F(FileAccess, ReadingPastTheEndFailsAndKeepsWhatWasRead) {
    const std::string path = folder.File("six");
    test::WriteFileBytes(path, Bytes{1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(OpenDescriptor(fd, path.c_str(), false, false));
    EXPECT_EQ(GetFileLength(fd), 6);
    Bytes destination(10, 0xEE);
    // Only six of the ten requested bytes exist. The call reports failure, yet the six bytes read
    // are kept and the rest of the buffer is untouched.
    EXPECT_FALSE(ReadAll(fd, destination.data(), 10));
    EXPECT_EQ(destination, (Bytes{1, 2, 3, 4, 5, 6, 0xEE, 0xEE, 0xEE, 0xEE}));
}

TEST_F(FileAccess, ReadAllReadsExactly) {
    const std::string path = folder.File("crlf");
    // CR LF and 0x1A are the bytes a text-mode read would merge into one byte or treat as end of
    // file.
    test::WriteFileBytes(path, Bytes{'a', '\r', '\n', 0x1A, 'b'});
    ASSERT_TRUE(OpenDescriptor(fd, path.c_str(), false, false));
    Bytes destination(5);
    EXPECT_TRUE(ReadAll(fd, destination.data(), 5));
    EXPECT_EQ(destination, (Bytes{'a', '\r', '\n', 0x1A, 'b'}));  // no text-mode translation
}

TEST_F(FileAccess, CloseTwiceClosesOnce) {
    ASSERT_TRUE(OpenDescriptor(fd, folder.File("f").c_str(), true, true));
    EXPECT_TRUE(CloseDescriptor(fd));
    EXPECT_EQ(fd, -1);
    // Closing an fd already at -1 returns true and changes nothing.
    EXPECT_TRUE(CloseDescriptor(fd));
    EXPECT_EQ(fd, -1);
}

TEST_F(FileAccess, MisuseRaisesTheGuard) {
    ASSERT_TRUE(OpenDescriptor(fd, folder.File("f").c_str(), true, true));
    uint8_t byte = 0;
    // Each call breaks one precondition (zero length, null buffer, negative descriptor, or empty
    // or null path), and each throws EError.
    EXPECT_THROW(WriteAll(fd, &byte, 0), EError);
    EXPECT_THROW(WriteAll(fd, nullptr, 1), EError);
    EXPECT_THROW(WriteAll(-1, &byte, 1), EError);
    EXPECT_THROW(ReadAll(fd, &byte, 0), EError);
    EXPECT_THROW(ReadAll(fd, nullptr, 1), EError);
    EXPECT_THROW(ReadAll(-1, &byte, 1), EError);
    EXPECT_THROW(GetFileLength(-1), EError);
    int32_t other = -1;
    EXPECT_THROW(OpenDescriptor(other, "", true, true), EError);
    EXPECT_THROW(OpenDescriptor(other, nullptr, false, false), EError);
    EXPECT_THROW(PathExists(""), EError);
    EXPECT_THROW(CreateFolder(""), EError);
    // Nothing reached the file.
    EXPECT_EQ(GetFileLength(fd), 0);
}

TEST_F(FileAccess, PathExistsIgnoresOneTrailingBackslash) {
    const std::string file = folder.File("file.txt");
    test::WriteFileBytes(file, Bytes{1});
    // One trailing backslash is dropped before the lookup, so a file with a backslash added still
    // counts as existing.
    EXPECT_TRUE(PathExists(folder.Path().c_str()));
    EXPECT_TRUE(PathExists((folder.Path() + "\\").c_str()));
    EXPECT_TRUE(PathExists(file.c_str()));
    EXPECT_TRUE(PathExists((file + "\\").c_str()));
    EXPECT_FALSE(PathExists(folder.File("missing").c_str()));
    EXPECT_FALSE(PathExists((folder.File("missing") + "\\").c_str()));
    EXPECT_FALSE(PathExists("\\"));  // nothing left to ask about
}

TEST_F(FileAccess, CreateFolderMakesOneLevel) {
    const std::string child = folder.File("a");
    // Only the last level is made. A missing parent fails and leaves nothing behind.
    EXPECT_FALSE(CreateFolder((child + "\\b").c_str()));  // no parent
    EXPECT_FALSE(PathExists((child + "\\b").c_str()));
    EXPECT_TRUE(CreateFolder(child.c_str()));
    EXPECT_TRUE(PathExists(child.c_str()));
    EXPECT_FALSE(CreateFolder(child.c_str()));  // exists already
    test::WriteFileBytes(folder.File("plain"), Bytes{1});
    EXPECT_FALSE(CreateFolder(folder.File("plain").c_str()));  // a file has the name
}

TEST_F(FileAccess, AnEmptyFileHasLengthZero) {
    ASSERT_TRUE(OpenDescriptor(fd, folder.File("empty").c_str(), true, true));
    EXPECT_EQ(GetFileLength(fd), 0);
}

// The output file can pass 4 GiB; its length and the writes past that point must
// not be cut to 32 bits. The file is sparse, so this costs no disk space.
TEST_F(FileAccess, FilesBeyondFourGibibytes) {
    const std::string path = folder.File("large.pfm");
    ASSERT_TRUE(OpenDescriptor(fd, path.c_str(), true, true));
    // 5 GiB plus 3 is 5368709123, above 2^32 = 4294967296, so a 32-bit length or offset would
    // wrap.
    const int64_t offset = (int64_t{5} << 30) + 3;
    // _lseeki64 seeks with a 64-bit offset. Writing after the gap leaves the skipped range
    // unwritten.
    ASSERT_EQ(_lseeki64(fd, offset, SEEK_SET), offset);
    const uint8_t tail[4] = {9, 8, 7, 6};
    EXPECT_TRUE(WriteAll(fd, tail, 4));
    EXPECT_EQ(GetFileLength(fd), offset + 4);
    EXPECT_TRUE(CloseDescriptor(fd));
    ASSERT_TRUE(OpenDescriptor(fd, path.c_str(), false, false));
    // Reopened for reading, the file's length must still include the gap: 5368709127 bytes.
    EXPECT_EQ(GetFileLength(fd), offset + 4);
    ASSERT_EQ(_lseeki64(fd, offset, SEEK_SET), offset);
    uint8_t back[4] = {};
    EXPECT_TRUE(ReadAll(fd, back, 4));
    EXPECT_EQ(Bytes(back, back + 4), (Bytes{9, 8, 7, 6}));
}

}  // namespace
