#include "exchange/OutputName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "common/EError.h"
#include "support/CodePages.h"
#include "support/HostRecord.h"

namespace {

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
    std::string document;  // as the host stores it, all of its bytes
    Image image;
    std::string expected;  // empty: no name can be made
    int lengthByte = -1;   // the host's length byte, when it counts fewer than all
};

class OutputNameTable : public testing::TestWithParam<NameCase> {};

TEST_P(OutputNameTable, MakesTheNameOrFailsWithAnEmptyOne) {
    const NameCase& c = GetParam();
    host::ExportRecord record = test::RecordFor(c.image.mode, c.image.depth, c.image.planes, c.document);
    if (c.lengthByte >= 0) record.filename[0] = static_cast<uint8_t>(c.lengthByte);
    std::string name = "left from an earlier call";
    EXPECT_EQ(MakeOutputFileName(&record, test::kSingleByte, name), !c.expected.empty());
    EXPECT_EQ(name, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, OutputNameTable,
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
                    NameCase{"caf\xe9 #1.tif", kRgb8, "caf___1.ppm"},
                    // Names of the full 255 characters the length byte can count.
                    NameCase{std::string(255, 'x'), kRgb8, std::string(255, 'x') + ".ppm"},
                    NameCase{std::string(251, 'y') + ".tif", kRgb32, std::string(251, 'y') + ".pfm"},
                    // Only the characters the length byte counts, up to a NUL among them.
                    NameCase{"abcdef.tif", kRgb8, "abc.ppm", 3},
                    NameCase{std::string("ab\0def.tif", 10), kRgb8, "ab.ppm"},
                    // Nothing left of the name, or no file format for the image.
                    NameCase{"", kRgb8, ""},
                    NameCase{".tif", kRgb8, ""},
                    NameCase{".", kRgb8, ""},
                    NameCase{"C:\\Pictures\\", kRgb8, ""},
                    NameCase{"C:\\Pictures\\.tif", kRgb8, ""},
                    NameCase{"photo.tif", kRgbTwoPlanes, ""},
                    NameCase{"photo.tif", kBitmap, ""},
                    NameCase{std::string(254, 'z') + "\\", kRgb8, ""},
                    NameCase{"photo.tif", kRgb8, "", 0}));

TEST(OutputName, LeavesTheHostRecordAsItWas) {
    const host::ExportRecord original = test::RecordFor(kRgb8.mode, kRgb8.depth, kRgb8.planes, "C:\\dir\\my photo.tif");
    host::ExportRecord record = original;
    std::string name;
    EXPECT_TRUE(MakeOutputFileName(&record, test::kSingleByte, name));
    EXPECT_EQ(std::memcmp(&record, &original, sizeof record), 0);
}

TEST(OutputName, MissingRecordRaisesTheGuard) {
    std::string name;
    EXPECT_THROW(MakeOutputFileName(nullptr, test::kSingleByte, name), EError);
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
    const std::string sanitized = SanitizeFileName(everyByte, test::kSingleByte);
    ASSERT_EQ(sanitized.size(), everyByte.size());
    for (int byte = 0; byte < 256; ++byte) {
        const char expected = IsAllowedByRanges(byte) ? static_cast<char>(byte) : '_';
        EXPECT_EQ(sanitized[byte], expected) << "byte " << byte;
    }
}

TEST(SanitizeFileName, ExamplesOfNamesSeenInPractice) {
    EXPECT_EQ(SanitizeFileName("", test::kSingleByte), "");
    EXPECT_EQ(SanitizeFileName("AZaz09+-()_", test::kSingleByte), "AZaz09+-()_");
    EXPECT_EQ(SanitizeFileName("my photo.final", test::kSingleByte), "my_photo_final");
    EXPECT_EQ(SanitizeFileName("a:b*c?d\"e<f>g|h", test::kSingleByte), "a_b_c_d_e_f_g_h");
    EXPECT_EQ(SanitizeFileName("\xc3\xa4\xc3\xb6", test::kSingleByte), "____");
}

// Document names in double-byte code pages, walked by character: a second byte that
// is a backslash, a dot or a letter is part of its character, and each byte of a
// double-byte character becomes one underscore. Known answers for the names users
// reported; the bytes are those of each code page.
struct DoubleByteNameCase {
    const char* name;
    const LeadBytes* lead;
    std::string document;
    std::string expected;  // empty: no name can be made
};

class DoubleByteNames : public testing::TestWithParam<DoubleByteNameCase> {};

TEST_P(DoubleByteNames, MakeOneUnderscorePerByte) {
    const DoubleByteNameCase& c = GetParam();
    const host::ExportRecord record = test::RecordFor(kRgb8.mode, kRgb8.depth, kRgb8.planes, c.document);
    std::string name;
    EXPECT_EQ(MakeOutputFileName(&record, *c.lead, name), !c.expected.empty());
    EXPECT_EQ(name, c.expected);
}

std::string DoubleByteNameCaseName(const testing::TestParamInfo<DoubleByteNameCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, DoubleByteNames,
    testing::Values(
        // デザイン表.psd: 表 (95 5C) ends the stem with a backslash byte.
        DoubleByteNameCase{"DesignTable", &test::kCodePage932, "\x83\x66\x83\x55\x83\x43\x83\x93\x95\x5C.psd",
                           "__________.ppm"},
        // ソフト.tif: ソ is 83 5C, フ 83 74 ("t"), ト 83 67 ("g").
        DoubleByteNameCase{"Software", &test::kCodePage932, "\x83\x5C\x83\x74\x83\x67.tif", "______.ppm"},
        // 能登.tif: 能 is 94 5C, 登 93 6F ("o").
        DoubleByteNameCase{"Noto", &test::kCodePage932, "\x94\x5C\x93\x6F.tif", "____.ppm"},
        // 売上表 2024.tif
        DoubleByteNameCase{"SalesTable2024", &test::kCodePage932, "\x94\x84\x8F\xE3\x95\x5C 2024.tif",
                           "_______2024.ppm"},
        // C:\資料\表.tif: the real backslash still ends the folder.
        DoubleByteNameCase{"InAFolder", &test::kCodePage932, "C:\\\x8E\x91\x97\xBF\\\x95\x5C.tif", "__.ppm"},
        // Half-width katakana (A1-DF) are one byte each in 932.
        DoubleByteNameCase{"HalfWidthKatakana", &test::kCodePage932, "\xB1\xB2.tif", "__.ppm"},
        // 乗.tif in 936, 許功.tif in 950, 갾g.tif in 949.
        DoubleByteNameCase{"Cp936", &test::kCodePage936, "\x81\x5C.tif", "__.ppm"},
        DoubleByteNameCase{"Cp950", &test::kCodePage950, "\xB3\x5C\xA5\x5C.tif", "____.ppm"},
        DoubleByteNameCase{"Cp949", &test::kCodePage949, "\x81\x67g.tif", "__g.ppm"},
        // A lead byte cut off at the end of the name is one character.
        DoubleByteNameCase{"CutCharacter", &test::kCodePage932, "ab\x95", "ab_.ppm"},
        // The same bytes under a single-byte code page, as before.
        DoubleByteNameCase{"SoftwareSingleByte", &test::kSingleByte, "\x83\x5C\x83\x74\x83\x67.tif", "_t_g.ppm"},
        DoubleByteNameCase{"DesignTableSingleByte", &test::kSingleByte,
                           "\x83\x66\x83\x55\x83\x43\x83\x93\x95\x5C.psd", ""}),
    DoubleByteNameCaseName);

TEST(SanitizeFileName, TwoUnderscoresForEveryDoubleByteCharacter) {
    // ト (83 67) and 表 (95 5C) between ASCII letters.
    EXPECT_EQ(SanitizeFileName("a\x83\x67" "b\x95\x5C" "c", test::kCodePage932), "a__b__c");
    EXPECT_EQ(SanitizeFileName("a\x83\x67" "b\x95\x5C" "c", test::kSingleByte), "a_gb__c");
    EXPECT_EQ(SanitizeFileName("\x81\x41\x81\x41", test::kCodePage949), "____");
}

// Stem fitting. The folder below is 200 characters; names are padded to reach a total.
const std::string kFolder = "C:\\" + std::string(197, 'f');
constexpr size_t kLimit = 259;

std::string NameOfTotalLength(size_t total, const std::string& extension) {
    return std::string(total - kFolder.size() - 1 - extension.size(), 's') + extension;
}

TEST(FitOutputPath, ShortensOnlyTheStemOfAnyTooLongName) {
    for (size_t total = 206; total <= 470; ++total) {
        std::string stem;
        for (size_t i = 0; stem.size() < total - kFolder.size() - 1 - 4; ++i) stem += static_cast<char>('a' + i % 26);
        std::string path;
        ASSERT_TRUE(FitOutputPath(kFolder, stem + ".ppm", kLimit, test::kSingleByte, path)) << total;
        EXPECT_EQ(path.size(), std::min<size_t>(total, kLimit)) << total;
        // Still in the folder, still the extension, and what is left of the stem is its beginning.
        EXPECT_EQ(path.substr(0, kFolder.size() + 1), kFolder + "\\") << total;
        EXPECT_EQ(path.substr(path.size() - 4), ".ppm") << total;
        const std::string kept = path.substr(kFolder.size() + 1, path.size() - kFolder.size() - 1 - 4);
        EXPECT_EQ(kept, stem.substr(0, kept.size())) << total;
    }
}

struct FitCase {
    const char* name;
    std::string folder;
    std::string fileName;
    size_t limit;
    std::string expected;  // the whole path; empty: none fits
};

class FitOutputPathTable : public testing::TestWithParam<FitCase> {};

TEST_P(FitOutputPathTable, FitsTheStemOrFailsWithAnEmptyPath) {
    const FitCase& c = GetParam();
    std::string path = "left from an earlier call";
    EXPECT_EQ(FitOutputPath(c.folder, c.fileName, c.limit, test::kSingleByte, path), !c.expected.empty());
    EXPECT_EQ(path, c.expected);
}

std::string FitCaseName(const testing::TestParamInfo<FitCase>& info) { return info.param.name; }

const std::string kStemFits = "C:\\" + std::string(250, 'f');  // with "\\" + one character + ".ppm", 259

INSTANTIATE_TEST_SUITE_P(
    Lengths, FitOutputPathTable,
    testing::Values(FitCase{"FitsExactly", kFolder, NameOfTotalLength(259, ".ppm"), kLimit,
                            kFolder + "\\" + NameOfTotalLength(259, ".ppm")},
                    FitCase{"FitsExactlyBehindABackslash", kFolder + "\\", NameOfTotalLength(259, ".ppm"), kLimit,
                            kFolder + "\\" + NameOfTotalLength(259, ".ppm")},
                    // 259 characters: the stem gave up its last one.
                    FitCase{"OneCharacterTooLong", kFolder, NameOfTotalLength(260, ".pfm"), kLimit,
                            kFolder + "\\" + std::string(54, 's') + ".pfm"},
                    FitCase{"RoomForOneStemCharacter", kStemFits, "photo.ppm", kLimit, kStemFits + "\\p.ppm"},
                    FitCase{"NoRoomForAStem", kStemFits + "f", "photo.ppm", kLimit, ""},
                    FitCase{"FolderLongerThanTheLimit", std::string(300, 'f'), "p.ppm", kLimit, ""}),
    FitCaseName);

// Windows opens the device of a reserved name whatever extension follows. The folder
// "C:\x" and its backslash take 5 characters, the extension 4: a limit of 12 leaves
// room for a three-character stem.
const std::string kX = "C:\\x";

INSTANTIATE_TEST_SUITE_P(
    Devices, FitOutputPathTable,
    testing::Values(FitCase{"Nul", kX, "NUL.ppm", kLimit, kX + "\\NUL_.ppm"},
                    FitCase{"NulLowerCase", kX, "nul.ppm", kLimit, kX + "\\nul_.ppm"},
                    FitCase{"Con", kX, "CON.ppm", kLimit, kX + "\\CON_.ppm"},
                    FitCase{"Prn", kX, "PRN.ppm", kLimit, kX + "\\PRN_.ppm"},
                    FitCase{"AuxFloat", kX, "aux.pfm", kLimit, kX + "\\aux_.pfm"},
                    FitCase{"Com0", kX, "COM0.ppm", kLimit, kX + "\\COM0_.ppm"},
                    FitCase{"Com1MixedCase", kX, "Com1.ppm", kLimit, kX + "\\Com1_.ppm"},
                    FitCase{"Com9", kX, "com9.pfm", kLimit, kX + "\\com9_.pfm"},
                    FitCase{"Lpt0", kX, "LPT0.ppm", kLimit, kX + "\\LPT0_.ppm"},
                    FitCase{"Lpt3", kX, "lpt3.ppm", kLimit, kX + "\\lpt3_.ppm"},
                    FitCase{"Lpt9", kX, "LPT9.ppm", kLimit, kX + "\\LPT9_.ppm"},
                    FitCase{"NoExtension", kX, "NUL", kLimit, kX + "\\NUL_"},
                    // Names that only begin or end like a device, or come close to one, are ordinary.
                    FitCase{"Null", kX, "NULL.ppm", kLimit, kX + "\\NULL.ppm"},
                    FitCase{"Com10", kX, "COM10.ppm", kLimit, kX + "\\COM10.ppm"},
                    FitCase{"Console", kX, "CONSOLE.ppm", kLimit, kX + "\\CONSOLE.ppm"},
                    FitCase{"EndsLikeOne", kX, "my_nul.ppm", kLimit, kX + "\\my_nul.ppm"},
                    FitCase{"ComWithoutDigit", kX, "COM.ppm", kLimit, kX + "\\COM.ppm"},
                    FitCase{"ComWithALetter", kX, "COMA.ppm", kLimit, kX + "\\COMA.ppm"},
                    FitCase{"LptWithAMark", kX, "LPT_.ppm", kLimit, kX + "\\LPT_.ppm"},
                    FitCase{"AlreadyMarked", kX, "NUL_.ppm", kLimit, kX + "\\NUL_.ppm"},
                    FitCase{"TwoLetters", kX, "NU.ppm", kLimit, kX + "\\NU.ppm"},
                    // The mark is looked for after the stem was shortened, and takes the
                    // stem's last place when the path is full.
                    FitCase{"RoomForTheMark", kX, "CON.ppm", 13, kX + "\\CON_.ppm"},
                    FitCase{"NoRoomForTheMark", kX, "CON.ppm", 12, kX + "\\CO_.ppm"},
                    FitCase{"FourLettersNoRoom", kX, "COM1.ppm", 13, kX + "\\COM_.ppm"},
                    FitCase{"ShortenedToADevice", kX, "AUXILIARY.ppm", 12, kX + "\\AU_.ppm"},
                    FitCase{"ShortenedToADeviceWithADigit", kX, "Lpt1x.pfm", 13, kX + "\\Lpt_.pfm"},
                    FitCase{"ShortenedPastADevice", kX, "AUXILIARY.ppm", 13, kX + "\\AUXI.ppm"},
                    FitCase{"ShortenedBelowADevice", kX, "NULL.ppm", 11, kX + "\\NU.ppm"},
                    FitCase{"OneCharacterLeft", kX, "CON.ppm", 10, kX + "\\C.ppm"},
                    FitCase{"NoStemFits", kX, "CON.ppm", 9, ""}),
    FitCaseName);

}  // namespace
