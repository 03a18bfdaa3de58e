// Settings files as editors store them: the encoding found, and the UTF-16 code
// units read from the file's bytes, written out by hand.
#include "exchange/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct EncodingCase {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    std::u16string units;  // what DecodeToUtf16 gives; ignored for kAnsi
    bool decodes = true;
};

class StoredText : public testing::TestWithParam<EncodingCase> {};

TEST_P(StoredText, IsFoundAndDecoded) {
    const EncodingCase& c = GetParam();
    EXPECT_EQ(DetectTextEncoding(c.bytes.data(), c.bytes.size()), c.encoding);
    std::vector<char16_t> units(c.bytes.size() + 1, u'?');
    size_t count = 99;
    const bool decoded = DecodeToUtf16(c.bytes.data(), c.bytes.size(), c.encoding, units.data(), units.size(), count);
    if (c.encoding == TextEncoding::kAnsi || !c.decodes) {
        EXPECT_FALSE(decoded);
        return;
    }
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::u16string(units.data(), count), c.units);
}

std::string EncodingCaseName(const testing::TestParamInfo<EncodingCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Files, StoredText,
    testing::Values(
        EncodingCase{"Ascii", "[General]\r\n", TextEncoding::kAnsi, u""},
        // José in code page 1252: E9 is a lead of UTF-8 with nothing after it.
        EncodingCase{"Cp1252", "C:\\Users\\Jos\xE9\r\n", TextEncoding::kAnsi, u""},
        // 表 in code page 932 is 95 5C: 95 cannot begin a UTF-8 sequence.
        EncodingCase{"Cp932", "C:\\\x95\x5C", TextEncoding::kAnsi, u""},
        // Notepad's default today: UTF-8 without a mark.
        EncodingCase{"Utf8", "C:\\Users\\Jos\xC3\xA9", TextEncoding::kUtf8, u"C:\\Users\\Jos\u00E9"},
        EncodingCase{"Utf8ThreeBytes", "C:\\\xE8\xA1\xA8", TextEncoding::kUtf8, u"C:\\\u8868"},
        EncodingCase{"Utf8FourBytes", "\xF0\x9F\x98\x80!", TextEncoding::kUtf8, u"\xD83D\xDE00!"},
        // The edges of the lead-byte ranges: E0 (Thai \u0E2A), EF (half-width katakana \uFF82,
        // which code page 932 spells), and the first code point that needs a surrogate pair.
        EncodingCase{"Utf8LeadE0", "C:\\\xE0\xB8\xAA", TextEncoding::kUtf8, u"C:\\\u0E2A"},
        EncodingCase{"Utf8LeadEF", "C:\\\xEF\xBE\x82", TextEncoding::kUtf8, u"C:\\\uFF82"},
        EncodingCase{"Utf8FirstPair", "\xF0\x90\x80\x80", TextEncoding::kUtf8, u"\xD800\xDC00"},
        EncodingCase{"Utf8WithMark", "\xEF\xBB\xBF[General]", TextEncoding::kUtf8WithMark, u"[General]"},
        EncodingCase{"Utf8WithMarkAndMore", "\xEF\xBB\xBF\xC3\xA9", TextEncoding::kUtf8WithMark, u"\u00E9"},
        EncodingCase{"OnlyAUtf8Mark", "\xEF\xBB\xBF", TextEncoding::kUtf8WithMark, u""},
        // A mark before text that is not UTF-8 is read as it always was.
        EncodingCase{"Utf8MarkBeforeCp1252", "\xEF\xBB\xBFJos\xE9", TextEncoding::kAnsi, u""},
        // 80 is the euro sign in code page 1252 and never begins a UTF-8 sequence.
        EncodingCase{"Utf8MarkBeforeEuro", "\xEF\xBB\xBF" "5 \x80", TextEncoding::kAnsi, u""},
        // "Unicode" in Notepad: UTF-16 little-endian with a mark.
        EncodingCase{"Utf16Le", std::string("\xFF\xFE[\0G\0\r\0\n\0\x68\x88", 12), TextEncoding::kUtf16Le,
                     u"[G\r\n\u8868"},
        EncodingCase{"Utf16Be", std::string("\xFE\xFF\0[\0G\x88\x68", 8), TextEncoding::kUtf16Be, u"[G\u8868"},
        EncodingCase{"Utf16LeOddLength", std::string("\xFF\xFE[\0G", 5), TextEncoding::kUtf16Le, u"", false},
        EncodingCase{"OnlyAUtf16Mark", "\xFF\xFE", TextEncoding::kUtf16Le, u""}),
    EncodingCaseName);

// Byte sequences that look like UTF-8 but are not: the text stays ANSI.
INSTANTIATE_TEST_SUITE_P(
    NotUtf8, StoredText,
    testing::Values(EncodingCase{"Overlong", "a\xC0\xAF", TextEncoding::kAnsi, u""},
                    EncodingCase{"OverlongThreeBytes", "\xE0\x80\xAF", TextEncoding::kAnsi, u""},
                    EncodingCase{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", TextEncoding::kAnsi, u""},
                    EncodingCase{"Surrogate", "\xED\xA0\x80", TextEncoding::kAnsi, u""},
                    EncodingCase{"AboveTheLastCodePoint", "\xF4\x90\x80\x80", TextEncoding::kAnsi, u""},
                    EncodingCase{"CutShort", "ab\xE8\xA1", TextEncoding::kAnsi, u""},
                    EncodingCase{"LoneContinuation", "\x83\x5C", TextEncoding::kAnsi, u""},
                    EncodingCase{"FiveByteForm", "\xF8\x88\x80\x80\x80", TextEncoding::kAnsi, u""}),
    EncodingCaseName);

TEST(DecodeToUtf16, StopsAtTheCapacity) {
    char16_t units[2];
    size_t count = 0;
    EXPECT_FALSE(DecodeToUtf16("\xC3\xA9\xC3\xA9\xC3\xA9", 6, TextEncoding::kUtf8, units, 2, count));
    EXPECT_FALSE(DecodeToUtf16(std::string("\xFF\xFE" "a\0b\0c\0", 8).data(), 8, TextEncoding::kUtf16Le, units, 2,
                               count));
}

TEST(DecodeToUtf16, WantsTheMarkOfTheEncodingItIsGiven) {
    char16_t units[8];
    size_t count = 0;
    EXPECT_FALSE(DecodeToUtf16("abc", 3, TextEncoding::kUtf8WithMark, units, 8, count));
    EXPECT_FALSE(DecodeToUtf16("\xFF\xFE" "a", 3, TextEncoding::kUtf16Be, units, 8, count));
}

}  // namespace
