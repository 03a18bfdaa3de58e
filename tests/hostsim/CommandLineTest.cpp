/*
 * Checks ParseCommandLine on whole argument lists. It covers the defaults when only a module is
 * given, and options placed before, between and after the positional arguments, in both the "--opt
 * value" and "--opt=value" forms. It also covers how --synthetic, --kind and --max-data fill the
 * chart settings and that help stops parsing early. A table of bad command lines must each be
 * refused with a message containing a given phrase.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommandLine.h"

namespace hostsim {
namespace {

TEST(CommandLine, ModuleAloneExportsTheDefaultChart) {
    // With no image the module alone means a generated chart, so the chart size and the maxData
    // default apply even though no chart option was given.
    const ParsedCommandLine parsed = ParseCommandLine({"Kelvane4_PH6_x64.8be"});
    ASSERT_EQ(parsed.error, "");
    const Options& o = parsed.options;
    EXPECT_EQ(o.module, "Kelvane4_PH6_x64.8be");
    EXPECT_EQ(o.image, "");
    EXPECT_EQ(o.chartColumns, 24000);
    EXPECT_EQ(o.chartRows, 600);
    EXPECT_EQ(o.maxData, 8388608);
    EXPECT_TRUE(o.offerHandleProcs);
    EXPECT_EQ(o.summary, "");
    // None of the flags is set unless asked for; the single OR fails if any one of them is.
    EXPECT_FALSE(o.about || o.help || o.nameGiven || o.rowsOnTheFly || o.synthetic || o.reportMemory ||
                 o.deletePrevious || o.repeatOnInput);
}

TEST(CommandLine, ImageWithPresentationAndName) {
    // Options may come before, between and after the positionals: the first positional is the
    // module and the second the image. The "=" form lets a value hold a space, as in "my
    // photo.tif".
    const ParsedCommandLine parsed =
        ParseCommandLine({"--depth", "32", "m.8be", "--gray", "photo.png", "--name=my photo.tif", "--no-handle-procs"});
    ASSERT_EQ(parsed.error, "");
    const Options& o = parsed.options;
    EXPECT_EQ(o.module, "m.8be");
    EXPECT_EQ(o.image, "photo.png");
    EXPECT_EQ(o.presentation.depth, 32);
    EXPECT_EQ(o.presentation.color, ColorChoice::Gray);
    EXPECT_TRUE(o.nameGiven);
    EXPECT_EQ(o.documentName, "my photo.tif");
    EXPECT_FALSE(o.offerHandleProcs);
}

TEST(CommandLine, LargeChartGeneratedOnRequest) {
    const ParsedCommandLine parsed =
        ParseCommandLine({"--synthetic", "30000x20000", "--kind", "grayf", "--rows-on-the-fly", "--max-data", "1000", "m",
                          "--report-memory"});
    ASSERT_EQ(parsed.error, "");
    const Options& o = parsed.options;
    EXPECT_TRUE(o.synthetic && o.rowsOnTheFly && o.reportMemory);
    EXPECT_EQ(o.chartColumns, 30000);
    EXPECT_EQ(o.chartRows, 20000);
    EXPECT_EQ(o.presentation.depth, 32);
    EXPECT_EQ(o.presentation.color, ColorChoice::Gray);
    EXPECT_EQ(o.maxData, 1000);
}

TEST(CommandLine, RepeatedExportsEachAfterDeletingThePrevious) {
    const ParsedCommandLine parsed =
        ParseCommandLine({"--repeat-on-input", "m", "--delete-previous", "--summary", "records.json"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.options.repeatOnInput);
    EXPECT_TRUE(parsed.options.deletePrevious);
    EXPECT_EQ(parsed.options.summary, "records.json");
    EXPECT_FALSE(parsed.options.about);
}

TEST(CommandLine, HelpNeedsNoModuleAndEndsTheCommandLine) {
    const ParsedCommandLine help = ParseCommandLine({"--help"});
    EXPECT_EQ(help.error, "");
    EXPECT_TRUE(help.options.help);
    // Help is honoured wherever it appears and parsing stops there, so the unknown "--bogus" after
    // "-h" raises no error, and "--help" alone needs no module.
    const ParsedCommandLine later = ParseCommandLine({"m", "-h", "--bogus"});
    EXPECT_EQ(later.error, "");
    EXPECT_TRUE(later.options.help);
}

struct BadCommandLine {
    const char* name;
    std::vector<std::string> arguments;
    // A phrase the error must contain, not the whole message.
    const char* error;
};

class BadCommandLines : public testing::TestWithParam<BadCommandLine> {};

TEST_P(BadCommandLines, AreRefusedWithAReason) {
    const ParsedCommandLine parsed = ParseCommandLine(GetParam().arguments);
    // Matching only a phrase lets the rest of the message change without breaking these cases.
    EXPECT_NE(parsed.error.find(GetParam().error), std::string::npos) << parsed.error;
}

// Among the limits shown: at most two positionals, a maximum data size that must fit a signed
// 32-bit value (2147483648 is one past), no leading sign even on a value in range, a size of the
// form WxH with neither side zero, and chart options refused when an image is given.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, BadCommandLines,
    testing::Values(BadCommandLine{"NoModule", {}, "no MODULE"},
                    BadCommandLine{"ThreeArguments", {"m", "a.png", "b.png"}, "too many arguments: b.png"},
                    BadCommandLine{"UnknownOption", {"--bogus", "m"}, "unknown option --bogus"},
                    BadCommandLine{"MissingValue", {"m", "--name"}, "--name needs a value"},
                    BadCommandLine{"ValueForAFlag", {"--about=1", "m"}, "--about takes no value"},
                    BadCommandLine{"ValueForReport", {"--report-memory=1", "m"}, "--report-memory takes no value"},
                    BadCommandLine{"OddDepth", {"--depth", "12", "m"}, "--depth takes 8, 16 or 32"},
                    BadCommandLine{"SizeWithoutRows", {"--synthetic", "100", "m"}, "WxH"},
                    BadCommandLine{"SizeZero", {"--synthetic", "0x10", "m"}, "WxH"},
                    BadCommandLine{"UnknownKind", {"--kind", "cmyk8", "m"}, "--kind takes"},
                    BadCommandLine{"KindAndDepth", {"--kind", "rgb8", "--depth", "16", "m"}, "cannot be combined"},
                    BadCommandLine{"GrayAndRgb", {"--gray", "--rgb", "m"}, "exclude each other"},
                    BadCommandLine{"ZeroMaxData", {"--max-data", "0", "m"}, "--max-data takes"},
                    BadCommandLine{"HugeMaxData", {"--max-data", "2147483648", "m"}, "--max-data takes"},
                    BadCommandLine{"SignedMaxData", {"--max-data", "+5", "m"}, "--max-data takes"},
                    BadCommandLine{"AboutWithImage", {"--about", "m", "a.png"}, "--about takes no IMAGE"},
                    BadCommandLine{"AboutRepeated", {"--about", "--repeat-on-input", "m"}, "not for --about"},
                    BadCommandLine{"AboutDeleting", {"--about", "m", "--delete-previous"}, "not for --about"},
                    BadCommandLine{"EmptySummary", {"--summary=", "m"}, "--summary needs a file name"},
                    BadCommandLine{"ValueForDelete", {"--delete-previous=1", "m"}, "--delete-previous takes no value"},
                    BadCommandLine{"ChartOptionWithImage", {"m", "a.png", "--rows-on-the-fly"}, "generated charts"}),
    [](const testing::TestParamInfo<BadCommandLine>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hostsim
