#include "exchange/OutputName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "common/EError.h"

namespace {

// The document name goes in as the host stores it: a length byte, then the characters.
host::ExportRecord RecordFor(const std::string& documentName, int16_t mode, int16_t depth, int16_t planes) {
    host::ExportRecord record{};
    record.imageMode = mode;
    record.depth = depth;
    record.planes = planes;
    record.filename[0] = static_cast<uint8_t>(documentName.size());
    std::memcpy(record.filename + 1, documentName.data(), documentName.size());
    return record;
}

struct Image {
    int16_t mode;
    int16_t depth;
    int16_t planes;
};

constexpr Image kRgb8{3, 8, 3};
constexpr Image kRgb16{11, 16, 3};
constexpr Image kRgb32{16, 32, 3};
constexpr Image kGray8{1, 8, 1};
constexpr Image kGray32{17, 32, 1};
constexpr Image kRgbTwoPlanes{3, 8, 2};  // not supported
constexpr Image kBitmap{0, 1, 1};        // not supported

struct NameCase {
    std::string document;
    Image image;
    std::string expected;  // empty: no name can be made
};

class OutputNameTable : public testing::TestWithParam<NameCase> {};

TEST_P(OutputNameTable, MakesTheNameOrFailsWithAnEmptyOne) {
    const NameCase& c = GetParam();
    const host::ExportRecord record = RecordFor(c.document, c.image.mode, c.image.depth, c.image.planes);
    std::string name = "left from an earlier call";
    EXPECT_EQ(MakeOutputFileName(&record, name), !c.expected.empty());
    EXPECT_EQ(name, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Made, OutputNameTable,
    testing::Values(NameCase{"Untitled-1", kRgb8, "Untitled-1.ppm"},
                    // The last dot starts the extension; the earlier dot and the space are replaced.
                    NameCase{"my photo (2).final.tif", kRgb8, "my_photo_(2)_final.ppm"},
                    NameCase{"my photo (2).final.tif", kRgb16, "my_photo_(2)_final.ppm"},
                    NameCase{"my photo (2).final.tif", kRgb32, "my_photo_(2)_final.pfm"},
                    NameCase{"scan.psd", kGray8, "scan.ppm"},
                    NameCase{"scan.psd", kGray32, "scan.pfm"},
                    // Only the last path component counts; a dot in a folder is no extension.
                    NameCase{"C:\\Users\\me\\Pictures\\shot.tif", kRgb8, "shot.ppm"},
                    NameCase{"C:\\archive.2024\\scan", kRgb8, "scan.ppm"},
                    NameCase{"\\\\server\\share\\a b.tif", kRgb8, "a_b.ppm"},
                    // A forward slash is an ordinary character, replaced like any other.
                    NameCase{"C:/Pictures/shot.tif", kRgb8, "C__Pictures_shot.ppm"},
                    NameCase{"name.", kRgb8, "name.ppm"},
                    NameCase{"..tif", kRgb8, "_.ppm"},
                    // Three two-byte characters: every byte becomes one underscore.
                    NameCase{"\x82\xa0\x82\xa2\x82\xa4.psd", kRgb8, "______.ppm"},
                    NameCase{"caf\xe9 #1.tif", kRgb8, "caf___1.ppm"}));

INSTANTIATE_TEST_SUITE_P(
    Failed, OutputNameTable,
    testing::Values(NameCase{"", kRgb8, ""},
                    NameCase{".tif", kRgb8, ""},
                    NameCase{".", kRgb8, ""},
                    NameCase{"C:\\Pictures\\", kRgb8, ""},
                    NameCase{"C:\\Pictures\\.tif", kRgb8, ""},
                    NameCase{"photo.tif", kRgbTwoPlanes, ""},
                    NameCase{"photo.tif", kBitmap, ""}));

// A name field of raw bytes, for what a host may leave behind the counted characters.
host::ExportRecord RecordWithField(uint8_t lengthByte, const char* bytes, size_t count) {
    host::ExportRecord record = RecordFor("", kRgb8.mode, kRgb8.depth, kRgb8.planes);
    record.filename[0] = lengthByte;
    std::memcpy(record.filename + 1, bytes, count);
    return record;
}

TEST(OutputName, ReadsOnlyTheCharactersTheLengthByteCounts) {
    const host::ExportRecord record = RecordWithField(3, "abcdef.tif", 10);
    std::string name;
    EXPECT_TRUE(MakeOutputFileName(&record, name));
    EXPECT_EQ(name, "abc.ppm");
}

TEST(OutputName, ANulAmongTheCountedCharactersEndsTheName) {
    const host::ExportRecord record = RecordWithField(10, "ab\0def.tif", 10);
    std::string name;
    EXPECT_TRUE(MakeOutputFileName(&record, name));
    EXPECT_EQ(name, "ab.ppm");
}

TEST(OutputName, LengthZeroIsAnEmptyNameWhateverFollows) {
    const host::ExportRecord record = RecordWithField(0, "photo.tif", 9);
    std::string name;
    EXPECT_FALSE(MakeOutputFileName(&record, name));
    EXPECT_EQ(name, "");
}

TEST(OutputName, FullLengthNamesUseAll255Characters) {
    const std::string plain(255, 'x');
    const host::ExportRecord noDot = RecordFor(plain, kRgb8.mode, kRgb8.depth, kRgb8.planes);
    std::string name;
    EXPECT_TRUE(MakeOutputFileName(&noDot, name));
    EXPECT_EQ(name, plain + ".ppm");

    const host::ExportRecord withExtension =
        RecordFor(std::string(251, 'y') + ".tif", kRgb32.mode, kRgb32.depth, kRgb32.planes);
    EXPECT_TRUE(MakeOutputFileName(&withExtension, name));
    EXPECT_EQ(name, std::string(251, 'y') + ".pfm");

    const host::ExportRecord endsInSeparator =
        RecordFor(std::string(254, 'z') + "\\", kRgb8.mode, kRgb8.depth, kRgb8.planes);
    EXPECT_FALSE(MakeOutputFileName(&endsInSeparator, name));
    EXPECT_EQ(name, "");
}

TEST(OutputName, LeavesTheHostRecordAsItWas) {
    const host::ExportRecord original = RecordFor("C:\\dir\\my photo.tif", kRgb8.mode, kRgb8.depth, kRgb8.planes);
    host::ExportRecord record = original;
    std::string name;
    EXPECT_TRUE(MakeOutputFileName(&record, name));
    EXPECT_EQ(std::memcmp(&record, &original, sizeof record), 0);
}

TEST(OutputName, MissingRecordRaisesTheGuard) {
    std::string name;
    EXPECT_THROW(MakeOutputFileName(nullptr, name), EError);
}

// Written out as ranges, apart from the set the code searches.
bool IsAllowedByRanges(int byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
           byte == '+' || byte == '-' || byte == '(' || byte == ')' || byte == '_';
}

TEST(FileNameChar, AllowsExactlyLettersDigitsAndFiveMarks) {
    int allowed = 0;
    for (int byte = 0; byte < 256; ++byte) {
        const bool expected = IsAllowedByRanges(byte);
        EXPECT_EQ(IsFileNameChar(static_cast<char>(byte)), expected) << "byte " << byte;
        allowed += expected ? 1 : 0;
    }
    EXPECT_EQ(allowed, 67);
}

TEST(SanitizeFileName, ReplacesEveryOtherByteAndKeepsTheLength) {
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
    const std::string sanitized = SanitizeFileName(everyByte);
    ASSERT_EQ(sanitized.size(), everyByte.size());
    for (int byte = 0; byte < 256; ++byte) {
        const char expected = IsAllowedByRanges(byte) ? static_cast<char>(byte) : '_';
        EXPECT_EQ(sanitized[byte], expected) << "byte " << byte;
    }
}

TEST(SanitizeFileName, ExamplesOfNamesSeenInPractice) {
    EXPECT_EQ(SanitizeFileName(""), "");
    EXPECT_EQ(SanitizeFileName("AZaz09+-()_"), "AZaz09+-()_");
    EXPECT_EQ(SanitizeFileName("my photo.final"), "my_photo_final");
    EXPECT_EQ(SanitizeFileName("a:b*c?d\"e<f>g|h"), "a_b_c_d_e_f_g_h");
    EXPECT_EQ(SanitizeFileName("\xc3\xa4\xc3\xb6"), "____");
}

// Stem fitting. The folder below is 200 characters; names are padded to reach a total.
const std::string kFolder = "C:\\" + std::string(197, 'f');
constexpr size_t kLimit = 259;

std::string NameOfTotalLength(size_t total, const std::string& extension) {
    return std::string(total - kFolder.size() - 1 - extension.size(), 's') + extension;
}

TEST(FitOutputPath, APathThatFitsStaysUnchanged) {
    std::string path;
    const std::string name = NameOfTotalLength(259, ".ppm");
    EXPECT_TRUE(FitOutputPath(kFolder, name, kLimit, path));
    EXPECT_EQ(path, kFolder + "\\" + name);
    EXPECT_TRUE(FitOutputPath(kFolder + "\\", name, kLimit, path));
    EXPECT_EQ(path, kFolder + "\\" + name);
}

TEST(FitOutputPath, OneCharacterTooLongShortensTheStemByOne) {
    std::string path;
    const std::string name = NameOfTotalLength(260, ".pfm");
    EXPECT_TRUE(FitOutputPath(kFolder, name, kLimit, path));
    EXPECT_EQ(path, kFolder + "\\" + name.substr(0, name.size() - 5) + ".pfm");
    EXPECT_EQ(path.size(), 259u);
}

TEST(FitOutputPath, ShortensOnlyTheStemOfAnyTooLongName) {
    for (size_t total = 206; total <= 470; ++total) {
        std::string stem;
        for (size_t i = 0; stem.size() < total - kFolder.size() - 1 - 4; ++i) stem += static_cast<char>('a' + i % 26);
        std::string path;
        ASSERT_TRUE(FitOutputPath(kFolder, stem + ".ppm", kLimit, path)) << total;
        EXPECT_EQ(path.size(), std::min<size_t>(total, kLimit)) << total;
        // Still in the folder, still the extension, and what is left of the stem is its beginning.
        EXPECT_EQ(path.substr(0, kFolder.size() + 1), kFolder + "\\") << total;
        EXPECT_EQ(path.substr(path.size() - 4), ".ppm") << total;
        const std::string kept = path.substr(kFolder.size() + 1, path.size() - kFolder.size() - 1 - 4);
        EXPECT_EQ(kept, stem.substr(0, kept.size())) << total;
    }
}

TEST(FitOutputPath, FailsWhenNotEvenOneStemCharacterFits) {
    std::string path = "left from an earlier call";
    // 253 + backslash + one character + ".ppm" is exactly 259.
    const std::string fits = "C:\\" + std::string(250, 'f');
    EXPECT_TRUE(FitOutputPath(fits, "photo.ppm", kLimit, path));
    EXPECT_EQ(path, fits + "\\p.ppm");

    const std::string tooLong = fits + "f";
    EXPECT_FALSE(FitOutputPath(tooLong, "photo.ppm", kLimit, path));
    EXPECT_EQ(path, "");
    EXPECT_FALSE(FitOutputPath(std::string(300, 'f'), "p.ppm", kLimit, path));
    EXPECT_EQ(path, "");
}

// Windows opens the device of a reserved name whatever extension follows. The folder
// "C:\x" and its backslash take 5 characters, the extension 4: a limit of 12 leaves
// room for a three-character stem.
struct DeviceCase {
    const char* name;
    const char* fileName;
    size_t limit;
    const char* expected;  // the file name in the path; null: no path
};

class DeviceNames : public testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceNames, GetAMarkAfterTheStem) {
    const DeviceCase& c = GetParam();
    std::string path = "left from an earlier call";
    EXPECT_EQ(FitOutputPath("C:\\x", c.fileName, c.limit, path), c.expected != nullptr);
    EXPECT_EQ(path, c.expected != nullptr ? std::string("C:\\x\\") + c.expected : std::string());
}

INSTANTIATE_TEST_SUITE_P(
    Reserved, DeviceNames,
    testing::Values(DeviceCase{"Nul", "NUL.ppm", kLimit, "NUL_.ppm"},
                    DeviceCase{"NulLowerCase", "nul.ppm", kLimit, "nul_.ppm"},
                    DeviceCase{"Con", "CON.ppm", kLimit, "CON_.ppm"},
                    DeviceCase{"Prn", "PRN.ppm", kLimit, "PRN_.ppm"},
                    DeviceCase{"AuxFloat", "aux.pfm", kLimit, "aux_.pfm"},
                    DeviceCase{"Com0", "COM0.ppm", kLimit, "COM0_.ppm"},
                    DeviceCase{"Com1MixedCase", "Com1.ppm", kLimit, "Com1_.ppm"},
                    DeviceCase{"Com9", "com9.pfm", kLimit, "com9_.pfm"},
                    DeviceCase{"Lpt0", "LPT0.ppm", kLimit, "LPT0_.ppm"},
                    DeviceCase{"Lpt3", "lpt3.ppm", kLimit, "lpt3_.ppm"},
                    DeviceCase{"Lpt9", "LPT9.ppm", kLimit, "LPT9_.ppm"},
                    DeviceCase{"NoExtension", "NUL", kLimit, "NUL_"}),
    [](const testing::TestParamInfo<DeviceCase>& info) { return std::string(info.param.name); });

// Names that only begin or end like a device, or come close to one, are ordinary files.
INSTANTIATE_TEST_SUITE_P(
    Ordinary, DeviceNames,
    testing::Values(DeviceCase{"Null", "NULL.ppm", kLimit, "NULL.ppm"},
                    DeviceCase{"Com10", "COM10.ppm", kLimit, "COM10.ppm"},
                    DeviceCase{"Console", "CONSOLE.ppm", kLimit, "CONSOLE.ppm"},
                    DeviceCase{"EndsLikeOne", "my_nul.ppm", kLimit, "my_nul.ppm"},
                    DeviceCase{"ComWithoutDigit", "COM.ppm", kLimit, "COM.ppm"},
                    DeviceCase{"ComWithALetter", "COMA.ppm", kLimit, "COMA.ppm"},
                    DeviceCase{"LptWithAMark", "LPT_.ppm", kLimit, "LPT_.ppm"},
                    DeviceCase{"AlreadyMarked", "NUL_.ppm", kLimit, "NUL_.ppm"},
                    DeviceCase{"TwoLetters", "NU.ppm", kLimit, "NU.ppm"}),
    [](const testing::TestParamInfo<DeviceCase>& info) { return std::string(info.param.name); });

// The mark is looked for after the stem was shortened, and takes the stem's last
// place when the path is full.
INSTANTIATE_TEST_SUITE_P(
    Fitted, DeviceNames,
    testing::Values(DeviceCase{"RoomForTheMark", "CON.ppm", 13, "CON_.ppm"},
                    DeviceCase{"NoRoomForTheMark", "CON.ppm", 12, "CO_.ppm"},
                    DeviceCase{"FourLettersNoRoom", "COM1.ppm", 13, "COM_.ppm"},
                    DeviceCase{"ShortenedToADevice", "AUXILIARY.ppm", 12, "AU_.ppm"},
                    DeviceCase{"ShortenedToADeviceWithADigit", "Lpt1x.pfm", 13, "Lpt_.pfm"},
                    DeviceCase{"ShortenedPastADevice", "AUXILIARY.ppm", 13, "AUXI.ppm"},
                    DeviceCase{"ShortenedBelowADevice", "NULL.ppm", 11, "NU.ppm"},
                    DeviceCase{"OneCharacterLeft", "CON.ppm", 10, "C.ppm"},
                    DeviceCase{"NoStemFits", "CON.ppm", 9, nullptr}),
    [](const testing::TestParamInfo<DeviceCase>& info) { return std::string(info.param.name); });

}  // namespace
