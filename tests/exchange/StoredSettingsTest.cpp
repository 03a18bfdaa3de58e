// Settings files as stored, read as the plug-in reads them: in a single-byte code
// page (Latin-1 here) that cannot spell a Cyrillic folder, on a volume whose short
// names are in a table, and in a code page that spells everything in up to three
// bytes (UTF-8). Each row is the verdict, the text parsed, and the value.
#include "exchange/StoredSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "common/EError.h"
#include "exchange/SettingsFile.h"
#include "support/CodePages.h"
#include "support/FakeSpelling.h"
#include "support/Utf16File.h"

namespace {

const std::u16string kUser = u"C:\\users\\\u0414\u0438\u043C\u0430";  // Дима
const std::u16string kLongShortName = u"C:\\\u0416";                  // Ж, whose short name is longer

const ShortNameFunction kShortNames = test::Volume({{kUser, u"C:\\users\\____~UJG"}, {kLongShortName, u"C:\\ZH~1"}});

// The UTF-8 code page (65001), for the characters of the first plane that these rows hold.
bool Utf8CodePage(const std::u16string& units, std::string& text) {
    text.clear();
    for (const char16_t unit : units) {
        if (unit < 0x80) {
            text += static_cast<char>(unit);
        } else if (unit < 0x800) {
            text += static_cast<char>(0xC0 | (unit >> 6));
            text += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            text += static_cast<char>(0xE0 | (unit >> 12));
            text += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    return true;
}

const ToAnsiFunction kLatin1 = test::Latin1;
const ToAnsiFunction kUtf8 = Utf8CodePage;

// The lines, then a comment without line end as filler, to length bytes.
std::string PaddedTo(const std::string& lines, size_t length) {
    std::string bytes = lines + ";";
    bytes.resize(length, 'x');
    return bytes;
}

template <typename Text>
Text Repeated(const Text& text, size_t count) {
    Text repeated;
    for (size_t i = 0; i < count; ++i) repeated += text;
    return repeated;
}

// 35 code units before the filler; 表 is E8 A1 A8 in UTF-8.
const std::u16string kShortFile = u"[General]\r\nApplicationPath=C:\\A\r\n; ";
const std::string kShortFileText = "[General]\r\nApplicationPath=C:\\A\r\n; ";
const std::u16string kTable = u"\u8868";
const std::string kTableUtf8 = "\xE8\xA1\xA8";

struct ReadingCase {
    const char* name;
    std::string bytes;  // as stored
    SettingsStatus status;
    std::string text;        // as parsed; empty where there is none
    std::string value = "";  // for kRead
    FolderSpelling spelling = FolderSpelling::kAsGiven;
    size_t line = 0;
    const ToAnsiFunction* codePage = &kLatin1;
};

class StoredSettingsReading : public testing::TestWithParam<ReadingCase> {};

TEST_P(StoredSettingsReading, GivesTheValueOrSaysWhyNot) {
    const ReadingCase& c = GetParam();
    SettingsFile parser;
    const SettingsReading reading =
        ReadStoredSettings(c.bytes.data(), c.bytes.size(), parser, test::kSingleByte, *c.codePage, kShortNames);
    EXPECT_EQ(reading.status, c.status);
    EXPECT_EQ(reading.text, c.text);
    EXPECT_EQ(reading.value, c.value);
    EXPECT_EQ(reading.spelling, c.spelling);
    EXPECT_EQ(reading.line, c.line);
}

std::string CaseName(const testing::TestParamInfo<ReadingCase>& info) { return info.param.name; }

using S = SettingsStatus;
using F = FolderSpelling;

INSTANTIATE_TEST_SUITE_P(
    Encodings, StoredSettingsReading,
    testing::Values(ReadingCase{"AnsiAsStored", "[General]\r\nApplicationPath=C:\\Jos\xE9\r\n", S::kRead,
                                "[General]\r\nApplicationPath=C:\\Jos\xE9\r\n", "C:\\Jos\xE9"},
                    ReadingCase{"Utf8ConvertedWhole", "[General]\r\nApplicationPath=C:\\Jos\xC3\xA9\r\n", S::kRead,
                                "[General]\r\nApplicationPath=C:\\Jos\xE9\r\n", "C:\\Jos\xE9"},
                    ReadingCase{"Utf16KeyMissing", test::Utf16LeWithMark(u"[General]\r\nOther=1\r\n"), S::kNoValue,
                                "[General]\r\nOther=1\r\n"},
                    ReadingCase{"OnlyAUtf8Mark", "\xEF\xBB\xBF", S::kNoValue, ""},
                    ReadingCase{"Utf16OddLength",
                                test::Utf16LeWithMark(u"[General]\r\nApplicationPath=C:\\A\r\n") + "x", S::kNotText,
                                ""},
                    ReadingCase{"Empty", "", S::kNotRead, ""},
                    ReadingCase{"LongerThanTheLimitAsStored", PaddedTo("[General]\r\nApplicationPath=C:\\A\r\n", 1023),
                                S::kNotRead, ""}),
    CaseName);

// Unicode text that the code page cannot spell whole: only the value may hold such a
// character, and then its folder is read by its short name.
INSTANTIATE_TEST_SUITE_P(
    Unspellable, StoredSettingsReading,
    testing::Values(
        ReadingCase{"Folder", test::Utf16LeWithMark(u"[General]\r\nApplicationPath=" + kUser + u"\\Apps\r\n"), S::kRead,
                    "[General]\r\nApplicationPath=C:\\users\\____~UJG\\Apps\r\n", "C:\\users\\____~UJG\\Apps",
                    F::kShortName},
        ReadingCase{"QuotedProgram",
                    test::Utf16LeWithMark(u"[General]\r\nApplicationPath = \"" + kUser + u"\\Kelvane 4.exe\" \r\n"),
                    S::kRead, "[General]\r\nApplicationPath = \"C:\\users\\____~UJG\\Kelvane 4.exe\" \r\n",
                    "\"C:\\users\\____~UJG\\Kelvane 4.exe\"", F::kShortName},
        ReadingCase{"TheUserFolderItself", test::Utf16LeWithMark(u"[General]\r\nApplicationPath=" + kUser + u"\r\n"),
                    S::kRead, "[General]\r\nApplicationPath=C:\\users\\____~UJG\r\n", "C:\\users\\____~UJG",
                    F::kShortName},
        ReadingCase{"Utf8Folder", "[General]\r\nApplicationPath=C:\\users\\\xD0\x94\xD0\xB8\xD0\xBC\xD0\xB0\r\n",
                    S::kRead, "[General]\r\nApplicationPath=C:\\users\\____~UJG\r\n", "C:\\users\\____~UJG",
                    F::kShortName},
        // The folder has no short name: the value's line is named.
        ReadingCase{"NoShortName", test::Utf16LeWithMark(u"[General]\r\nApplicationPath=C:\\\u0414\r\n"),
                    S::kUnspellableInValue, "", "", F::kAsGiven, 2},
        ReadingCase{"NoShortNameBelowAComment", "; note\r\n[General]\r\nApplicationPath=C:\\\xD0\x94\r\n",
                    S::kUnspellableInValue, "", "", F::kAsGiven, 3},
        // Outside the value the whole file is refused, and the line is named.
        ReadingCase{"InAComment", test::Utf16LeWithMark(u"; \u0414\r\n[General]\r\nApplicationPath=C:\\A\r\n"),
                    S::kUnspellableOutside, "", "", F::kAsGiven, 1},
        ReadingCase{"DoubledMark", test::Utf16LeWithMark(u"\uFEFF[General]\r\nApplicationPath=" + kUser + u"\r\n"),
                    S::kUnspellableOutside, "", "", F::kAsGiven, 1},
        ReadingCase{"InAnotherValue",
                    test::Utf16LeWithMark(u"[General]\r\nApplicationPath=" + kUser + u"\r\nOther=\u0414\r\n"),
                    S::kUnspellableOutside, "", "", F::kAsGiven, 3},
        // The value the reader takes: the first after the section, whatever stands between.
        ReadingCase{"SecondKeyIgnored",
                    test::Utf16LeWithMark(u"[General]\r\n[Other]\r\nApplicationPath=C:\\A\r\nApplicationPath=" + kUser +
                                          u"\r\n"),
                    S::kUnspellableOutside, "", "", F::kAsGiven, 4},
        ReadingCase{"NoValue", test::Utf16LeWithMark(u"[General]\r\nPath=" + kUser + u"\r\n"), S::kUnspellableOutside,
                    "", "", F::kAsGiven, 2}),
    CaseName);

// The parser takes at most 1022 bytes of text, whatever the file's length as stored.
// Ж (D0 96) is one placeholder byte, and its short name three bytes longer than
// "C:\?"; in UTF-8, 表 takes three bytes where UTF-16 stores two.
INSTANTIATE_TEST_SUITE_P(
    Limits, StoredSettingsReading,
    testing::Values(
        ReadingCase{"ShortNameFillsTheLimit", PaddedTo("[General]\r\nApplicationPath=C:\\\xD0\x96\r\n", 1020), S::kRead,
                    PaddedTo("[General]\r\nApplicationPath=C:\\ZH~1\r\n", 1022), "C:\\ZH~1", F::kShortName},
        ReadingCase{"ShortNamePassesTheLimit", PaddedTo("[General]\r\nApplicationPath=C:\\\xD0\x96\r\n", 1021),
                    S::kTooLongInCodePage, PaddedTo("[General]\r\nApplicationPath=C:\\ZH~1\r\n", 1023)},
        ReadingCase{"Utf8CodePageFillsTheLimit", test::Utf16LeWithMark(kShortFile + Repeated(kTable, 329)), S::kRead,
                    kShortFileText + Repeated(kTableUtf8, 329), "C:\\A", F::kAsGiven, 0, &kUtf8},
        ReadingCase{"Utf8CodePagePassesTheLimit", test::Utf16LeWithMark(kShortFile + Repeated(kTable, 330)),
                    S::kTooLongInCodePage, kShortFileText + Repeated(kTableUtf8, 330), "", F::kAsGiven, 0, &kUtf8},
        // 1022 bytes as stored, 1460 in the code page.
        ReadingCase{"Utf8CodePageLongestFile", test::Utf16LeWithMark(kShortFile + Repeated(kTable, 475)),
                    S::kTooLongInCodePage, kShortFileText + Repeated(kTableUtf8, 475), "", F::kAsGiven, 0, &kUtf8}),
    CaseName);

TEST(StoredSettings, TextIsParsedIntoTheGivenReader) {
    SettingsFile parser;
    const std::string bytes = "[General]\r\nApplicationPath=C:\\A\r\nOther=1\r\n";
    ASSERT_EQ(ReadStoredSettings(bytes.data(), bytes.size(), parser, test::kSingleByte, kLatin1, kShortNames).status,
              SettingsStatus::kRead);
    EXPECT_STREQ(parser.FindValue("General", "Other", nullptr), "1");
}

TEST(StoredSettings, MissingBytesRaiseTheGuard) {
    SettingsFile parser;
    EXPECT_THROW(ReadStoredSettings(nullptr, 5, parser, test::kSingleByte, kLatin1, kShortNames), EError);
}

}  // namespace
