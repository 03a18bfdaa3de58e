// Header lines as bytes in a real file, and the limits of one line.
#include "encode/ImageHeader.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "common/EError.h"
#include "exchange/FileAccess.h"
#include "plugin/ExportState.h"
#include "support/Bytes.h"
#include "support/HostRecord.h"
#include "support/TempFolder.h"

namespace {

using test::Bytes;
using test::BytesOf;

// Fixture that gives every test a real output file. It holds an ExportState wired to its own
// result field and host record. Tests call Open first, then write through the state, and read the
// bytes back with Written.
class ImageHeaderFile : public testing::Test {
protected:
    // All the members the pointers refer to are built before this body runs. The value -1 marks
    // that no file is open yet.
    ImageHeaderFile() {
        state.resultField = &result;
        state.hostRecord = &record;
        state.outputFile = -1;
    }
    ~ImageHeaderFile() override { CloseDescriptor(state.outputFile); }

    void Open(const std::string& file) {
        path = file;
        ASSERT_TRUE(OpenDescriptor(state.outputFile, path.c_str(), true, true));
    }
    void SetImage(const test::ImageShape& shape) { test::SetImageShape(record, shape); }
    // Closing comes first, so the bytes written through the descriptor are in the file before it
    // is read back. Call this only once, after the last write.
    Bytes Written() {
        EXPECT_TRUE(CloseDescriptor(state.outputFile));
        return test::ReadFileBytes(path);
    }

    test::TempFolder folder;
    std::string path;
    // A blank record; each test gives it a shape through SetImage before writing a header.
    host::ExportRecord record = test::RecordFor(0, 0, 0);
    int16_t result = 0;
    ExportState state{};
};

// The image is mode, depth, planes, then rows and columns. The header lists columns first:
// {kModeGray, 8, 2, 480, 640} gives "P6\n640\n480\n".
struct HeaderCase {
    const char* name;
    test::ImageShape image;
    const char* header;
};

class HeaderTable : public ImageHeaderFile, public testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderTable, WritesTheHeaderOfTheFileKind) {
    const HeaderCase& c = GetParam();
    Open(folder.File("image"));
    SetImage(c.image);
    EXPECT_EQ(WriteImageHeader(&state), 0);
    EXPECT_EQ(Written(), BytesOf(c.header));
}

// Both 8-bit and 16-bit images get a P6 header with maximum 65535, and gray images get P6 as well.
// 32-bit images get PF with scale -1.0000, whose negative sign marks little-endian floats in that
// format. WidestImage shows that INT_MAX columns are written in full.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HeaderTable,
    testing::Values(HeaderCase{"Rgb8", host::kModeRgb, 8, 3, 1, 1, "P6\n1\n1\n65535\n"},
                    HeaderCase{"Rgb16SameAsRgb8", host::kModeRgb16, 16, 3, 1, 1, "P6\n1\n1\n65535\n"},
                    HeaderCase{"GrayWithAlpha", host::kModeGray, 8, 2, 480, 640, "P6\n640\n480\n65535\n"},
                    HeaderCase{"Gray16", host::kModeGray16, 16, 1, 7, 3, "P6\n3\n7\n65535\n"},
                    HeaderCase{"Rgb32", host::kModeRgb32, 32, 3, 1, 2, "PF\n2\n1\n-1.0000\n"},
                    HeaderCase{"Gray32", host::kModeGray32, 32, 1, 30000, 30000, "PF\n30000\n30000\n-1.0000\n"},
                    HeaderCase{"WidestImage", host::kModeRgb, 8, 3, 1, INT_MAX, "P6\n2147483647\n1\n65535\n"}),
    [](const testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

// A 1-bit image is refused with -50, and not even the magic line reaches the file.
TEST_F(ImageHeaderFile, AnUnsupportedImageGetsNoHeader) {
    Open(folder.File("image"));
    SetImage({host::kModeRgb, 1, 3, 1, 1});
    EXPECT_EQ(WriteImageHeader(&state), -50);
    EXPECT_TRUE(Written().empty());
}

// The limit counts the characters of a field, without its newline. "%030i" of 7 is 29 zeros and
// "7", exactly 30, so it passes. The three rejected fields leave nothing in the file, so only
// three lines are read back.
TEST_F(ImageHeaderFile, ALineHoldsAtMostThirtyCharacters) {
    Open(folder.File("lines"));
    const std::string thirty(30, 'x');
    EXPECT_EQ(WriteTextField(&state, "%s", thirty.c_str()), 0);
    EXPECT_EQ(WriteTextField(&state, "%s", (thirty + "y").c_str()), -50);
    EXPECT_EQ(WriteTextField(&state, "%s", std::string(40, 'z').c_str()), -50);  // cut by the buffer
    EXPECT_EQ(WriteNumberField(&state, "%030i", 7), 0);
    EXPECT_EQ(WriteNumberField(&state, "%031i", 7), -50);
    EXPECT_EQ(WriteNumberField(&state, "%i", INT_MIN), 0);
    EXPECT_EQ(Written(), BytesOf(thirty + "\n" + std::string(29, '0') + "7\n" + "-2147483648\n"));
}

// The file opens, but every write to it fails. The header writer, the text writer and the raw byte
// writer each report the failure as -20.
TEST_F(ImageHeaderFile, AFullDiskGivesWriteError) {
    Open("Z:\\dev\\full");
    SetImage({host::kModeRgb, 8, 3, 1, 1});
    EXPECT_EQ(WriteImageHeader(&state), -20);
    EXPECT_EQ(WriteText(&state, "P6\n"), -20);
    EXPECT_EQ(WriteOutput(&state, "abc", 3), -20);
}

// A text of no bytes counts as a missing argument, just as null does. The copied state shares the
// open descriptor and lacks only the record. Every guard fires before anything is written.
TEST_F(ImageHeaderFile, MissingArgumentsRaiseTheGuard) {
    Open(folder.File("guards"));
    SetImage({host::kModeRgb, 8, 3, 1, 1});
    EXPECT_THROW(WriteImageHeader(nullptr), EError);
    EXPECT_THROW(WriteTextField(&state, nullptr, "x"), EError);
    EXPECT_THROW(WriteTextField(&state, "%s", nullptr), EError);
    EXPECT_THROW(WriteNumberField(&state, nullptr, 1), EError);
    EXPECT_THROW(WriteText(&state, nullptr), EError);
    EXPECT_THROW(WriteText(&state, ""), EError);  // a write of no bytes
    EXPECT_THROW(WriteOutput(&state, nullptr, 3), EError);
    ExportState noRecord = state;
    noRecord.hostRecord = nullptr;
    EXPECT_THROW(WritePpmHeader(&noRecord), EError);
    EXPECT_THROW(WriteOutput(&noRecord, "abc", 3), EError);
    EXPECT_TRUE(Written().empty());
}

}  // namespace
