// The simulator as its users run it: a child process whose exit status, record
// (--summary) and messages are checked. The probe module makes the requests a test
// needs and prints what it was given.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <windows.h>

#include "RunProcess.h"
#include "TestFiles.h"
#include "common/SharedNames.h"
#include "support/TempFolder.h"

namespace {

using hostsim_test::ProcessResult;
using Json = nlohmann::json;
using test::TempFolder;
using hostsim_test::WindowsPath;

const std::string kProbe = WindowsPath(PROBE_MODULE);
const std::string kModule = WindowsPath(REAL_MODULE);

ProcessResult Simulate(const std::vector<std::string>& arguments) {
    return hostsim_test::RunProcess(WindowsPath(HOSTSIM_EXE), arguments);
}

struct RecordedRun {
    ProcessResult process;
    Json record;  // null when the simulator wrote none
};

// The simulator with --summary into a file of the test's own; the record of its one run.
RecordedRun SimulateRecorded(std::vector<std::string> arguments) {
    TempFolder folder("kelvane4-record-");
    const std::string path = folder.File("record.json");
    arguments.insert(arguments.end(), {"--summary", path});
    RecordedRun run{Simulate(arguments), Json()};
    const std::vector<uint8_t> bytes = test::ReadFileBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    // One line, ended by a line feed.
    if (!text.empty() && text.find('\n') == text.size() - 1) run.record = Json::parse(text);
    return run;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The exchange folder below folder, made, with two files that earlier exports left:
// 15 bytes in all.
std::string ExchangeWithEarlierExports(const TempFolder& folder) {
    const std::string exchange = folder.Path() + "\\" + names::kExchangeFolder;
    EXPECT_TRUE(CreateDirectoryA(exchange.c_str(), nullptr));
    hostsim_test::WriteBytes(exchange + "\\earlier.ppm", "0123456789");
    hostsim_test::WriteBytes(exchange + "\\older.pfm", "01234");
    return exchange;
}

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
                                                            "--repeat-on-input", "--summary FILE", exchange, "Exit status",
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
    RecordedRun run =
        SimulateRecorded({kProbe, "--synthetic", "6x4", "--name", c.behaviour, "--max-data", c.maxData});
    EXPECT_EQ(run.process.exitCode, 1);
    EXPECT_TRUE(Has(run.process.err,
                    std::string("host: refused request (") + c.request + "): " + c.reason + "; answered -1"))
        << run.process.err;
    EXPECT_TRUE(Has(run.process.out, "answered -1\n")) << run.process.out;  // what the module saw
    ASSERT_TRUE(run.record.is_object()) << run.process.out;
    EXPECT_EQ(run.record["requests"]["served"], 0);
    EXPECT_EQ(run.record["requests"]["refused"], 1);
    EXPECT_EQ(run.record["selectors"]["Start"], -1);
    EXPECT_EQ(run.record["result"], -1);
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
    RecordedRun run =
        SimulateRecorded({kProbe, "--synthetic", "6x4", "--name", "whole", "--max-data", "144"});
    EXPECT_EQ(run.process.exitCode, 0) << run.process.err;
    EXPECT_EQ(run.record["requests"]["served"], 1) << run.record;
    EXPECT_EQ(run.record["requests"]["served_bytes"], 144);
    EXPECT_EQ(run.record["requests"]["refused"], 0);
    EXPECT_EQ(run.record["requests"]["buffer_bytes"], 144);
    EXPECT_EQ(run.process.err, "");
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

// The figures a benchmark reads: the selector calls timed on their own, Start split
// into the host's callbacks and the module's own share, and the memory peak with the
// image the host holds taken off.
TEST(Simulator, RecordsSelectorTimesAndMemoryLessTheHeldImage) {
    for (const bool onTheFly : {false, true}) {
        TempFolder folder;
        // 6 columns, 4 rows, 3 planes of 16 bits: 144 bytes held in memory.
        std::vector<std::string> arguments = {kProbe,   "--synthetic", "6x4",          "--name",
                                              "dump",   "--temp",      folder.Path(), "--report-memory"};
        if (onTheFly) arguments.push_back("--rows-on-the-fly");
        RecordedRun run = SimulateRecorded(arguments);
        EXPECT_EQ(run.process.exitCode, 0) << run.process.err;
        Json& seconds = run.record["seconds"];
        ASSERT_TRUE(seconds.is_object()) << run.record;
        EXPECT_GT(seconds["start"].get<double>(), 0);
        EXPECT_LT(seconds["start"].get<double>(), 1);
        EXPECT_GE(seconds["calls"].get<double>(), seconds["start"].get<double>());
        EXPECT_GE(seconds["whole"].get<double>(), seconds["calls"].get<double>());
        EXPECT_GT(seconds["serving"].get<double>(), 0);
        EXPECT_GT(seconds["progress"].get<double>(), 0);
        EXPECT_NEAR(seconds["serving"].get<double>() + seconds["progress"].get<double>() +
                        seconds["module"].get<double>(),
                    seconds["start"].get<double>(), 1e-9);
        Json& memory = run.record["memory"];
        EXPECT_EQ(memory["image_held"], onTheFly ? 0 : 144) << memory;
        EXPECT_GT(memory["peak_working_set"].get<uint64_t>(), 1000000u) << memory;
        EXPECT_EQ(memory["peak_working_set_less_image"].get<uint64_t>(),
                  memory["peak_working_set"].get<uint64_t>() - (onTheFly ? 0 : 144));
    }
    // Without the option the record holds no memory figures.
    TempFolder folder;
    RecordedRun plain =
        SimulateRecorded({kProbe, "--synthetic", "6x4", "--name", "write-file", "--temp", folder.Path()});
    EXPECT_TRUE(plain.record["memory"].is_null()) << plain.record;
}

TEST(Simulator, AboutGivesTheModulePlatformData) {
    RecordedRun run = SimulateRecorded({"--about", kProbe});
    EXPECT_EQ(run.process.exitCode, 0) << run.process.err;
    EXPECT_TRUE(Has(run.process.out, "probe: about with platform data\n")) << run.process.out;
    EXPECT_EQ(run.record["module"], kProbe);
    EXPECT_EQ(run.record["selectors"], Json::parse(R"({"About": 0})"));
    EXPECT_EQ(run.record["result"], 0);
    EXPECT_TRUE(run.record["owner"].is_string()) << run.record;
}

// Every field of one run's record against what the run must give: the probe reads
// the 6 x 4 chart in two requests a row, after two earlier files were deleted.
TEST(Simulator, TheRecordHoldsEveryFieldOfTheRun) {
    TempFolder folder("kelvane4-hostsim-");
    ExchangeWithEarlierExports(folder);
    RecordedRun run = SimulateRecorded({kProbe, "--synthetic", "6x4", "--name", "dump", "--max-data", "1000",
                                        "--temp", folder.Path(), "--delete-previous", "--report-memory"});
    EXPECT_EQ(run.process.exitCode, 0) << run.process.err;
    Json record = run.record;
    ASSERT_TRUE(record.is_object()) << run.process.out;
    // Figures that vary from run to run: present, then set aside.
    for (const char* key : {"calls", "start", "serving", "progress", "module", "whole"}) {
        EXPECT_TRUE(record["seconds"][key].is_number()) << key;
    }
    EXPECT_TRUE(record["previous_deleted"]["seconds"].is_number());
    for (const char* key : {"peak_working_set", "peak_pagefile", "peak_working_set_less_image"}) {
        EXPECT_TRUE(record["memory"][key].is_number()) << key;
    }
    record.erase("seconds");
    record["previous_deleted"].erase("seconds");
    record["memory"] = record["memory"]["image_held"];
    const Json expected = {
        {"module", kProbe},
        {"selectors", {{"Prepare", 0}, {"Start", 0}, {"Finish", 0}}},
        {"result", 0},
        {"image",
         {{"columns", 6},
          {"rows", 4},
          {"mode", 11},
          {"depth", 16},
          {"planes", 3},
          {"gray", false},
          {"alpha", false},
          {"source", "test chart, in memory"},
          {"document", "dump"}}},
        {"max_data", {{"offered", 1000}, {"after_prepare", 1000}}},
        {"coordinates_32bit", true},
        {"previous_deleted", {{"files", 2}, {"bytes", 15}, {"failed", 0}}},
        {"file", nullptr},  // the probe writes none
        // Two requests of 3 pixels x 3 planes x 2 bytes a row; progress once a row.
        {"requests",
         {{"served", 8}, {"served_bytes", 144}, {"refused", 0}, {"buffer_bytes", 1000}, {"progress_calls", 4},
          {"abort_calls", 8}}},
        {"memory", 144},  // the image held
    };
    EXPECT_EQ(record, expected) << record.dump(1);
}

// The real module: what the host presents and what Prepare makes of it. Start's
// outcome is left to the export's own tests.
TEST(Simulator, RealModuleAcceptsThePresentedImage) {
    TempFolder folder("kelvane4-hostsim-");
    const std::string path = folder.File("photo.png");
    hostsim_test::WritePng8(path, 5, 3, 3, std::vector<uint8_t>(45, 100));
    RecordedRun run = SimulateRecorded({kModule, path, "--temp", folder.Path()});
    Json& record = run.record;
    ASSERT_TRUE(record.is_object()) << run.process.out << run.process.err;
    EXPECT_EQ(record["module"], kModule);
    Json& image = record["image"];
    EXPECT_EQ(image["columns"], 5);
    EXPECT_EQ(image["rows"], 3);
    EXPECT_EQ(image["mode"], 3);
    EXPECT_EQ(image["depth"], 8);
    EXPECT_EQ(image["planes"], 3);
    EXPECT_EQ(image["source"], "from " + path);
    EXPECT_EQ(image["document"], "photo.png");
    EXPECT_EQ(record["selectors"]["Prepare"], 0);
    EXPECT_EQ(record["max_data"], Json::parse(R"({"offered": 8388608, "after_prepare": 524288})"));
    EXPECT_EQ(record["coordinates_32bit"], true);
    EXPECT_TRUE(record["selectors"].contains("Start")) << record;
    // --temp took: the file Start wrote is in the exchange folder below it.
    EXPECT_EQ(record["file"]["path"], folder.Path() + "\\" + names::kExchangeFolder + "\\photo.ppm") << record;
    EXPECT_EQ(record["file"]["bytes"], 13 + 5 * 3 * 6) << record;  // "P6\n5\n3\n65535\n" and the pixels
}

// Without handle procedures the module keeps its state in system memory, which the
// host frees at the end.
TEST(Simulator, RealModulePreparesWithoutHandleProcedures) {
    TempFolder folder("kelvane4-hostsim-");
    RecordedRun run =
        SimulateRecorded({kModule, "--synthetic", "20x10", "--no-handle-procs", "--temp", folder.Path()});
    EXPECT_EQ(run.record["selectors"]["Prepare"], 0) << run.process.out << run.process.err;
    EXPECT_TRUE(run.record["selectors"].contains("Start")) << run.record;
}

// What earlier exports left goes before Start, timed on its own; nothing else in the
// temporary folder is touched.
TEST(Simulator, DeletesPreviousExportsBeforeStartWhenAsked) {
    TempFolder folder("kelvane4-hostsim-");
    const std::string exchange = ExchangeWithEarlierExports(folder);
    const std::string outside = folder.File("not an export.txt");
    hostsim_test::WriteBytes(outside, "kept");
    RecordedRun run = SimulateRecorded({kProbe, "--synthetic", "6x4", "--name", "write-file", "--temp",
                                        folder.Path(), "--delete-previous"});
    EXPECT_EQ(run.process.exitCode, 0) << run.process.err;
    Json& previous = run.record["previous_deleted"];
    EXPECT_EQ(previous["files"], 2) << run.record;
    EXPECT_EQ(previous["bytes"], 15);
    EXPECT_EQ(previous["failed"], 0);
    EXPECT_GT(previous["seconds"].get<double>(), 0);
    EXPECT_EQ(GetFileAttributesA((exchange + "\\earlier.ppm").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA((exchange + "\\older.pfm").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesA(outside.c_str()), INVALID_FILE_ATTRIBUTES);
    // The probe's own file, written during Start, is the one recorded.
    EXPECT_EQ(run.record["file"], Json({{"path", exchange + "\\probe.ppm"}, {"bytes", 123}})) << run.record;

    // Without the option nothing is deleted before Start and the record says so.
    hostsim_test::WriteBytes(exchange + "\\earlier.ppm", "0123456789");
    RecordedRun plain =
        SimulateRecorded({kProbe, "--synthetic", "6x4", "--name", "write-file", "--temp", folder.Path()});
    EXPECT_TRUE(plain.record["previous_deleted"].is_null()) << plain.record;
    EXPECT_NE(GetFileAttributesA((exchange + "\\earlier.ppm").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Simulator, RecordsTheFileStartWroteNotOlderOnes) {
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
    RecordedRun run =
        SimulateRecorded({kProbe, "--synthetic", "6x4", "--name", "write-file", "--temp", folder.Path()});
    EXPECT_EQ(run.process.exitCode, 0) << run.process.err;
    EXPECT_EQ(run.record["file"], Json({{"path", exchange + "\\probe.ppm"}, {"bytes", 123}})) << run.record;
}

// Repeated exports write one record each, a line apiece, as each export ends.
TEST(Simulator, RecordsEveryRepeatedExport) {
    TempFolder folder("kelvane4-hostsim-");
    const std::string path = folder.File("records.json");
    const ProcessResult run = hostsim_test::RunProcess(
        WindowsPath(HOSTSIM_EXE), {kProbe, "--synthetic", "6x4", "--name", "write-file", "--temp", folder.Path(),
                                   "--repeat-on-input", "--summary", path},
        "\n\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::vector<uint8_t> bytes = test::ReadFileBytes(path);
    const std::vector<std::string> lines = LinesStartingWith(std::string(bytes.begin(), bytes.end()), "{");
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines) EXPECT_EQ(Json::parse(line)["result"], 0) << line;
}

}  // namespace
