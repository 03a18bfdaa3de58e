// What the simulator tells its user: result codes and progress.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "ProcessMemory.h"
#include "ProgressDisplay.h"
#include "ResultCodes.h"
#include "TestFiles.h"
#include "support/TempFolder.h"

namespace hostsim {
namespace {

// Each code in this list must have a meaning, so its description never falls back to the
// "host/other" suffix. The -30901 case shows the full form: the code, then its meaning in
// brackets.
TEST(ResultCodes, EveryCodeTheModulesReturnHasAMeaning) {
    for (const int16_t code : {0, -20, -23, -50, -108, -128, -1715, -30201, -30901}) {
        ASSERT_NE(ResultMeaning(code), nullptr) << code;
        EXPECT_EQ(DescribeResult(code).find("host/other"), std::string::npos) << code;
    }
    EXPECT_EQ(DescribeResult(-30901), "-30901 (the companion application could not be started)");
}

// Codes next to listed ones (-51, -30900) get no meaning, which shows that only exact matches
// count. So does the int16_t maximum.
TEST(ResultCodes, AnyOtherCodeIsTheHostsOrUnknown) {
    for (const int16_t code : {-1, 1, -51, -30900, 32767}) {
        EXPECT_EQ(ResultMeaning(code), nullptr) << code;
        EXPECT_EQ(DescribeResult(code), std::to_string(code) + " (host/other)");
    }
}

// 700000000 − 600000000 = 100000000. The large peak needs more than 32 bits. An image of
// 6000000000 against a peak of 5000000000 gives 0 rather than a wrapped value.
TEST(MemoryReport, TakesTheHeldImageOffThePeak) {
    const ProcessMemory memory{700000000, 690000000};
    EXPECT_EQ(DescribeMemory(memory, 600000000),
              "peak working set 700000000 bytes, peak pagefile usage 690000000 bytes; image held 600000000 bytes; "
              "peak working set less image 100000000 bytes");
    // Sizes past 32 bits, and an image larger than the peak (pages never touched).
    const ProcessMemory large{5000000000ull, 0};
    EXPECT_NE(DescribeMemory(large, 0).find("less image 5000000000 bytes"), std::string::npos);
    EXPECT_NE(DescribeMemory(large, 6000000000ull).find("less image 0 bytes"), std::string::npos);
}

// 299 of 600 is 49.8 %, shown as 49, so the percent is truncated, and it fills 4 of 10 cells. A
// total of 0 shows 0 %, and a count past the total stops at 100 %.
TEST(Progress, BarShowsThePercentDone) {
    EXPECT_EQ(ProgressBar(0, 600, 10), "[----------]   0%");
    EXPECT_EQ(ProgressBar(299, 600, 10), "[####------]  49%");
    EXPECT_EQ(ProgressBar(600, 600, 10), "[##########] 100%");
    EXPECT_EQ(ProgressBar(5, 0, 10), "[----------]   0%");  // no total yet
    EXPECT_EQ(ProgressBar(900, 600, 10), "[##########] 100%");
}

// Everything a display wrote for done = 0 .. rows - 1 of rows, then a line break.
std::string Shown(bool console, int32_t rows) {
    // The display writes to a real file opened in binary, so every byte it wrote, '\r' included,
    // is read back unchanged.
    test::TempFolder folder("kelvane4-hostsim-");
    const std::string path = folder.File("progress.txt");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ProgressDisplay display(out, console);
    for (int32_t done = 0; done < rows; ++done) display.Update(done, rows);
    display.BreakLine();
    // Calls counts every Update, including those that wrote nothing.
    EXPECT_EQ(display.Calls(), static_cast<uint64_t>(rows));
    std::fclose(out);
    std::string text;
    out = std::fopen(path.c_str(), "rb");
    for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) text += static_cast<char>(c);
    std::fclose(out);
    return text;
}

size_t Count(const std::string& text, char c) {
    size_t count = 0;
    for (const char each : text) count += each == c;
    return count;
}

// The count runs 0 to 29999, so the percent never reaches 100. Plain output writes a line at each
// new tenth: 0, 10, … 90, which makes 10 lines. Only the first 24 characters of the first line are
// compared.
TEST(Progress, PlainOutputWritesOneLinePerTenth) {
    const std::string shown = Shown(false, 30000);
    EXPECT_EQ(Count(shown, '\n'), 10u);  // 0 % to 90 %: the last call reports 29999 of 30000
    EXPECT_EQ(shown.find('\r'), std::string::npos);
    EXPECT_EQ(shown.substr(0, 24), "progress   0%  0 of 3000");
    EXPECT_NE(shown.find("progress  90%  27000 of 30000\n"), std::string::npos) << shown;
}

// Each new percent, 0 to 99, redraws the line after a '\r'. In the 40-cell bar, 29700 × 40 / 30000
// = 39.6 fills 39 cells. The only '\n' comes from BreakLine.
TEST(Progress, ConsoleRedrawsOneLineOnlyWhenThePercentChanges) {
    const std::string shown = Shown(true, 30000);
    EXPECT_EQ(Count(shown, '\r'), 100u);  // 0 % to 99 %
    EXPECT_EQ(Count(shown, '\n'), 1u);    // the break at the end
    EXPECT_NE(shown.find("\rprogress [#######################################-]  99%  29700 of 30000\n"),
              std::string::npos)
        << shown;
}

}  // namespace
}  // namespace hostsim
