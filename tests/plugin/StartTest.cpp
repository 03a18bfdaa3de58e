// Whole exports through PluginMain as the host runs them (Prepare, Start, Finish)
// against the fake host, with a temporary folder, a profile folder and a companion
// stand-in of the test's own. The expected files are worked out from the host's
// samples alone (support/ExpectedFile.h).
#include <gtest/gtest.h>

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/SharedNames.h"
#include "plugin/ExportState.h"
#include "support/AllocationCounter.h"
#include "support/ExpectedFile.h"
#include "support/ExportSandbox.h"
#include "support/FakeHost.h"
#include "support/NothingHeld.h"
#include "support/StandIn.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Names = std::vector<std::string>;
using test::FilesIn;
using Progress = std::vector<std::pair<int32_t, int32_t>>;

constexpr const char* kFullDevice = "Z:\\dev\\full";

// ---- The image, and the file compared with what it should hold ---------------

// Samples that reach each depth's edges and differ from plane to plane, so that a
// wrong plane, scale or byte order shows.
void FillImage(test::FakeHost& h) {
    static const uint32_t k16[] = {0, 1, 2, 3, 16384, 32766, 32767, 32768, 32769, 40000, 65535, 12345};
    // Outside 0..1, infinities, quiet and signalling NaNs with payloads, negative zero, a denormal.
    static const uint32_t kFloat[] = {0x00000000, 0x3F800000, 0x80000000, 0x3F000000, 0x40200000,
                                      0xBE800000, 0x7F800000, 0xFF800000, 0x7FC00000, 0x7F800001,
                                      0xFFC0BEEF, 0x00000001, 0x3DCCCCCD};
    const size_t samples = h.image.size() / h.bytesPerSample;
    for (size_t i = 0; i < samples; ++i) {
        const uint32_t value = h.bytesPerSample == 1   ? static_cast<uint32_t>(i * 97 + 13) & 0xFF
                               : h.bytesPerSample == 2 ? k16[i % 12]
                                                       : kFloat[i % 13];
        for (int b = 0; b < h.bytesPerSample; ++b) h.image[i * h.bytesPerSample + b] = static_cast<uint8_t>(value >> (8 * b));
    }
}

// Equal bytes, or where they part.
testing::AssertionResult SameBytes(const Bytes& actual, const Bytes& expected) {
    const auto parted = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    if (parted.first == actual.end() && parted.second == expected.end()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                       << " were expected; they part at offset " << (parted.first - actual.begin());
}

// ---- The file system, seen from outside the plug-in ----------------------------

// The plug-in shares its file for reading and writing only, so while it holds the
// file open, the file cannot be renamed. The interim name is short: narrow calls
// refuse a source path of MAX_PATH or more.
bool NotHeldOpen(const std::string& path) {
    const std::string moved = path.substr(0, path.find_last_of('\\') + 1) + "~";
    return MoveFileA(path.c_str(), moved.c_str()) && MoveFileA(moved.c_str(), path.c_str());
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string WindowsPath(std::string unixPath) {
    std::replace(unixPath.begin(), unixPath.end(), '/', '\\');
    return "Z:" + unixPath;
}

// ---- The fixture ---------------------------------------------------------------

// Public: the table rows below arrange and check through it.
class StartTest : public testing::Test {
public:
    void SetUp() override {
        if (!test::RunsUnderWine()) GTEST_SKIP() << "redirects TMP and the profile folder, which only Wine allows";
        ASSERT_TRUE(sandbox.Activate());
        char current[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, current);
        previousDirectory_ = current;
        // Every request passes here first, to see which descriptor the transfer writes to.
        host.advance = [this](const ChunkRequest& request) {
            descriptor = host.StateBlock<ExportState>().outputFile;
            return serve ? serve(request) : host.ServeRequest();
        };
    }

    void TearDown() override {
        for (const std::string& folder : watched) test::WaitForStandInsToEnd(folder);
        if (!previousDirectory_.empty()) SetCurrentDirectoryA(previousDirectory_.c_str());
    }

    // Prepare, which must pass, then Start as the host calls it, with a requested
    // rectangle left over from earlier; Start's result.
    int16_t RunStart() {
        EXPECT_EQ(host.Call(host::kSelectorPrepare), 0);
        host.record.theRect32 = host::VRect{3, 4, 5, 6};
        const int64_t before = test::CountedAllocations().live;
        const int16_t code = host.Call(host::kSelectorStart);
        leaked = test::CountedAllocations().live - before;
        return code;
    }

    // Nothing of the call is left: the descriptor seen during the requests is closed,
    // nobody holds the file (when given), the state holds no file and no converter,
    // every allocation of the plug-in's is back, the state block is unlocked and the
    // requested rectangle is empty.
    // Checked right after Start, before the test opens any file itself, so that no
    // later descriptor can take the number.
    void ExpectReleased(const std::string& file) {
        if (descriptor != -1) {
            EXPECT_EQ(_get_osfhandle(descriptor), -1) << "descriptor " << descriptor << " is open";
        }
        if (!file.empty()) {
            EXPECT_TRUE(NotHeldOpen(file)) << file;
        }
        EXPECT_TRUE(test::NothingHeld(host));
        EXPECT_EQ(leaked, 0);
    }

    // The state's output path; empty when all of its bytes are zero.
    std::string OutputPath() const {
        const ExportState state = host.StateBlock<ExportState>();
        const char* end = std::find(state.outputPath, state.outputPath + kOutputPathSize, '\0');
        if (end == state.outputPath) {
            EXPECT_TRUE(std::all_of(state.outputPath, state.outputPath + kOutputPathSize, [](char c) { return c == 0; }))
                << "output path empty but not all zero";
        }
        return std::string(state.outputPath, end);
    }

    // The host's current folder while a test has stand-ins placed in it.
    std::string HostFolder() const { return sandbox.Profile().Folder() + "Host Folder"; }

    // Stand-ins where a launch from the current folder would find one: in it and
    // in "apps" below it.
    void PlaceStandInsInTheCurrentFolder() {
        const std::string current = HostFolder();
        for (const std::string& folder : {current, current + "\\apps"}) {
            test::InstallStandIn(folder);
            watched.push_back(folder);
        }
        ASSERT_TRUE(SetCurrentDirectoryA(current.c_str()));
    }

    // A complete export of a small image named "first.tif", the companion started on it.
    void ExportFirst() {
        host.SetImage(host::kModeRgb, 8, 3, 2, 3);
        FillImage(host);
        host.SetDocumentName("first.tif");
        ASSERT_EQ(RunStart(), 0);
        ASSERT_EQ(host.Call(host::kSelectorFinish), 0);
        ASSERT_EQ(OutputPath(), sandbox.ExchangeFile("first.ppm"));
        ASSERT_EQ(sandbox.WaitForLaunches(1).size(), 1u);
    }

    static Progress RowsReported(int32_t count, int32_t rows) {
        Progress progress;
        for (int32_t y = 0; y < count; ++y) progress.emplace_back(y, rows);
        return progress;
    }

    test::ExportSandbox sandbox;
    test::FakeHost host;
    std::function<int16_t(const ChunkRequest&)> serve;  // replaces the plain answer when set
    int descriptor = -1;                                     // the output descriptor seen during requests
    int64_t leaked = 0;                                      // the plug-in's allocations Start kept
    std::vector<std::string> watched;                        // further stand-in folders

private:
    std::string previousDirectory_;
};

// ---- Complete exports ----------------------------------------------------------

struct KindCase {
    const char* name;
    test::ImageShape image;
    const char* document;
    const char* file;  // the name expected in the exchange folder
};

class CompleteExport : public StartTest, public testing::WithParamInterface<KindCase> {};

TEST_P(CompleteExport, WritesTheFileAndStartsTheCompanionOnIt) {
    const KindCase& c = GetParam();
    host.SetImage(c.image);
    FillImage(host);
    host.SetDocumentName(c.document);
    const std::string path = sandbox.ExchangeFile(c.file);

    EXPECT_EQ(RunStart(), 0);
    ExpectReleased(path);
    EXPECT_EQ(host.Call(host::kSelectorFinish), 0);

    EXPECT_EQ(OutputPath(), path);
    EXPECT_EQ(FilesIn(sandbox.ExchangeFolder()), Names{c.file});
    EXPECT_TRUE(SameBytes(test::ReadFileBytes(path), test::ExpectedFile(host, c.image.rows)));
    EXPECT_EQ(host.progress, RowsReported(c.image.rows, c.image.rows));
    EXPECT_EQ(host.refusedRequests, 0);

    const std::vector<test::StandInRecord> launches = sandbox.WaitForLaunches(1);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].argumentCount, 2);
    EXPECT_EQ(launches[0].arguments, (Names{sandbox.Executable(), path}));
    // Both arguments hold spaces, and each still arrived whole.
    EXPECT_NE(sandbox.Executable().find(' '), std::string::npos);
    EXPECT_NE(path.find(' '), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CompleteExport,
    testing::Values(
        KindCase{"Rgb8", host::kModeRgb, 8, 3, 3, 5, "Untitled-1", "Untitled-1.ppm"},
        KindCase{"Gray8WithAnExtraPlane", host::kModeGray, 8, 2, 4, 3, "C:\\My Pictures\\scan 01.tif", "scan_01.ppm"},
        // Five planes: 6000 pixels a chunk, so each row takes two requests.
        KindCase{"Rgb16WithTwoExtraPlanes", host::kModeRgb16, 16, 5, 2, 6001, "my photo (2).final.psd",
                 "my_photo_(2)_final.ppm"},
        KindCase{"Gray16", host::kModeGray16, 16, 1, 3, 4, "gray.tif", "gray.ppm"},
        KindCase{"Rgb32WithAnExtraPlane", host::kModeRgb32, 32, 4, 2, 3, "hdr render.exr", "hdr_render.pfm"},
        KindCase{"Gray32", host::kModeGray32, 32, 1, 3, 10001, "depth.tif", "depth.pfm"}),
    [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// Windows opens the device of such a name whatever extension follows: the file
// gets a mark after its stem, or the image would go nowhere.
INSTANTIATE_TEST_SUITE_P(
    DeviceNames, CompleteExport,
    testing::Values(KindCase{"Nul", host::kModeRgb, 8, 3, 2, 3, "NUL.tif", "NUL_.ppm"},
                    KindCase{"NulLowerCase", host::kModeRgb, 8, 3, 2, 3, "nul.psd", "nul_.ppm"},
                    KindCase{"Com1", host::kModeGray16, 16, 1, 2, 3, "Com1.tif", "Com1_.ppm"},
                    KindCase{"Aux", host::kModeRgb32, 32, 3, 2, 3, "aux.psb", "aux_.pfm"},
                    KindCase{"Con", host::kModeRgb, 8, 3, 2, 3, "CON.tif", "CON_.ppm"},
                    KindCase{"Prn", host::kModeRgb, 8, 3, 2, 3, "PRN.png", "PRN_.ppm"},
                    KindCase{"Lpt9WithoutExtension", host::kModeRgb, 8, 3, 2, 3, "LPT9", "LPT9_.ppm"},
                    KindCase{"Lpt3InAFolder", host::kModeRgb, 8, 3, 2, 3, "C:\\work\\lpt3.psd", "lpt3_.ppm"},
                    // Only the whole stem counts.
                    KindCase{"Null", host::kModeRgb, 8, 3, 2, 3, "NULL.tif", "NULL.ppm"},
                    KindCase{"Com10", host::kModeRgb, 8, 3, 2, 3, "COM10.tif", "COM10.ppm"}),
    [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// ---- Failed Starts -------------------------------------------------------------

constexpr int32_t kNoFile = -1;
constexpr int32_t kRows = 4;

struct FailureCase {
    const char* name;
    std::function<void(StartTest&)> arrange;
    int16_t code;
    int32_t requests;       // chunk requests the host saw (one a row here)
    int32_t progressCalls;  // rows reported, from row 0
    int32_t rowsWritten;    // rows of pixel data after the header; kNoFile: no file at all
    bool pathKept;          // the state's output path names the file; otherwise all zero
    std::function<void(StartTest&)> check;  // anything further; may be empty
};

class FailedStart : public StartTest, public testing::WithParamInterface<FailureCase> {};

// Each failure ends with its code, runs only the stages before it (and the close
// after a transfer), starts nothing and leaves nothing open.
TEST_P(FailedStart, EndsWithItsCodeAndStartsNothing) {
    const FailureCase& c = GetParam();
    host.SetImage(host::kModeRgb, 8, 3, kRows, 3);
    FillImage(host);
    c.arrange(*this);
    const std::string path = sandbox.ExchangeFile("Untitled-1.ppm");

    EXPECT_EQ(RunStart(), c.code);
    ExpectReleased(c.rowsWritten == kNoFile ? std::string() : path);

    EXPECT_EQ(host.requests.size(), static_cast<size_t>(c.requests));
    EXPECT_EQ(host.progress, RowsReported(c.progressCalls, kRows));
    if (c.rowsWritten == kNoFile) {
        EXPECT_EQ(FilesIn(sandbox.ExchangeFolder()), Names{});
    } else {
        EXPECT_EQ(FilesIn(sandbox.ExchangeFolder()), Names{"Untitled-1.ppm"});
        EXPECT_TRUE(SameBytes(test::ReadFileBytes(path), test::ExpectedFile(host, c.rowsWritten)));
    }
    EXPECT_EQ(OutputPath(), c.pathKept ? path : std::string());
    EXPECT_TRUE(sandbox.NothingLaunched());
    for (const std::string& folder : watched) {
        EXPECT_TRUE(test::ReadStandInLog(folder).empty() && !test::StandInRunning(folder)) << folder;
    }
    if (c.check) c.check(*this);
}

void Name(StartTest& t, const char* name) { t.host.SetDocumentName(name); }

INSTANTIATE_TEST_SUITE_P(
    Start, FailedStart,
    testing::Values(
        FailureCase{"NameIsOnlyAnExtension", [](StartTest& t) { Name(t, ".tif"); }, -50, 0, 0, kNoFile, false, {}},
        FailureCase{"NameIsEmpty", [](StartTest& t) { Name(t, ""); }, -50, 0, 0, kNoFile, false, {}},
        FailureCase{"NameEndsWithABackslash", [](StartTest& t) { Name(t, "C:\\Pictures\\"); }, -50, 0, 0, kNoFile,
                    false, {}},
        FailureCase{"ExchangePathIsAnOrdinaryFile",
                    [](StartTest& t) { test::WriteFileBytes(t.sandbox.ExchangeFolder(), std::string("not a folder")); },
                    -23, 0, 0, kNoFile, true,
                    [](StartTest& t) {
                        const Bytes kept = test::ReadFileBytes(t.sandbox.ExchangeFolder());
                        EXPECT_EQ(std::string(kept.begin(), kept.end()), "not a folder");
                    }},
        // The cancel is seen after row 2 was written; that row is reported too.
        FailureCase{"Cancelled", [](StartTest& t) { t.host.cancelAtRow = 2; }, -128, 3, 3, 3, true, {}},
        // From the request for row 2 on, the file's descriptor writes to the full device.
        FailureCase{"DiskFillsDuringTheTransfer",
                    [](StartTest& t) {
                        t.serve = [&t](const ChunkRequest& request) {
                            if (request.rect.top == 2) {
                                const int full = _open(kFullDevice, _O_WRONLY | _O_BINARY);
                                _dup2(full, t.descriptor);
                                _close(full);
                            }
                            return t.host.ServeRequest();
                        };
                    },
                    -20, 3, 3, 2, true, {}},
        // A host that answers success without data trips the guard inside the
        // transfer; the entry closes the file and releases the converter.
        FailureCase{"GuardRaisedDuringTheTransfer",
                    [](StartTest& t) {
                        t.serve = [&t](const ChunkRequest& request) {
                            const int16_t code = t.host.ServeRequest();
                            if (request.rect.top == 1) t.host.record.data = nullptr;
                            return code;
                        };
                    },
                    -1715, 2, 1, 1, true, {}},
        // A host without either callback trips the guard where it would be called:
        // the abort after the first chunk is written, the progress after its row.
        FailureCase{"NoAbortCallback", [](StartTest& t) { t.host.record.abortProc = nullptr; }, -1715, 1, 0, 1, true,
                    {}},
        FailureCase{"NoProgressCallback",
                    [](StartTest& t) { t.host.record.progressProc = nullptr; }, -1715, 1, 0, 1, true,
                    [](StartTest& t) { EXPECT_EQ(t.host.abortCalls, 1); }},
        FailureCase{"NoSettingsFile", [](StartTest& t) { t.sandbox.Profile().RemoveSettings(); }, -30901, kRows,
                    kRows, kRows, true, {}},
        FailureCase{"FolderWithoutTheExecutable",
                    [](StartTest& t) {
                        const std::string empty = t.sandbox.Profile().Folder() + "Empty Folder";
                        ASSERT_TRUE(CreateDirectoryA(empty.c_str(), nullptr));
                        t.sandbox.PointSettingsAt(empty);
                    },
                    -30901, kRows, kRows, kRows, true, {}},
        FailureCase{"EmptyFolder",
                    [](StartTest& t) {
                        t.PlaceStandInsInTheCurrentFolder();
                        t.sandbox.PointSettingsAt("");
                    },
                    -30901, kRows, kRows, kRows, true, {}},
        FailureCase{"RelativeFolder",
                    [](StartTest& t) {
                        t.PlaceStandInsInTheCurrentFolder();
                        t.sandbox.PointSettingsAt("apps");
                    },
                    -30901, kRows, kRows, kRows, true, {}},
        // Without a profile folder the companion is not looked for, not even through
        // settings that a lookup from the current folder would find.
        FailureCase{"NoProfileFolder",
                    [](StartTest& t) {
                        t.PlaceStandInsInTheCurrentFolder();
                        test::WriteFileBytes(t.HostFolder() + "\\Kelvane 4\\Plugin.ini",
                                             "[General]\r\nApplicationPath=" + t.HostFolder() + "\\apps\r\n");
                        ASSERT_TRUE(t.sandbox.Profile().HideProfileFolder());
                    },
                    -30901, kRows, kRows, kRows, true, {}}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The exchange file is a link to the full device, made by the build on the Linux
// side. Emptying the folder cannot remove a device, and creating the file opens
// the device: the header already finds the disk full.
TEST_F(StartTest, AFullDiskStopsAtTheHeader) {
    const std::string tmp = WindowsPath(KELVANE_FULL_DISK_TMP);
    sandbox.PointTmpAt(tmp);
    host.SetDocumentName("Full disk.tif");

    EXPECT_EQ(RunStart(), -20);
    ExpectReleased(std::string());
    EXPECT_EQ(OutputPath(), tmp + "\\" + names::kExchangeFolder + "\\Full_disk.ppm");
    EXPECT_TRUE(host.requests.empty());
    EXPECT_TRUE(host.progress.empty());
    EXPECT_TRUE(sandbox.NothingLaunched());
}

// ---- Output paths near the limit -----------------------------------------------

struct LongPathCase {
    const char* name;
    size_t tmpLength;      // characters of TMP, without a trailing backslash
    const char* document;  // the host's document name
    const char* file;      // the name opened in the exchange folder; null when none fits
};

class LongPath : public StartTest, public testing::WithParamInterface<LongPathCase> {};

constexpr const char* kLongName = "a long document name.tif";

// "a long document name.tif" gives "a_long_document_name.ppm"; the exchange file's
// path is TMP, the exchange folder's name of 13 characters between two backslashes,
// and that name. When the whole is
// longer than 259 characters, the stem gives way; the extension never does.
TEST_P(LongPath, ShortensTheStemToFitOrFails) {
    const LongPathCase& c = GetParam();
    const std::string tmp = sandbox.TempRoot() + "\\" + std::string(c.tmpLength - sandbox.TempRoot().size() - 1, 'd');
    ASSERT_EQ(tmp.size(), c.tmpLength);
    ASSERT_TRUE(CreateDirectoryA(tmp.c_str(), nullptr));
    sandbox.PointTmpAt(tmp);
    const std::string exchange = tmp + "\\" + names::kExchangeFolder;
    host.SetImage(host::kModeRgb, 8, 3, 2, 3);
    FillImage(host);
    host.SetDocumentName(c.document);

    if (c.file == nullptr) {
        EXPECT_EQ(RunStart(), -50);
        ExpectReleased(std::string());
        EXPECT_EQ(OutputPath(), "");
        // The exchange folder was made: the path failed only once the name came to it.
        EXPECT_TRUE(IsFolder(exchange));
        EXPECT_EQ(FilesIn(exchange), Names{});
        EXPECT_TRUE(host.requests.empty());
        EXPECT_TRUE(host.progress.empty());
        EXPECT_TRUE(sandbox.NothingLaunched());
        return;
    }
    const std::string path = exchange + "\\" + c.file;
    ASSERT_LE(path.size(), 259u);
    EXPECT_EQ(RunStart(), 0);
    ExpectReleased(path);
    EXPECT_EQ(OutputPath(), path);
    EXPECT_EQ(FilesIn(exchange), Names{c.file});
    EXPECT_TRUE(SameBytes(test::ReadFileBytes(path), test::ExpectedFile(host, 2)));
    const std::vector<test::StandInRecord> launches = sandbox.WaitForLaunches(1);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].arguments, (Names{sandbox.Executable(), path}));
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongPath,
                         testing::Values(LongPathCase{"Fits259", 220, kLongName, "a_long_document_name.ppm"},
                                         LongPathCase{"OneOver", 221, kLongName, "a_long_document_nam.ppm"},
                                         LongPathCase{"RoomForOneCharacter", 239, kLongName, "a.ppm"},
                                         LongPathCase{"NoRoomForAStem", 240, kLongName, nullptr},
                                         // The folder and its backslash alone take 259 characters.
                                         LongPathCase{"FolderFillsTheLimit", 244, kLongName, nullptr},
                                         // Room for three stem characters: a device name's mark takes the last.
                                         LongPathCase{"DeviceNameWithoutRoomForItsMark", 237, "CON.tif", "CO_.ppm"},
                                         LongPathCase{"ShortenedToADeviceName", 237, "Auxiliary.tif", "Au_.ppm"},
                                         LongPathCase{"DeviceNameWithRoomForItsMark", 236, "CON.tif", "CON_.ppm"}),
                         [](const testing::TestParamInfo<LongPathCase>& info) { return std::string(info.param.name); });

// ---- Export after export -------------------------------------------------------

TEST_F(StartTest, ASecondExportClearsTheFirstFileAndStartsASecondCompanion) {
    ASSERT_NO_FATAL_FAILURE(ExportFirst());
    const std::string first = sandbox.ExchangeFile("first.ppm");
    // A subfolder is not the plug-in's to empty.
    const std::string kept = sandbox.ExchangeFile("kept");
    ASSERT_TRUE(CreateDirectoryA(kept.c_str(), nullptr));
    test::WriteFileBytes(kept + "\\inner.ppm", std::string("inner"));

    host.SetImage(host::kModeGray32, 32, 1, 2, 2);
    FillImage(host);
    host.SetDocumentName("second.tif");
    descriptor = -1;
    EXPECT_EQ(RunStart(), 0);
    const std::string second = sandbox.ExchangeFile("second.pfm");
    ExpectReleased(second);
    EXPECT_EQ(host.Call(host::kSelectorFinish), 0);

    EXPECT_EQ(host.newCalls, 1) << "the state block was made again";
    EXPECT_EQ(FilesIn(sandbox.ExchangeFolder()), Names{"second.pfm"});
    EXPECT_EQ(FilesIn(kept), Names{"inner.ppm"});
    const Bytes inner = test::ReadFileBytes(kept + "\\inner.ppm");
    EXPECT_EQ(std::string(inner.begin(), inner.end()), "inner");
    EXPECT_TRUE(SameBytes(test::ReadFileBytes(second), test::ExpectedFile(host, 2)));

    const std::vector<test::StandInRecord> launches = sandbox.WaitForLaunches(2);
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_NE(launches[0].processId, launches[1].processId);
    EXPECT_EQ(launches[0].arguments, (Names{sandbox.Executable(), first}));
    EXPECT_EQ(launches[1].arguments, (Names{sandbox.Executable(), second}));
}

// A failed Start names no file, not even the one of the export before it; the
// folder was emptied before the name failed.
TEST_F(StartTest, AFailedStartAfterAGoodOneKeepsNoPath) {
    ASSERT_NO_FATAL_FAILURE(ExportFirst());

    host.SetDocumentName(".tif");
    host.progress.clear();
    host.requests.clear();
    descriptor = -1;
    EXPECT_EQ(RunStart(), -50);
    ExpectReleased(std::string());
    EXPECT_EQ(OutputPath(), "");
    EXPECT_EQ(FilesIn(sandbox.ExchangeFolder()), Names{});
    EXPECT_TRUE(host.requests.empty());
    EXPECT_TRUE(host.progress.empty());
    EXPECT_EQ(sandbox.Launches().size(), 1u);
}

// A host may hand its record and result at another address on every call, and free
// the old ones. Each call works on what it was given: the state block follows.
TEST_F(StartTest, EachCallWorksOnTheRecordAndResultItWasGiven) {
    constexpr int16_t kUntouched = 0x5A5A;
    host.SetImage(host::kModeRgb, 8, 3, 2, 3);
    FillImage(host);
    host.SetDocumentName("moved.tif");
    host.record.theRect32 = host::VRect{3, 4, 5, 6};

    // A first call makes the state block on records of its own.
    host::ExportRecord first = host.record;
    int16_t firstResult = kUntouched;
    ASSERT_EQ(host.CallWith(host::kSelectorFinish, first, firstResult), 0);

    host::ExportRecord prepared = host.record;
    int16_t preparedResult = kUntouched;
    EXPECT_EQ(host.CallWith(host::kSelectorPrepare, prepared, preparedResult), 0);
    EXPECT_EQ(prepared.maxData, 524288);
    EXPECT_EQ(prepared.PluginUsing32BitCoordinates, 1);

    // The host moves the record to its usual place (where its callbacks look) and
    // leaves the old places stale: another name, another request, results unread.
    host.record = prepared;
    for (host::ExportRecord* stale : {&first, &prepared}) {
        stale->filename[1] = 'X';
        stale->theRect32 = host::VRect{7, 7, 8, 8};
    }
    firstResult = kUntouched;
    preparedResult = kUntouched;
    const host::ExportRecord firstLeft = first;
    const host::ExportRecord preparedLeft = prepared;

    const int64_t before = test::CountedAllocations().live;
    EXPECT_EQ(host.Call(host::kSelectorStart), 0);
    leaked = test::CountedAllocations().live - before;
    const std::string path = sandbox.ExchangeFile("moved.ppm");
    ExpectReleased(path);
    EXPECT_EQ(OutputPath(), path);
    EXPECT_EQ(FilesIn(sandbox.ExchangeFolder()), Names{"moved.ppm"});
    EXPECT_TRUE(SameBytes(test::ReadFileBytes(path), test::ExpectedFile(host, 2)));
    const std::vector<test::StandInRecord> launches = sandbox.WaitForLaunches(1);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].arguments, (Names{sandbox.Executable(), path}));

    host::ExportRecord finished = host.record;
    int16_t finishedResult = kUntouched;
    EXPECT_EQ(host.CallWith(host::kSelectorFinish, finished, finishedResult), 0);
    const ExportState state = host.StateBlock<ExportState>();
    EXPECT_EQ(state.hostRecord, &finished);
    EXPECT_EQ(state.resultField, &finishedResult);

    // The stale places are as the host left them.
    EXPECT_EQ(std::memcmp(&first, &firstLeft, sizeof first), 0);
    EXPECT_EQ(std::memcmp(&prepared, &preparedLeft, sizeof prepared), 0);
    EXPECT_EQ(firstResult, kUntouched);
    EXPECT_EQ(preparedResult, kUntouched);
}

// The launch checks above rely on seeing a stand-in that is still running; here
// one is held suspended, so it cannot have recorded anything yet.
TEST_F(StartTest, ARunningStandInCountsAsLaunched) {
    std::string commandLine = "\"" + sandbox.Executable() + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessA(sandbox.Executable().c_str(), &commandLine[0], nullptr, nullptr, FALSE,
                               CREATE_SUSPENDED, nullptr, nullptr, &startup, &process));
    EXPECT_TRUE(sandbox.Launches().empty());
    EXPECT_FALSE(sandbox.NothingLaunched());
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_TRUE(sandbox.NothingLaunched());
}

}  // namespace
