// The application folder from the settings file below a profile folder of the test's own.
#include "exchange/AppLocation.h"

#include <gtest/gtest.h>

#include <string>

#include "common/EError.h"
#include "exchange/SettingsFileRead.h"
#include "support/TestProfile.h"

namespace {

// A null pointer, not an empty string, marks the cases that must fail. EmptyValueStaysEmpty
// expects success with an empty folder, and the table tells the two outcomes apart by comparing
// pointers.
const char* const kNone = nullptr;

// Each test gets a TestProfile that SetUp activates before anything is read or written below the
// profile folder. A failed activation ends the test there.
class AppLocation : public testing::Test {
protected:
    void SetUp() override {
        if (!test::RunsUnderWine()) GTEST_SKIP() << "writes below the profile folder, which only Wine lets it redirect";
        ASSERT_TRUE(profile_.Activate());
    }

    test::TestProfile profile_;
};

TEST_F(AppLocation, ProfileFolderEndsWithBackslash) {
    // The string starts as junk so the check proves the call replaces it rather than appending to
    // it.
    std::string path = "junk";
    ASSERT_TRUE(GetProfileFolder(path));
    EXPECT_EQ(path, profile_.Folder());
    // Because of the trailing backslash, a name can follow the folder directly, as the profile
    // paths built in these tests do.
    EXPECT_EQ(path.back(), '\\');
}

struct LocationCase {
    const char* name;
    std::string settings;
    const char* folder;  // kNone: GetApplicationFolder fails
};

class AppLocationTable : public AppLocation, public testing::WithParamInterface<LocationCase> {};

TEST_P(AppLocationTable, ReadsTheSettingsFile) {
    const LocationCase& c = GetParam();
    // Each case's bytes are written exactly as given, encoding marks included, before the lookup.
    profile_.WriteSettings(c.settings);
    std::string path = "junk";
    if (c.folder == kNone) {
        EXPECT_FALSE(GetApplicationFolder(path));
        // A failed lookup clears the output rather than leaving the preset text.
        EXPECT_EQ(path, "");
    } else {
        EXPECT_TRUE(GetApplicationFolder(path));
        EXPECT_EQ(path, c.folder);
    }
}

std::string WithFiller(const std::string& lines, size_t length) {
    // The semicolon starts a comment line that the 'x' filler extends. kFile is 43 bytes, so with
    // the semicolon the 1022-byte case gets 978 filler bytes.
    std::string bytes = lines + ";";
    bytes.resize(length, 'x');
    return bytes;
}

// The file ends with an empty line, so WithFiller's semicolon begins a line of its own.
const std::string kFile = "[General]\r\nApplicationPath=C:\\Apps\\Tool\r\n\r\n";

// ASCII text as Notepad's "Unicode" (UTF-16 little-endian) and "Unicode big endian"
// store it, each with its byte-order mark.
std::string Utf16(const std::string& ascii, bool bigEndian) {
    // With the two-byte mark, n characters become 2 + 2n bytes. The 510 filler characters give
    // 1022 bytes and 511 give 1024, so the UTF-16 pair straddles the same limit as the single-byte
    // Longest and OneByteTooLong pair.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // Each ASCII byte gets a zero high byte, placed second for little-endian and first for
    // big-endian.
    for (const char c : ascii) bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, AppLocationTable,
    testing::Values(LocationCase{"BackslashAppended", kFile, "C:\\Apps\\Tool\\"},
                    LocationCase{"BackslashKept", "[General]\r\nApplicationPath=C:\\Apps\\Tool\\\r\n", "C:\\Apps\\Tool\\"},
                    LocationCase{"LfOnlyLastLineOpen", "[General]\nApplicationPath=\\\\srv\\share\\K 4", "\\\\srv\\share\\K 4\\"},
                    LocationCase{"EmptyValueStaysEmpty", "[General]\r\nApplicationPath=\r\n", ""},
                    LocationCase{"KeyMissing", "[General]\r\nApplication=C:\\A\r\n", kNone},
                    LocationCase{"SectionMissing", "[Main]\r\nApplicationPath=C:\\A\r\n", kNone},
                    LocationCase{"NoEntry", "; nothing here\r\n", kNone},
                    LocationCase{"EmptyFile", "", kNone},
                    LocationCase{"Longest", WithFiller(kFile, 1022), "C:\\Apps\\Tool\\"},
                    LocationCase{"OneByteTooLong", WithFiller(kFile, 1023), kNone},
                    LocationCase{"Large", WithFiller(kFile, 70000), kNone}),
    [](const testing::TestParamInfo<LocationCase>& info) { return std::string(info.param.name); });

// The file as editors store it; its limit is counted on the bytes stored, and the
// folder's text is the same whatever the encoding.
INSTANTIATE_TEST_SUITE_P(
    Encodings, AppLocationTable,
    testing::Values(LocationCase{"Utf16LittleEndian", Utf16(kFile, false), "C:\\Apps\\Tool\\"},
                    LocationCase{"Utf16BigEndian", Utf16(kFile, true), "C:\\Apps\\Tool\\"},
                    LocationCase{"Utf8WithMark", "\xEF\xBB\xBF" + kFile, "C:\\Apps\\Tool\\"},
                    LocationCase{"Utf16Longest", Utf16(WithFiller(kFile, 510), false), "C:\\Apps\\Tool\\"},
                    LocationCase{"Utf16OneUnitTooLong", Utf16(WithFiller(kFile, 511), false), kNone},
                    LocationCase{"Utf16WithoutMark", Utf16(kFile, false).substr(2), kNone},
                    LocationCase{"Utf16OddLength", Utf16(kFile, false) + "x", kNone},
                    // Pasted from File Explorer, saved as UTF-16.
                    LocationCase{"Utf16CopyAsPath",
                                 Utf16("[General]\r\nApplicationPath=\"C:\\K 4\\Kelvane 4.exe\"\r\n", false),
                                 "C:\\K 4\\"}),
    [](const testing::TestParamInfo<LocationCase>& info) { return std::string(info.param.name); });

// The file is missed in two ways: nothing written yet, then written and removed.
TEST_F(AppLocation, FailsWithoutSettingsFile) {
    std::string path = "junk";
    EXPECT_FALSE(GetApplicationFolder(path));
    EXPECT_EQ(path, "");
    profile_.WriteSettings(kFile);
    profile_.RemoveSettings();  // the settings folder stays, the file is gone
    EXPECT_FALSE(GetApplicationFolder(path));
}

// Every call reflects the file as it is at that moment. A rewritten value, a lost key and a
// removed file each change the result.
TEST_F(AppLocation, ReadsTheFileAfreshEachTime) {
    std::string path;
    profile_.WriteSettings(kFile);
    ASSERT_TRUE(GetApplicationFolder(path));
    EXPECT_EQ(path, "C:\\Apps\\Tool\\");
    profile_.WriteSettings("[General]\r\nApplicationPath=D:\\Other\r\n");
    ASSERT_TRUE(GetApplicationFolder(path));
    EXPECT_EQ(path, "D:\\Other\\");
    profile_.WriteSettings("[General]\r\nSomethingElse=1\r\n");
    EXPECT_FALSE(GetApplicationFolder(path));
    profile_.RemoveSettings();
    EXPECT_FALSE(GetApplicationFolder(path));
}

// What the check program reports: the settings file's place, the value as written
// and the folder the export takes from it.
TEST_F(AppLocation, ReadsAGivenSettingsFileWithItsValue) {
    // SettingsFilePath, built from the profile folder, must name the very file TestProfile writes,
    // or the reads below would look elsewhere.
    EXPECT_EQ(SettingsFilePath(profile_.Folder()), profile_.SettingsPath());
    std::string folder = "junk";
    std::string value = "junk";
    // Before any file exists, both outputs are cleared to empty.
    EXPECT_FALSE(ReadApplicationFolder(profile_.SettingsPath(), folder, value));
    EXPECT_EQ(folder, "");
    EXPECT_EQ(value, "");
    // Blanks around the equals sign and after the value are dropped from the value. The folder
    // then gains its backslash.
    profile_.WriteSettings("[General]\r\nApplicationPath =\t C:\\Apps\\Tool \r\n");
    EXPECT_TRUE(ReadApplicationFolder(profile_.SettingsPath(), folder, value));
    EXPECT_EQ(value, "C:\\Apps\\Tool");
    EXPECT_EQ(folder, "C:\\Apps\\Tool\\");
}

// A null path throws EError instead of returning false.
TEST(SettingsFileRead, MissingPathRaisesTheGuard) { EXPECT_THROW(ReadSettingsFile(nullptr), EError); }

}  // namespace
