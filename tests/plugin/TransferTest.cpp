// The transfer loop against the fake host: how rows are cut into requests, when
// progress and cancel are seen, and that every way out releases the converter.
#include "plugin/Transfer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <io.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/EError.h"
#include "support/AllocationCounter.h"
#include "support/FakeHost.h"
#include "support/TempFolder.h"
#include "support/TransferHarness.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Progress = std::vector<std::pair<int32_t, int32_t>>;

// Output path the failure cases treat as a full disk: the header test and the descriptor swap
// below both expect code -20 when writing there.
constexpr const char* kFullDisk = "Z:\\dev\\full";

// PPM header with width before height and 65535 as the maximum, so each pixel takes three 2-byte
// samples, 6 bytes; HeaderFor(2, 30000) is 17 bytes long.
std::string HeaderFor(int32_t rows, int32_t columns) {
    return "P6\n" + std::to_string(columns) + "\n" + std::to_string(rows) + "\n65535\n";
}

// Each test gets a fresh fake host, temporary folder and harness. Member order matters: path needs
// folder built first and harness binds to host, so both stay declared after what they use.
class Transfer : public testing::Test {
protected:
    test::FakeHost host;
    test::TempFolder folder;
    std::string path = folder.File("Untitled-1.ppm");
    test::TransferHarness harness{host};
};

// One row-cutting case: a full chunk is capacity pixels wide, and a row of columns pixels takes
// chunksPerRow requests whose last is lastWidth wide, e.g. 30001 = 3 x 10000 + 1 gives four
// requests ending in a 1-pixel chunk.
struct ChunkCase {
    const char* name;
    int16_t mode;
    int16_t planes;
    int32_t columns;
    uint32_t capacity;
    size_t chunksPerRow;
    int32_t lastWidth;
};

class Chunking : public Transfer, public testing::WithParamInterface<ChunkCase> {};

TEST_P(Chunking, CutsEachRowIntoOneRowHighRequests) {
    const ChunkCase& c = GetParam();
    const int32_t rows = 2;
    // Two rows, so the checks also cover the step from the last chunk of row 0 to the first chunk
    // of row 1.
    host.SetImage(c.mode, 8, c.planes, rows, c.columns);
    // Planes left over from some earlier request; every request sets both afresh.
    host.record.loPlane = 2;
    host.record.hiPlane = 1;
    ASSERT_EQ(harness.Run(path), 0);
    // Every row is cut the same way: 30001 columns with capacity 10000 expect 2 x 4 = 8 requests.
    ASSERT_EQ(host.requests.size(), rows * c.chunksPerRow);
    for (size_t i = 0; i < host.requests.size(); ++i) {
        const ChunkRequest& r = host.requests[i];
        // Requests arrive row by row, left to right, so i splits into row i / chunksPerRow and
        // chunk k within that row.
        const size_t k = i % c.chunksPerRow;
        EXPECT_EQ(r.rect.top, static_cast<int32_t>(i / c.chunksPerRow)) << i;
        EXPECT_EQ(r.rect.bottom, r.rect.top + 1) << i;
        // Chunks tile the row without gap or overlap: each starts where the previous one in its
        // row ended.
        EXPECT_EQ(r.rect.left, k == 0 ? 0 : host.requests[i - 1].rect.right) << i;
        // All chunks but the row's last are exactly capacity wide.
        const int32_t width = k + 1 == c.chunksPerRow ? c.lastWidth : static_cast<int32_t>(c.capacity);
        EXPECT_EQ(r.rect.right - r.rect.left, width) << i;
        EXPECT_EQ(r.loPlane, 0) << i;
        EXPECT_EQ(r.hiPlane, c.planes - 1) << i;
    }
    EXPECT_EQ(host.requests.back().rect.right, c.columns);
    EXPECT_EQ(host.refusedRequests, 0);
    // Six bytes a pixel whatever the plane count: 3 planes and 30000 columns give 17 + 6 x 2 x
    // 30000 = 360017 bytes.
    EXPECT_EQ(test::ReadFileBytes(path).size(), HeaderFor(rows, c.columns).size() + size_t{6} * rows * c.columns);
}

// Columns of exactly three capacities, one pixel more, or under one capacity, for several plane
// counts; each test is named from the case's name field.
INSTANTIATE_TEST_SUITE_P(
    Capacities, Chunking,
    testing::Values(ChunkCase{"ThreePlanes3n", host::kModeRgb, 3, 30000, 10000, 3, 10000},
                    ChunkCase{"ThreePlanes3nPlus1", host::kModeRgb, 3, 30001, 10000, 4, 1},
                    ChunkCase{"ThreePlanesUnderN", host::kModeRgb, 3, 9999, 10000, 1, 9999},
                    ChunkCase{"FourPlanes3n", host::kModeRgb, 4, 22500, 7500, 3, 7500},
                    ChunkCase{"FourPlanes3nPlus1", host::kModeRgb, 4, 22501, 7500, 4, 1},
                    ChunkCase{"FourPlanesUnderN", host::kModeRgb, 4, 100, 7500, 1, 100},
                    ChunkCase{"SevenPlanes3n", host::kModeRgb, 7, 12855, 4285, 3, 4285},
                    ChunkCase{"SevenPlanes3nPlus1", host::kModeRgb, 7, 12856, 4285, 4, 1},
                    ChunkCase{"SevenPlanesUnderN", host::kModeRgb, 7, 5, 4285, 1, 5},
                    ChunkCase{"OneGrayPlane2nPlus1", host::kModeGray, 1, 20001, 10000, 3, 1},
                    // So many planes that the converter holds one pixel: one pixel a request.
                    ChunkCase{"FifteenThousandAndOnePlanes", host::kModeRgb, 15001, 3, 1, 3, 1},
                    ChunkCase{"ThirtyThousandPlanes", host::kModeRgb, 30000, 2, 1, 2, 1}),
    [](const testing::TestParamInfo<ChunkCase>& info) { return std::string(info.param.name); });

// With 2 columns each of the 7 rows is one chunk, so progress (row, total rows) arrives once a row
// and the abort checks, made once a chunk, also number 7.
TEST_F(Transfer, ReportsProgressOncePerRow) {
    host.SetImage(host::kModeRgb, 8, 3, 7, 2);
    ASSERT_EQ(harness.Run(path), 0);
    EXPECT_EQ(host.progress, (Progress{{0, 7}, {1, 7}, {2, 7}, {3, 7}, {4, 7}, {5, 7}, {6, 7}}));
    EXPECT_EQ(host.abortCalls, 7);  // once per chunk
}

// 20001 columns are cut as 10000, 10000 and 1; the cancel is seen at the first chunk of row 5,
// after five full rows, so 5 x 3 + 1 = 16 requests and -128 comes back.
TEST_F(Transfer, ACancelInRowFiveStopsAfterThatChunk) {
    const int32_t rows = 8;
    const int32_t columns = 20001;  // three chunks a row
    host.SetImage(host::kModeRgb, 8, 3, rows, columns);
    host.cancelAtRow = 5;
    EXPECT_EQ(harness.Run(path), -128);
    ASSERT_EQ(host.requests.size(), 5 * 3 + 1u);
    EXPECT_EQ(host.requests.back().rect.top, 5);
    EXPECT_EQ(host.requests.back().rect.left, 0);
    // Row 5 is reported although only its first chunk was fetched.
    EXPECT_EQ(host.progress, (Progress{{0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}}));
    // The cancelled chunk was written before the host was asked.
    EXPECT_EQ(test::ReadFileBytes(path).size(), HeaderFor(rows, columns).size() + 6 * (5 * columns + 10000u));
}

TEST_F(Transfer, AnswersThatLackDataRaiseTheGuard) {
    // The host serves the request as usual, then drops the data pointer, so the answer claims
    // success with no samples.
    host.advance = [this](const ChunkRequest&) {
        host.ServeRequest();
        host.record.data = nullptr;
        return int16_t{0};
    };
    // Prepare runs before the baseline, so the count compares only what Transfer itself allocates
    // and frees.
    ASSERT_EQ(harness.Prepare(), 0);
    const test::AllocationCount before = test::CountedAllocations();
    EXPECT_THROW(harness.Transfer(path), EError);
    // Even on a throw the converter is deleted and reset, and the live count returns to the
    // baseline.
    EXPECT_EQ(harness.state.converter, nullptr);
    EXPECT_EQ(test::CountedAllocations().live, before.live);
}

// The harness never ran Prepare here, so its state has no converter; each call must throw EError
// instead of converting.
TEST_F(Transfer, ConvertChunkGuardsItsArguments) {
    const uint8_t samples[3] = {};
    const void* data = samples;
    uint32_t bytes = 3;
    EXPECT_THROW(ConvertChunk(&harness.state, &data, &bytes, 1), EError);  // no converter
    const void* none = nullptr;
    EXPECT_THROW(ConvertChunk(&harness.state, &none, &bytes, 1), EError);
    EXPECT_THROW(ConvertChunk(nullptr, &data, &bytes, 1), EError);
}

// However big the image, the transfer allocates its converter and nothing else.
TEST_F(Transfer, AllocatesNothingPerChunk) {
    struct Size {
        int32_t rows;
        int32_t columns;
    };
    // A one-pixel image and a three-row, 30001-column one: the count must not grow with rows,
    // columns or chunks.
    for (const Size size : {Size{1, 1}, Size{3, 30001}}) {
        // A separate host and harness per size, so requests and state of the first run do not
        // reach the second.
        test::FakeHost local;
        local.SetImage(host::kModeGray16, 16, 1, size.rows, size.columns);
        test::TransferHarness run(local);
        ASSERT_EQ(run.Prepare(), 0);
        const test::AllocationCount before = test::CountedAllocations();
        EXPECT_EQ(run.Transfer(path), 0);
        const test::AllocationCount after = test::CountedAllocations();
        // Exactly one allocation, the converter, during the whole transfer, and it is freed again
        // by the end.
        EXPECT_EQ(after.made - before.made, 1) << size.rows << " x " << size.columns;
        EXPECT_EQ(after.live, before.live);
    }
}

// rowsWritten value meaning the file is expected to be empty, without even the header.
constexpr int32_t kNoHeader = -1;

// One way a transfer fails and what the host and the file must show afterwards; fullDisk sends the
// output to kFullDisk and skips the file comparison.
struct FailureCase {
    const char* name;
    std::function<void(test::FakeHost&, test::TransferHarness&)> arrange;  // after Prepare
    bool fullDisk;
    ResultCode code;
    size_t requests;       // chunk requests the host saw (one a row here)
    int32_t progressRows;  // rows reported, from row 0
    int32_t rowsWritten;   // rows of pixel data after the header; kNoHeader: an empty file
};

class Failures : public Transfer, public testing::WithParamInterface<FailureCase> {};

// Every failure returns its code with the converter deleted and nothing of the
// plug-in's left allocated. The file holds the header exactly when it was reached,
// and the rows before the failing one (zero samples: 30 bytes a row).
TEST_P(Failures, ReleaseTheConverter) {
    const FailureCase& c = GetParam();
    constexpr int32_t kRows = 6;
    // Six rows of five RGB pixels: one chunk a row, and 5 x 6 = 30 bytes a row in the file.
    host.SetImage(host::kModeRgb, 8, 3, kRows, 5);
    ASSERT_EQ(harness.Prepare(), 0);
    // Arranged after Prepare, so changes such as a zero row count or a new advance callback reach
    // only Transfer.
    c.arrange(host, harness);
    const test::AllocationCount before = test::CountedAllocations();
    EXPECT_EQ(harness.Transfer(c.fullDisk ? kFullDisk : path), c.code);
    EXPECT_EQ(harness.state.converter, nullptr);
    EXPECT_EQ(test::CountedAllocations().live, before.live);
    EXPECT_EQ(host.requests.size(), c.requests);
    Progress reported;
    // Progress is expected for rows 0 to progressRows - 1, each paired with the total of 6 rows.
    for (int32_t y = 0; y < c.progressRows; ++y) reported.emplace_back(y, kRows);
    EXPECT_EQ(host.progress, reported);
    if (c.fullDisk) return;
    Bytes expected;
    if (c.rowsWritten != kNoHeader) {
        const std::string header = HeaderFor(kRows, 5);
        expected.assign(header.begin(), header.end());
        // rowsWritten 2 gives the 13-byte header for 6 rows of 5 columns followed by 60 zero
        // bytes.
        expected.resize(header.size() + 30 * static_cast<size_t>(c.rowsWritten), 0);
    }
    EXPECT_EQ(test::ReadFileBytes(path), expected);
}

// On each request, swaps the kFullDisk device in under the output descriptor before serving, so
// the header already reached the file but every pixel write fails, giving -20 with the file
// holding the header only.
void ReplaceFileWithFullDisk(test::FakeHost& host, test::TransferHarness& harness) {
    host.advance = [&host, &harness](const ChunkRequest&) {
        const int full = _open(kFullDisk, _O_WRONLY | _O_BINARY);
        _dup2(full, harness.state.outputFile);
        _close(full);
        return host.ServeRequest();
    };
}

// Host codes come back unchanged (-108, -9), a cancel gives -128, failed writes -20, and the
// checks on mode, planes, sizes, advance state and served bytes give -50; the image checks fail
// before the header, leaving the file empty.
INSTANTIATE_TEST_SUITE_P(
    Transfer, Failures,
    testing::Values(
        FailureCase{"NoConverterForTheImage",
                    [](test::FakeHost& h, test::TransferHarness&) { h.record.imageMode = 2; }, false, -50, 0, 0,
                    kNoHeader},
        FailureCase{"SetupRefusesThePlanes",
                    [](test::FakeHost& h, test::TransferHarness&) { h.SetImage(host::kModeRgb, 8, 30001, 1, 1); },
                    false, -50, 0, 0, kNoHeader},
        FailureCase{"ZeroRows", [](test::FakeHost& h, test::TransferHarness&) { h.SetImage(3, 8, 3, 0, 5); },
                    false, -50, 0, 0, kNoHeader},
        FailureCase{"ZeroColumns", [](test::FakeHost& h, test::TransferHarness&) { h.SetImage(3, 8, 3, 5, 0); },
                    false, -50, 0, 0, kNoHeader},
        FailureCase{"NegativeRows", [](test::FakeHost& h, test::TransferHarness&) { h.SetImage(3, 8, 3, -1, 5); },
                    false, -50, 0, 0, kNoHeader},
        FailureCase{"NegativeColumns",
                    [](test::FakeHost& h, test::TransferHarness&) { h.SetImage(3, 8, 3, 5, -3); }, false, -50, 0, 0,
                    kNoHeader},
        // The header already finds the disk full: nothing is asked of the host.
        FailureCase{"HeaderOnAFullDisk", [](test::FakeHost&, test::TransferHarness&) {}, true, -20, 0, 0, 0},
        FailureCase{"FirstRequestFails",
                    [](test::FakeHost& h, test::TransferHarness&) {
                        // Every request fails, so nothing follows the header, yet row 0 was
                        // already reported.
                        h.advance = [](const ChunkRequest&) { return int16_t{-108}; };
                    },
                    false, -108, 1, 1, 0},
        FailureCase{"RequestFails",
                    [](test::FakeHost& h, test::TransferHarness&) {
                        // Rows 0 and 1 are served and written; the request for row 2 fails with
                        // the host's -9, which Transfer returns as is.
                        h.advance = [&h](const ChunkRequest& r) {
                            return r.rect.top == 2 ? int16_t{-9} : h.ServeRequest();
                        };
                    },
                    false, -9, 3, 3, 2},
        // Refused after the alert, which shows nothing without a display.
        FailureCase{"NoAdvanceState",
                    [](test::FakeHost& h, test::TransferHarness&) { h.record.advanceState = nullptr; }, false, -50, 0,
                    1, 0},
        FailureCase{"HostServesTooFewBytes",
                    [](test::FakeHost& h, test::TransferHarness&) {
                        // Serves the request, then shrinks rowBytes by one, so the answer holds
                        // fewer bytes than the chunk needs and row 0 is never written.
                        h.advance = [&h](const ChunkRequest&) {
                            const int16_t code = h.ServeRequest();
                            h.record.rowBytes -= 1;
                            return code;
                        };
                    },
                    false, -50, 1, 1, 0},
        FailureCase{"PixelWriteFails", ReplaceFileWithFullDisk, false, -20, 1, 1, 0},
        // The cancel is seen after row 3 was written.
        FailureCase{"Cancelled", [](test::FakeHost& h, test::TransferHarness&) { h.cancelAtRow = 3; }, false, -128,
                    4, 4, 4}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
