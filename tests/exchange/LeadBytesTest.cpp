// Walking ANSI text by character under the lead bytes of the double-byte code pages.
#include "exchange/LeadBytes.h"

#include <gtest/gtest.h>

#include <string>

#include "support/CodePages.h"

namespace {

struct LeadCase {
    const char* codePage;
    const LeadBytes* lead;
    std::string leads;     // every lead byte at the ends of the ranges
    std::string notLeads;  // their neighbours, and ASCII
};

class LeadByteRanges : public testing::TestWithParam<LeadCase> {};

TEST_P(LeadByteRanges, KnowsTheEndsOfEachRange) {
    const LeadCase& c = GetParam();
    for (const char byte : c.leads) EXPECT_TRUE(c.lead->IsLead(byte)) << std::hex << (static_cast<unsigned char>(byte) + 0);
    for (const char byte : c.notLeads) {
        EXPECT_FALSE(c.lead->IsLead(byte)) << std::hex << (static_cast<unsigned char>(byte) + 0);
    }
}

std::string LeadCaseName(const testing::TestParamInfo<LeadCase>& info) { return info.param.codePage; }

INSTANTIATE_TEST_SUITE_P(CodePages, LeadByteRanges,
                         testing::Values(LeadCase{"SingleByte", &test::kSingleByte, "", "\x81\x95\xE0\xFE\xFF\\A\0"},
                                         LeadCase{"cp932", &test::kCodePage932, "\x81\x9F\xE0\xFC",
                                                  std::string("\x80\xA0\xDF\xFD\xFF\\A\0", 8)},
                                         LeadCase{"cp936", &test::kCodePage936, "\x81\xFE",
                                                  std::string("\x80\xFF\\A\0", 5)},
                                         LeadCase{"cp949", &test::kCodePage949, "\x81\xFE",
                                                  std::string("\x80\xFF\\A\0", 5)},
                                         LeadCase{"cp950", &test::kCodePage950, "\x81\xFE",
                                                  std::string("\x80\xFF\\A\0", 5)}),
                         LeadCaseName);

struct FindCase {
    const char* name;
    const LeadBytes* lead;
    std::string text;
    char c;
    size_t first;
    size_t last;
    bool endsWith;
};

class FindByCharacter : public testing::TestWithParam<FindCase> {};

TEST_P(FindByCharacter, NeverFindsTheSecondByteOfACharacter) {
    const FindCase& c = GetParam();
    EXPECT_EQ(c.lead->FindFirst(c.text, c.c), c.first);
    EXPECT_EQ(c.lead->FindLast(c.text, c.c), c.last);
    EXPECT_EQ(c.lead->EndsWith(c.text, c.c), c.endsWith);
}

std::string FindCaseName(const testing::TestParamInfo<FindCase>& info) { return info.param.name; }

constexpr size_t kNone = std::string::npos;

INSTANTIATE_TEST_SUITE_P(
    Texts, FindByCharacter,
    testing::Values(
        // C:\Users\表 in 932: 表 is 95 5C.
        FindCase{"Cp932TrailBackslash", &test::kCodePage932, "C:\\Users\\\x95\x5C", '\\', 2, 8, false},
        FindCase{"SingleByteSameBytes", &test::kSingleByte, "C:\\Users\\\x95\x5C", '\\', 2, 10, true},
        // ソ (83 5C) then a real backslash.
        FindCase{"Cp932RealBackslashAfter", &test::kCodePage932, "\x83\x5C\\", '\\', 2, 2, true},
        // ト is 83 67: its "g" is no letter of its own.
        FindCase{"Cp932TrailLetter", &test::kCodePage932, "\x83\x67g", 'g', 2, 2, true},
        // 乗 in 936 is 81 5C; 許 in 950 is B3 5C; 갾 in 949 is 81 67.
        FindCase{"Cp936TrailBackslash", &test::kCodePage936, "a\x81\x5C", '\\', kNone, kNone, false},
        FindCase{"Cp950TrailBackslash", &test::kCodePage950, "\xB3\x5C\xB3\x5C", '\\', kNone, kNone, false},
        FindCase{"Cp949TrailLetter", &test::kCodePage949, "\x81\x67", 'g', kNone, kNone, false},
        // The byte after the lead in 932's gap (A0-DF, half-width katakana) is a character of its own.
        FindCase{"Cp932SingleByteKatakana", &test::kCodePage932, "\xB1\\", '\\', 1, 1, true},
        // A lead byte at the very end, or before a NUL, takes nothing with it.
        FindCase{"LeadAtTheEnd", &test::kCodePage932, "\\\x95", '\\', 0, 0, false},
        FindCase{"LeadBeforeNul", &test::kCodePage932, std::string("\x95\0\\", 3), '\0', 1, 1, false},
        FindCase{"Empty", &test::kCodePage932, "", '\\', kNone, kNone, false}),
    FindCaseName);

TEST(LeadBytes, NextStepsOverACharacter) {
    const std::string text = "a\x95\x5C" "b\x95";
    EXPECT_EQ(test::kCodePage932.Next(text, 0), 1u);
    EXPECT_EQ(test::kCodePage932.Next(text, 1), 3u);
    EXPECT_EQ(test::kCodePage932.Next(text, 3), 4u);
    EXPECT_EQ(test::kCodePage932.Next(text, 4), 5u);
    EXPECT_EQ(test::kSingleByte.Next(text, 1), 2u);
}

}  // namespace
