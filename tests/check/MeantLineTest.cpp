// The line that looks meant, for settings texts the plug-in reads no value from:
// each row a text and the reason a user reads, written out.
#include <gtest/gtest.h>

#include <string>

#include "MeantLine.h"
#include "support/CodePages.h"

namespace {

// Identity function passed as FindMeantLine's last argument, so every case is judged on its bytes
// exactly as the row writes them.
std::string Same(const std::string& text) { return text; }

struct MeantCase {
    const char* name;
    std::string text;
    size_t line;
    std::string reason;
};

class MeantLineTable : public testing::TestWithParam<MeantCase> {};

// The line number and the reason are compared word for word, while the advice need only be
// non-empty, so its wording can change without touching the table.
TEST_P(MeantLineTable, NamesTheLineAndWhy) {
    const MeantCase& c = GetParam();
    // The single-byte code page keeps every byte a character of its own, so no two bytes join.
    const check::MeantLine meant = check::FindMeantLine(c.text, test::kSingleByte, Same);
    EXPECT_EQ(meant.lineNumber, c.line);
    EXPECT_EQ(meant.reason, c.reason);
    EXPECT_FALSE(meant.advice.empty());
}

// Builds count key lines, each holding "=" and ending in CR LF; Options(2) is
// "Option1=1\r\nOption2=1\r\n". The rows use it to push the key or the section past the sixteen
// lines the reader counts.
std::string Options(int count) {
    std::string lines;
    for (int i = 1; i <= count; ++i) lines += "Option" + std::to_string(i) + "=1\r\n";
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MeantLineTable,
    testing::Values(
        MeantCase{"Case", "; mine\r\n[general]\r\nApplicationPath=C:\\A\r\n", 2,
                  "line 2 \"[general]\" differs from [General] in letter case, which counts."},
        MeantCase{"Typo", "[Genral]\r\nApplicationPath=C:\\A\r\n", 1, "line 1 \"[Genral]\" looks meant as [General]."},
        MeantCase{
            "Comment", "[General] ; main\r\nApplicationPath=C:\\A\r\n", 1,
            "line 1 \"[General] ; main\" has more after [General]; the plug-in takes the whole line as the name."},
        MeantCase{"BytesBefore", "x [General]\r\nApplicationPath=C:\\A\r\n", 1,
                  "line 1 \"x [General]\" has characters before [General] (2 bytes; an invisible mark is one)."},
        MeantCase{"NoSection", "ApplicationPath=C:\\A\r\n", 1,
                  "line 1 holds ApplicationPath=, but no [General] line stands above it."},
        MeantCase{"KeyAbove", "ApplicationPath=C:\\A\r\n[General]\r\n", 1,
                  "line 1 holds ApplicationPath=, but above [General] on line 2."},
        MeantCase{"KeyCase", "[General]\r\napplicationpath=C:\\A\r\n", 2,
                  "line 2 \"applicationpath=C:\\A\" differs from ApplicationPath in letter case, which counts."},
        MeantCase{"KeySpaced", "[General]\r\nApplication Path=C:\\A\r\n", 2,
                  "line 2 \"Application Path=C:\\A\" looks meant as ApplicationPath=."},
        MeantCase{"NoEquals", "[General]\r\nApplicationPath C:\\A\r\n", 2,
                  "line 2 \"ApplicationPath C:\\A\" has no \"=\" after ApplicationPath."},
        // Two edits from the key still look meant; three from the section, or another
        // section's name, do not.
        MeantCase{"KeyTwoEdits", "[General]\r\nApplictionPth=C:\\A\r\n", 2,
                  "line 2 \"ApplictionPth=C:\\A\" looks meant as ApplicationPath=."},
        MeantCase{"SectionThreeEdits", "[Gnrl]\r\nApplicationPath=C:\\A\r\n", 2,
                  "line 2 holds ApplicationPath=, but no [General] line stands above it."},
        MeantCase{"OtherSection", "[Paths]\r\nApplicationPath=C:\\A\r\n", 2,
                  "line 2 holds ApplicationPath=, but no [General] line stands above it."},
        MeantCase{"LeadingSurplus", "[Kelvane General]\r\nApplicationPath=C:\\A\r\n", 2,
                  "line 2 holds ApplicationPath=, but no [General] line stands above it."},
        MeantCase{"KeyAlone", "[General]\r\nApplicationPath\r\n", 2,
                  "line 2 \"ApplicationPath\" has no \"=\" after ApplicationPath."},
        MeantCase{"NoKey", "[General]\r\nFolder=C:\\A\r\n", 0, "no line below [General] holds ApplicationPath=."},
        MeantCase{"Nothing", "; only a comment\r\n", 0, "no line holds [General]."},
        MeantCase{"CrOnly", "[General]\rApplicationPath=C:\\A\r", 0,
                  "its lines end with CR alone, so the plug-in sees one single line."},
        MeantCase{
            "KeyBeyond16",
            "[General]\r\n" + Options(15) + "; blank lines and comments do not count\r\n\r\n" +
                "ApplicationPath=C:\\A\r\n",
            19,
            "line 19 holds ApplicationPath=, but 16 lines with [ ] or = stand before it; the plug-in reads no more."},
        MeantCase{"SectionBeyond16", Options(16) + "[General]\r\nApplicationPath=C:\\A\r\n", 17,
                  "[General] stands on line 17, after 16 lines with [ ] or =; the plug-in reads no more."},
        // The reader stops at a NUL byte, together with the line that holds it.
        MeantCase{"NulEndsTheText", "[General]\r\nApplicationPath=C:\\A" + std::string(1, '\0') + "\r\n", 2,
                  "line 2 holds a NUL byte, where the plug-in stops reading: it reads no line from there on."},
        MeantCase{"NulBeforeTheSection", "; x" + std::string(1, '\0') + "\r\n[General]\r\nApplicationPath=C:\\A\r\n",
                  1, "line 1 holds a NUL byte, where the plug-in stops reading: it reads no line from there on."},
        // A typo is the cause, whatever follows.
        MeantCase{"NulAfterATypo",
                  "[Genral]\r\nApplicationPath=C:\\A\r\n" + std::string(1, '\0'), 1,
                  "line 1 \"[Genral]\" looks meant as [General]."},
        MeantCase{"CrCrLf", "[General]\r\r\nApplicationPath=C:\\A\r\r\n", 1,
                  "line 1 \"[General]\r\" ends with a stray CR before its line end (CR CR LF), which the plug-in "
                  "takes as part of the name."}),
    [](const testing::TestParamInfo<MeantCase>& info) { return std::string(info.param.name); });

// The same bytes are judged under two code pages and give two different verdicts, so the code page
// decides where brackets are found.
TEST(MeantLine, ATrailByteIsNoBracket) {
    // In code page 932, 0x81 0x5D is one character whose second byte is "]": the first
    // line has no closing bracket of its own and is no section line.
    const std::string text = "[Genera\x81]\r\nApplicationPath=C:\\A\r\n";
    EXPECT_EQ(check::FindMeantLine(text, test::kCodePage932, Same).reason,
              "line 2 holds ApplicationPath=, but no [General] line stands above it.");
    EXPECT_EQ(check::FindMeantLine(text, test::kSingleByte, Same).reason,
              "line 1 \"[Genera\x81]\" looks meant as [General].");
}

// The distance ignores letter case, so General and general are 0 apart.
TEST(MeantLine, NameDistanceCountsEditsAndSwaps) {
    EXPECT_EQ(check::NameDistance("General", "general"), 0u);
    // An adjacent swap ("re" for "er") costs one edit, not two.
    EXPECT_EQ(check::NameDistance("Genreal", "General"), 1u);
    // Four letters are missing, so the distance is 4; from an empty name it is the other name's
    // length.
    EXPECT_EQ(check::NameDistance("Gen", "General"), 4u);
    EXPECT_EQ(check::NameDistance("", "abc"), 3u);
}

}  // namespace
