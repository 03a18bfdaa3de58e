// The simulator as its users run it: a child process whose exit status and output
// are checked. The probe module makes the requests a test needs.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "RunProcess.h"
#include "TestFiles.h"
#include "common/SharedNames.h"
#include "support/TempFolder.h"

namespace {

using hostsim_test::ProcessResult;
using test::TempFolder;
using hostsim_test::WindowsPath;

const std::string kProbe = WindowsPath(PROBE_MODULE);
const std::string kModule = WindowsPath(REAL_MODULE);

ProcessResult Simulate(const std::vector<std::string>& arguments) {
    return hostsim_test::RunProcess(WindowsPath(HOSTSIM_EXE), arguments);
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The lines that start with prefix, in order.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return lines;
}

TEST(Simulator, HelpShowsUsageOptionsFilesAndExamples) {
    const ProcessResult run = Simulate({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    const std::string exchange = std::string("%TEMP%\\") + names::kExchangeFolder;
    for (const std::string& part : std::vector<std::string>{"Usage:", "MODULE [IMAGE]", "--about", "--depth 8|16|32",
                                                            "--synthetic WxH", "--rows-on-the-fly", "--max-data",
                                                            "--no-handle-procs", "--delete-previous",
                                                            "--repeat-on-input", exchange, "Exit status",
                                                            "Examples:"}) {
        EXPECT_TRUE(Has(run.out, part)) << part;
    }
}

TEST(Simulator, UnusableCommandLinesAndModulesEndWithStatusTwo) {
    const ProcessResult badOption = Simulate({"--bogus", kProbe});
    EXPECT_EQ(badOption.exitCode, 2);
    EXPECT_TRUE(Has(badOption.err, "unknown option --bogus")) << badOption.err;

    TempFolder folder("kelvane4-hostsim-");
    const ProcessResult noModule = Simulate({folder.File("none.8be")});
    EXPECT_EQ(noModule.exitCode, 2);
    EXPECT_TRUE(Has(noModule.err, "cannot load")) << noModule.err;

    const ProcessResult badImage = Simulate({kProbe, folder.File("none.png")});
    EXPECT_EQ(badImage.exitCode, 2);
    EXPECT_TRUE(Has(badImage.err, "cannot open")) << badImage.err;
}

struct MalformedRequest {
    const char* behaviour;  // the probe's, chosen by the document name
    const char* maxData;
    const char* request;
    const char* reason;
};

constexpr char kBadPlanes[] = "bad plane range (the image has 3 planes; 0 <= first <= last < 3 must hold)";

class MalformedRequests : public testing::TestWithParam<MalformedRequest> {};

TEST_P(MalformedRequests, AreRefusedAndReported) {
    const MalformedRequest& c = GetParam();
    // 6 columns, 4 rows, 3 planes of 16 bits: 144 bytes in all.
    const ProcessResult run =
        Simulate({kProbe, "--synthetic", "6x4", "--name", c.behaviour, "--max-data", c.maxData});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Has(run.err, std::string("host: refused request (") + c.request + "): " + c.reason + "; answered -1"))
        << run.err;
    EXPECT_TRUE(Has(run.out, "answered -1\n")) << run.out;  // what the module saw
    EXPECT_TRUE(Has(run.out, "0 served (0 bytes), 1 refused")) << run.out;
    EXPECT_TRUE(Has(run.out, "result    -1 (host/other)\n")) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Simulator, MalformedRequests,
    testing::Values(
        MalformedRequest{"outside", "8388608", "top 0, left 0, bottom 1, right 7, planes 0..2",
                         "rectangle outside the image of 4 rows and 6 columns"},
        MalformedRequest{"below", "8388608", "top 4, left 0, bottom 5, right 1, planes 0..2",
                         "rectangle outside the image of 4 rows and 6 columns"},
        MalformedRequest{"negative", "8388608", "top -1, left 0, bottom 1, right 1, planes 0..2",
                         "rectangle outside the image of 4 rows and 6 columns"},
        MalformedRequest{"empty", "8388608", "top 0, left 1, bottom 1, right 1, planes 0..2", "empty rectangle"},
        MalformedRequest{"planes-high", "8388608", "top 0, left 0, bottom 1, right 1, planes 0..3", kBadPlanes},
        MalformedRequest{"planes-reversed", "8388608", "top 0, left 0, bottom 1, right 1, planes 1..0",
                         kBadPlanes},
        MalformedRequest{"planes-negative", "8388608", "top 0, left 0, bottom 1, right 1, planes -1..0",
                         kBadPlanes},
        MalformedRequest{"whole", "143", "top 0, left 0, bottom 4, right 6, planes 0..2",
                         "request of 144 bytes exceeds the maximum data size of 143 bytes"},
        // A module cannot raise the limit above what the host offered.
        MalformedRequest{"grow-max-data", "143", "top 0, left 0, bottom 4, right 6, planes 0..2",
                         "request of 144 bytes exceeds the maximum data size of 143 bytes"}),
    [](const testing::TestParamInfo<MalformedRequest>& info) {
        std::string name = info.param.behaviour;
        for (char& c : name) {
            if (c == '-') c = '_';
        }
        return name;
    });

TEST(Simulator, ServesARequestOfExactlyTheMaximumDataSize) {
    const ProcessResult run = Simulate({kProbe, "--synthetic", "6x4", "--name", "whole", "--max-data", "144"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Has(run.out, "1 served (144 bytes), 0 refused; buffer 144 bytes")) << run.out;
    EXPECT_EQ(run.err, "");
}

struct ServedImage {
    const char* name;
    std::function<void(const std::string& path)> write;
    std::vector<std::string> options;
    const char* record;                // what the probe read from the record in Prepare
    std::vector<std::string> rows;     // the probe's dump
};

class ServedImages : public testing::TestWithParam<ServedImage> {};

TEST_P(ServedImages, ReachTheModuleAsTheHostHoldsThem) {
    const ServedImage& c = GetParam();
    TempFolder folder("kelvane4-hostsim-");
    const std::string path = folder.File("input");
    c.write(path);
    std::vector<std::string> arguments = {kProbe, path, "--name", "dump"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ProcessResult run = Simulate(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Has(run.out, c.record)) << run.out;
    EXPECT_EQ(LinesStartingWith(run.out, "probe: row"), c.rows) << run.out;
    // Not a console: plain progress lines, one per tenth reached.
    EXPECT_EQ(LinesStartingWith(run.out, "progress"),
              (std::vector<std::string>{"progress   0%  0 of 2", "progress  50%  1 of 2"}));
}

INSTANTIATE_TEST_SUITE_P(
    Simulator, ServedImages,
    testing::Values(
        ServedImage{"Png16Rgba",
                    [](const std::string& path) {
                        hostsim_test::WritePng16(path, 3, 2, 4,
                                                 {0, 1, 2, 3, 32767, 32768, 65534, 65535, 65535, 0, 40000, 1000,  //
                                                  9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 65535, 65535});
                    },
                    {},
                    "probe: mode 11 depth 16 planes 4 rows 2 columns 3 name \"dump\" maxData 8388608 coordinates 1",
                    {"probe: row 0: 0 1 1 2 16384 16384 32767 32768 32768 0 20000 500",
                     "probe: row 1: 5 4 4 3 3 2 2 1 1 0 32768 32768"}},
        ServedImage{"Png8GrayAlphaAsFloatRgb",
                    [](const std::string& path) {
                        hostsim_test::WritePng8(path, 3, 2, 2, {0, 255, 51, 128, 255, 0, 102, 1, 204, 2, 153, 3});
                    },
                    {"--rgb", "--depth", "32"},
                    "probe: mode 16 depth 32 planes 4 rows 2 columns 3",
                    {"probe: row 0: 0 0 0 1 0.200000003 0.200000003 0.200000003 0.501960814 1 1 1 0",
                     "probe: row 1: 0.400000006 0.400000006 0.400000006 0.00392156886 0.800000012 0.800000012 "
                     "0.800000012 0.00784313772 0.600000024 0.600000024 0.600000024 0.0117647061"}}),
    [](const testing::TestParamInfo<ServedImage>& info) { return std::string(info.param.name); });

TEST(Simulator, RowsGeneratedOnRequestEqualTheChartInMemory) {
    std::vector<std::vector<std::string>> dumps;
    for (const bool onTheFly : {false, true}) {
        std::vector<std::string> arguments = {kProbe, "--synthetic", "9x8", "--kind", "gray8", "--name", "dump"};
        if (onTheFly) arguments.push_back("--rows-on-the-fly");
        const ProcessResult run = Simulate(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        dumps.push_back(LinesStartingWith(run.out, "probe: row"));
    }
    EXPECT_EQ(dumps[0].size(), 8u);
    EXPECT_EQ(dumps[0], dumps[1]);
}

// The figures a benchmark reads: the selector calls timed on their own, and the
// memory peak with the image the host holds taken off.
TEST(Simulator, ReportsSelectorTimesAndMemoryLessTheHeldImage) {
    for (const bool onTheFly : {false, true}) {
        TempFolder folder;
        // 6 columns, 4 rows, 3 planes of 16 bits: 144 bytes held in memory.
        std::vector<std::string> arguments = {kProbe,   "--synthetic", "6x4",          "--name",
                                              "write-file", "--temp",  folder.Path(), "--report-memory"};
        if (onTheFly) arguments.push_back("--rows-on-the-fly");
        const ProcessResult run = Simulate(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const std::vector<std::string> timing = LinesStartingWith(run.out, "timing    Prepare+Start+Finish ");
        ASSERT_EQ(timing.size(), 1u) << run.out;
        EXPECT_TRUE(Has(timing[0], " s (Start 0.")) << timing[0];
        // Start split into the host's callbacks and the module's own share.
        const std::vector<std::string> host = LinesStartingWith(run.out, "host time ");
        ASSERT_EQ(host.size(), 1u) << run.out;
        EXPECT_TRUE(Has(host[0], " s serving requests, ") && Has(host[0], " s showing progress; module alone "))
            << host[0];
        const std::vector<std::string> memory = LinesStartingWith(run.out, "memory    peak working set ");
        ASSERT_EQ(memory.size(), 1u) << run.out;
        EXPECT_TRUE(Has(memory[0], onTheFly ? "; image held 0 bytes;" : "; image held 144 bytes;")) << memory[0];
        EXPECT_FALSE(Has(memory[0], "peak working set 0 bytes")) << memory[0];
    }
    // Without the option there is no memory line.
    TempFolder folder;
    const ProcessResult plain = Simulate({kProbe, "--synthetic", "6x4", "--name", "write-file", "--temp", folder.Path()});
    EXPECT_FALSE(Has(plain.out, "\nmemory")) << plain.out;
}

TEST(Simulator, AboutGivesTheModulePlatformData) {
    const ProcessResult run = Simulate({"--about", kProbe});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Has(run.out, "probe: about with platform data\n")) << run.out;
    EXPECT_TRUE(Has(run.out, "About     0 (success); owner window: ")) << run.out;
}

// The real module: what the host presents and what Prepare makes of it. Start's
// outcome is left to the export's own tests.
TEST(Simulator, RealModuleAcceptsThePresentedImage) {
    TempFolder folder("kelvane4-hostsim-");
    const std::string path = folder.File("photo.png");
    hostsim_test::WritePng8(path, 5, 3, 3, std::vector<uint8_t>(45, 100));
    const ProcessResult run = Simulate({kModule, path, "--temp", folder.Path()});
    EXPECT_TRUE(Has(run.out, "image     RGB 8-bit, 3 planes (mode 3, depth 8), 5 x 3, from ")) << run.out;
    EXPECT_TRUE(Has(run.out, "document  \"photo.png\"\n")) << run.out;
    EXPECT_TRUE(Has(run.out, "Prepare   0 (success); maximum data size 8388608 -> 524288; 32-bit coordinates used"))
        << run.out;
    EXPECT_TRUE(Has(run.out, "\nStart     ")) << run.out;
    // --temp took: the exchange folder the file line names is below it.
    const std::vector<std::string> file = LinesStartingWith(run.out, "file      ");
    ASSERT_EQ(file.size(), 1u) << run.out;
    EXPECT_TRUE(Has(file[0], folder.Path() + "\\" + names::kExchangeFolder)) << file[0];
    EXPECT_TRUE(Has(run.out, "\nresult    ")) << run.out;
}

// Without handle procedures the module keeps its state in system memory, which the
// host frees at the end.
TEST(Simulator, RealModulePreparesWithoutHandleProcedures) {
    TempFolder folder("kelvane4-hostsim-");
    const ProcessResult run = Simulate({kModule, "--synthetic", "20x10", "--no-handle-procs", "--temp", folder.Path()});
    EXPECT_TRUE(Has(run.out, "Prepare   0 (success)")) << run.out << run.err;
    EXPECT_TRUE(Has(run.out, "\nresult    ")) << run.out;
}

// What earlier exports left goes before Start, timed on its own line; nothing else
// in the temporary folder is touched.
TEST(Simulator, DeletesPreviousExportsBeforeStartWhenAsked) {
    TempFolder folder("kelvane4-hostsim-");
    const std::string exchange = folder.Path() + "\\" + names::kExchangeFolder;
    ASSERT_TRUE(CreateDirectoryA(exchange.c_str(), nullptr));
    hostsim_test::WriteBytes(exchange + "\\earlier.ppm", "0123456789");
    hostsim_test::WriteBytes(exchange + "\\older.pfm", "01234");
    const std::string outside = folder.File("not an export.txt");
    hostsim_test::WriteBytes(outside, "kept");
    const ProcessResult run = Simulate({kProbe, "--synthetic", "6x4", "--name", "write-file", "--temp", folder.Path(),
                                        "--delete-previous"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> previous = LinesStartingWith(run.out, "previous  ");
    ASSERT_EQ(previous.size(), 1u) << run.out;
    EXPECT_TRUE(Has(previous[0], "previous  2 files of 15 bytes deleted in 0.")) << previous[0];
    EXPECT_EQ(GetFileAttributesA((exchange + "\\earlier.ppm").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA((exchange + "\\older.pfm").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesA(outside.c_str()), INVALID_FILE_ATTRIBUTES);
    // The probe's own file, written during Start, is the one reported.
    EXPECT_TRUE(Has(run.out, "file      " + exchange + "\\probe.ppm, 123 bytes")) << run.out;

    // Without the option nothing is deleted before Start and no line says so.
    hostsim_test::WriteBytes(exchange + "\\earlier.ppm", "0123456789");
    const ProcessResult plain = Simulate({kProbe, "--synthetic", "6x4", "--name", "write-file", "--temp", folder.Path()});
    EXPECT_FALSE(Has(plain.out, "\nprevious")) << plain.out;
    EXPECT_NE(GetFileAttributesA((exchange + "\\earlier.ppm").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Simulator, ReportsTheFileStartWroteNotOlderOnes) {
    TempFolder folder("kelvane4-hostsim-");
    const std::string exchange = folder.Path() + "\\" + names::kExchangeFolder;
    ASSERT_TRUE(CreateDirectoryA(exchange.c_str(), nullptr));
    // Left by an earlier export, and dated in the future: the newest file, but not Start's.
    const std::string older = exchange + "\\older.ppm";
    hostsim_test::WriteBytes(older, "left by an earlier export");
    const HANDLE file = CreateFileA(older.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    SYSTEMTIME future{};
    future.wYear = 2100;
    future.wMonth = 1;
    future.wDay = 1;
    FILETIME time;
    SystemTimeToFileTime(&future, &time);
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
    CloseHandle(file);
    const ProcessResult run = Simulate({kProbe, "--synthetic", "6x4", "--name", "write-file", "--temp", folder.Path()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Has(run.out, "file      " + exchange + "\\probe.ppm, 123 bytes (the newest file written into the "
                             "exchange folder during Start)\n"))
        << run.out;
}

}  // namespace
