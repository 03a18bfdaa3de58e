// Whole exports through PluginMain (Prepare, Start, Finish) under the faults a user
// meets: a disk that fills up, an exchange folder that cannot be written, no
// temporary folder, odd settings files, a host that answers a request badly, a heap
// that runs out. Each gives its code; afterwards the plug-in holds nothing (no
// descriptor, no handle, no converter), the request is empty, and the next export in
// the same loaded state works.
#include <gtest/gtest.h>

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ResultCode.h"
#include "common/SharedNames.h"
#include "exchange/FileAccess.h"
#include "plugin/ExportState.h"
#include "support/AllocationCounter.h"
#include "support/ExpectedFile.h"
#include "support/FakeHost.h"
#include "support/ExportSandbox.h"
#include "support/HostRecord.h"
#include "support/NothingHeld.h"
#include "support/ProcessResources.h"
#include "support/SystemFaults.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;

using rc::kInternalError;
using rc::kLaunchErr;
using rc::kMemFullErr;
using rc::kOpenErr;
using rc::kParamErr;
using rc::kWriteErr;

// Descriptors checked above the lowest free one; far more than an export opens.
constexpr int kDescriptorsChecked = 16;

// What the process holds between exports; the test's own blocks make the heap a
// poor measure here, so blocks are counted around the plug-in's calls instead.
struct Held {
    int lowestFreeDescriptor;
    int64_t handles;
};


bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

Bytes Prefix(const Bytes& bytes, size_t length) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(length, bytes.size())));
}

constexpr int32_t kRows = 3;
constexpr int32_t kColumns = 40;
constexpr test::ImageShape kRgb8{host::kModeRgb, 8, 3, kRows, kColumns};
constexpr test::ImageShape kGrayFloat{host::kModeGray32, 32, 1, kRows, kColumns};

class FaultInjection : public testing::Test {
protected:
    void SetUp() override {
        if (!test::RunsUnderWine()) GTEST_SKIP() << "needs Wine to give the test its own temporary and profile folders";
        ASSERT_TRUE(surroundings_.Activate());
        UseImage(kRgb8);
        // A first export loads and caches what any export needs (system libraries,
        // registry keys), and one that ends by the guard lets the C++ runtime make
        // the two semaphores it makes at a process's first exception. What is held
        // then is the level every later export returns to.
        ExpectNextExportWorks();
        host_.advance = [this](const ChunkRequest&) {
            const int16_t served = host_.ServeRequest();
            host_.record.data = nullptr;
            return served;
        };
        ASSERT_EQ(Export(), kInternalError);
        host_.advance = nullptr;
        before_ = WhatIsHeld();
    }

    void TearDown() override {
        if (!test::RunsUnderWine()) return;
        // The companion was started by the exports that were to succeed, and by no other.
        surroundings_.WaitForLaunches(launches_);
        surroundings_.WaitForStandInsToEnd();
        EXPECT_EQ(surroundings_.Launches().size(), launches_);
    }

    // Measured once every companion started has ended: Wine holds a few handles in
    // the parent for as long as a child it started runs.
    Held WhatIsHeld() const {
        surroundings_.WaitForLaunches(launches_);
        surroundings_.WaitForStandInsToEnd();
        return Held{test::LowestFreeDescriptor(), test::ProcessHandleCount()};
    }

    void UseImage(const test::ImageShape& shape) {
        host_.SetImage(shape);
        // Values that differ from pixel to pixel and row to row; floats stay exact.
        for (int32_t y = 0; y < shape.rows; ++y) {
            for (int32_t x = 0; x < shape.columns; ++x) {
                for (int p = 0; p < shape.planes; ++p) {
                    const int v = (x * 7 + y * 31 + p * 50) % 256;
                    host_.SetSample(y, x, p, shape.depth == 32 ? v / 8.0 : shape.depth == 16 ? v * 128 : v);
                }
            }
        }
    }

    std::string OutputPath() const {
        return surroundings_.ExchangeFile(host_.record.depth == 32 ? "Untitled-1.pfm" : "Untitled-1.ppm");
    }

    // The three selectors of an export; the blocks the plug-in made from Prepare to
    // Finish and did not free are counted. The host's callbacks are not counted.
    int16_t Prepare() {
        liveAtPrepare_ = test::CountedAllocations().live;
        return host_.Call(host::kSelectorPrepare);
    }
    int16_t Start() {
        host_.requests.clear();
        host_.progress.clear();
        return host_.Call(host::kSelectorStart);
    }
    int16_t Finish() {
        const int16_t code = host_.Call(host::kSelectorFinish);
        blocksKept_ = test::CountedAllocations().live - liveAtPrepare_;
        return code;
    }

    // Prepare, Start and Finish as the host calls them; the Start's result.
    int16_t Export() {
        EXPECT_EQ(Prepare(), 0);
        const int16_t code = Start();
        EXPECT_EQ(Finish(), 0);
        return code;
    }

    // After an export that failed: the state holds no file and no converter and is
    // unlocked, the request is empty, the process holds what it held before, and
    // nothing holds the output file, which can therefore be deleted at once.
    void ExpectNothingHeld() {
        EXPECT_TRUE(test::NothingHeld(host_));
        EXPECT_EQ(blocksKept_, 0) << "a converter or another block survived";
        const Held now = WhatIsHeld();
        EXPECT_EQ(now.lowestFreeDescriptor, before_.lowestFreeDescriptor) << "a descriptor stayed open";
        EXPECT_TRUE(test::DescriptorsClosed(before_.lowestFreeDescriptor, kDescriptorsChecked));
        EXPECT_EQ(now.handles, before_.handles) << "a handle stayed open";
        if (FileExists(OutputPath())) {
            EXPECT_TRUE(DeleteFileA(OutputPath().c_str())) << GetLastError();
        }
    }

    // The next export in the same loaded state writes the whole image and starts the
    // companion on it.
    void ExpectNextExportWorks() {
        ASSERT_EQ(Export(), 0);
        EXPECT_EQ(test::ReadFileBytes(OutputPath()), test::ExpectedFile(host_));
        ++launches_;
        const std::vector<test::StandInRecord> records = surroundings_.WaitForLaunches(launches_);
        ASSERT_GE(records.size(), launches_);
        EXPECT_EQ(records.back().arguments.at(1), OutputPath());
    }

    test::FakeHost host_;
    test::ExportSandbox surroundings_;
    Held before_{};
    int64_t liveAtPrepare_ = 0;
    int64_t blocksKept_ = 0;
    size_t launches_ = 0;
};

// The checks above see what a careless export would leave: an open descriptor and
// its handle, and a file that cannot be deleted while it is open.
TEST_F(FaultInjection, ChecksSeeADescriptorLeftOpen) {
    int32_t descriptor = -1;
    ASSERT_TRUE(OpenDescriptor(descriptor, OutputPath().c_str(), true, true));
    EXPECT_EQ(descriptor, before_.lowestFreeDescriptor);
    EXPECT_EQ(test::LowestFreeDescriptor(), before_.lowestFreeDescriptor + 1);
    EXPECT_FALSE(test::DescriptorsClosed(before_.lowestFreeDescriptor, kDescriptorsChecked));
    EXPECT_EQ(test::ProcessHandleCount(), before_.handles + 1);
    EXPECT_FALSE(DeleteFileA(OutputPath().c_str()));
    EXPECT_TRUE(CloseDescriptor(descriptor));
    ExpectNothingHeld();
}

// --- A disk that fills up at a chosen byte -----------------------------------------

struct FullDiskCase {
    const char* name;
    test::ImageShape shape;
    uint64_t limit;  // bytes the file can hold
};

class FullDisk : public FaultInjection, public testing::WithParamInterface<FullDiskCase> {};

TEST_P(FullDisk, GivesWriteErrorAndKeepsWhatWasWritten) {
    const std::string unavailable = test::SystemFaultsUnavailable();
    if (!unavailable.empty()) GTEST_SKIP() << unavailable;
    const FullDiskCase& c = GetParam();
    UseImage(c.shape);
    const Bytes complete = test::ExpectedFile(host_);
    ASSERT_LT(c.limit, complete.size());

    ASSERT_EQ(Prepare(), 0);
    int16_t code;
    {
        const test::FileSizeLimit limit(c.limit);
        ASSERT_TRUE(limit.InForce());
        code = Start();
    }
    EXPECT_EQ(Finish(), 0);
    EXPECT_EQ(code, kWriteErr);

    // Everything up to the full byte is in the file, the header stopped at the failing line.
    EXPECT_EQ(test::ReadFileBytes(OutputPath()), Prefix(complete, c.limit));
    const size_t header = complete.size() - kRows * kColumns * (c.shape.depth == 32 ? 12u : 6u);
    if (c.limit < header) {
        EXPECT_TRUE(host_.requests.empty());
        EXPECT_TRUE(host_.progress.empty());
    } else {
        ASSERT_FALSE(host_.progress.empty());
        EXPECT_EQ(host_.progress.back().first, host_.requests.back().rect.top);
    }
    ExpectNothingHeld();
    ExpectNextExportWorks();
}

// RGB 8-bit, 40 x 3: "P6\n" 0-2, "40\n" 3-5, "3\n" 6-7, "65535\n" 8-13, rows of 240
// bytes from 14. Gray float, 40 x 3: "PF\n40\n3\n" 0-7, "-1.0000\n" 8-15, rows of 480.
INSTANTIATE_TEST_SUITE_P(
    Offsets, FullDisk,
    testing::Values(FullDiskCase{"MagicRefused", kRgb8, 0}, FullDiskCase{"MagicCut", kRgb8, 1},
                    FullDiskCase{"WidthRefused", kRgb8, 3}, FullDiskCase{"WidthCut", kRgb8, 4},
                    FullDiskCase{"HeightRefused", kRgb8, 6}, FullDiskCase{"HeightCut", kRgb8, 7},
                    FullDiskCase{"ValueLineRefused", kRgb8, 8}, FullDiskCase{"ValueLineCut", kRgb8, 10},
                    FullDiskCase{"FirstRowRefused", kRgb8, 14}, FullDiskCase{"MiddleOfSecondRow", kRgb8, 354},
                    FullDiskCase{"LastByte", kRgb8, 733}, FullDiskCase{"FloatValueLineCut", kGrayFloat, 12},
                    FullDiskCase{"FloatMiddleOfPixels", kGrayFloat, 16 + 480 + 7}),
    [](const testing::TestParamInfo<FullDiskCase>& info) { return std::string(info.param.name); });

// --- An output file that cannot be opened ------------------------------------------

TEST_F(FaultInjection, ReadOnlyExchangeFolderGivesOpenError) {
    ASSERT_TRUE(DeleteFileA(OutputPath().c_str()));
    int16_t code;
    {
        const test::ReadOnlyFolder readOnly(surroundings_.ExchangeFolder());
        if (!readOnly.InForce()) GTEST_SKIP() << readOnly.Why();
        code = Export();
    }
    EXPECT_EQ(code, kOpenErr);
    EXPECT_FALSE(FileExists(OutputPath()));
    EXPECT_TRUE(host_.requests.empty());
    ExpectNothingHeld();
    ExpectNextExportWorks();
}

TEST_F(FaultInjection, ExchangePathTakenByAFileGivesOpenError) {
    const std::string folder = surroundings_.TempRoot() + "\\taken";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    test::WriteFileBytes(folder + "\\" + names::kExchangeFolder, Bytes{'x'});
    surroundings_.PointTmpAt(folder);
    EXPECT_EQ(Export(), kOpenErr);
    EXPECT_EQ(test::ReadFileBytes(folder + "\\" + names::kExchangeFolder), Bytes{'x'});
    surroundings_.RestoreTmp();
    ExpectNothingHeld();
    ExpectNextExportWorks();
}

// The companion may still hold the earlier export open; it then can be neither
// deleted nor overwritten.
TEST_F(FaultInjection, EarlierFileHeldOpenByAnotherProgramGivesOpenError) {
    const HANDLE held = CreateFileA(OutputPath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const Bytes earlier = test::ReadFileBytes(OutputPath());
    const Held withTheirs = WhatIsHeld();
    EXPECT_EQ(Export(), kOpenErr);
    EXPECT_EQ(test::ProcessHandleCount(), withTheirs.handles);
    CloseHandle(held);
    // Untouched: not deleted, not truncated.
    EXPECT_EQ(test::ReadFileBytes(OutputPath()), earlier);
    ExpectNothingHeld();
    ExpectNextExportWorks();
}

// A host that holds every descriptor the runtime has: the output cannot be opened.
// Wine's runtime, unlike Windows', creates the file before it looks for a free
// descriptor and keeps the file's handle when there is none; so what the process
// holds is not compared here, only what the plug-in holds.
TEST_F(FaultInjection, NoDescriptorLeftGivesOpenError) {
    std::vector<int> taken;
    for (int descriptor; (descriptor = _open("NUL", _O_RDONLY | _O_BINARY)) != -1;) taken.push_back(descriptor);
    ASSERT_GT(taken.size(), 100u);
    const int16_t code = Export();
    for (int descriptor : taken) _close(descriptor);
    EXPECT_EQ(code, kOpenErr);
    EXPECT_TRUE(host_.requests.empty());
    EXPECT_TRUE(test::NothingHeld(host_));
    EXPECT_EQ(blocksKept_, 0);
    EXPECT_EQ(test::LowestFreeDescriptor(), before_.lowestFreeDescriptor);
    ExpectNextExportWorks();
}

// --- No temporary folder -----------------------------------------------------------

struct TempCase {
    const char* name;
    const char* below;  // TMP: this below the test's temporary folder
    size_t padTo;       // then padded with letters to this length, when not 0
    bool exists;        // made as a folder first
};

class NoTemporaryFolder : public FaultInjection, public testing::WithParamInterface<TempCase> {};

TEST_P(NoTemporaryFolder, GivesParamErrorBeforeAnyFileIsOpened) {
    const TempCase& c = GetParam();
    test::WriteFileBytes(surroundings_.TempRoot() + "\\a file", Bytes{'x'});
    std::string tmp = surroundings_.TempRoot() + "\\" + c.below;
    if (c.padTo > tmp.size()) tmp += std::string(c.padTo - tmp.size(), 'p');
    if (c.exists) {
        ASSERT_TRUE(CreateDirectoryA(tmp.c_str(), nullptr)) << tmp;
    }
    surroundings_.PointTmpAt(tmp);
    EXPECT_EQ(Export(), kParamErr);
    EXPECT_TRUE(host_.requests.empty());
    EXPECT_TRUE(host_.progress.empty());
    const auto state = host_.StateBlock<ExportState>();
    EXPECT_TRUE(std::all_of(std::begin(state.outputPath), std::end(state.outputPath), [](char ch) { return ch == 0; }));
    surroundings_.RestoreTmp();
    ExpectNothingHeld();
    ExpectNextExportWorks();
}

// The exchange folder's own path is 14 characters longer than the temporary folder's.
INSTANTIATE_TEST_SUITE_P(Tmp, NoTemporaryFolder,
                         testing::Values(TempCase{"MissingFoldersChild", "missing\\child", 0, false},
                                         TempCase{"AFile", "a file", 0, false},
                                         TempCase{"TooLongForTheSystemsBuffer", "long", 300, false},
                                         TempCase{"TooLongForTheExchangeFolder", "long", 250, true}),
                         [](const testing::TestParamInfo<TempCase>& info) { return std::string(info.param.name); });

// --- Settings files ----------------------------------------------------------------

std::string KeyLine(const std::string& value) { return "ApplicationPath=" + value + "\r\n"; }
std::string Settings(const std::string& app) { return "[General]\r\n" + KeyLine(app); }

// Valid settings, then a comment line that brings the file to exactly size bytes.
std::string PaddedTo(const std::string& app, size_t size) {
    const std::string valid = Settings(app);
    return valid + ";" + std::string(size - valid.size() - 3, 'x') + "\r\n";
}

std::string Fillers(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "Filler" + std::to_string(i) + "=x\r\n";
    return text;
}

std::string WithFillers(const std::string& app, int fillers) { return "[General]\r\n" + Fillers(fillers) + KeyLine(app); }

std::string Nul() { return std::string(1, '\0'); }

enum class SettingsShape { File, Folder, HeldExclusively };

struct SettingsCase {
    const char* name;
    std::string (*bytes)(const std::string& app);
    int16_t expected;
    SettingsShape shape;
};

class SettingsFiles : public FaultInjection, public testing::WithParamInterface<SettingsCase> {};

// The exported file is complete whatever the settings say; only the launch depends on them.
TEST_P(SettingsFiles, GiveTheirCodeAfterACompleteFile) {
    const SettingsCase& c = GetParam();
    const std::string text = c.bytes(surroundings_.AppFolder());
    HANDLE held = INVALID_HANDLE_VALUE;
    switch (c.shape) {
        case SettingsShape::File: surroundings_.WriteSettings(text); break;
        case SettingsShape::Folder:
            ASSERT_TRUE(DeleteFileA(surroundings_.SettingsPath().c_str()));
            ASSERT_TRUE(CreateDirectoryA(surroundings_.SettingsPath().c_str(), nullptr));
            break;
        case SettingsShape::HeldExclusively:
            held = CreateFileA(surroundings_.SettingsPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
            break;
    }
    const Held withTheirs = WhatIsHeld();
    EXPECT_EQ(Export(), c.expected);
    EXPECT_EQ(test::ReadFileBytes(OutputPath()), test::ExpectedFile(host_));
    EXPECT_EQ(WhatIsHeld().handles, withTheirs.handles);
    if (c.expected == 0) ++launches_;

    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    if (c.shape == SettingsShape::Folder) {
        ASSERT_TRUE(RemoveDirectoryA(surroundings_.SettingsPath().c_str()));
    }
    surroundings_.RestoreSettings();
    ExpectNothingHeld();
    ExpectNextExportWorks();
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SettingsFiles,
    testing::Values(
        SettingsCase{"Empty", [](const std::string&) { return std::string(); }, kLaunchErr, SettingsShape::File},
        SettingsCase{"Exactly1022Bytes", [](const std::string& app) { return PaddedTo(app, 1022); }, 0,
                     SettingsShape::File},
        SettingsCase{"Exactly1023Bytes", [](const std::string& app) { return PaddedTo(app, 1023); }, kLaunchErr,
                     SettingsShape::File},
        SettingsCase{"NulAfterTheKeyLine", [](const std::string& app) { return Settings(app) + Nul() + "x\r\n"; }, 0,
                     SettingsShape::File},
        SettingsCase{"NulInTheKeyLine",
                     [](const std::string& app) { return "[General]\r\nApplicationPath=" + app + Nul() + "\r\n"; },
                     kLaunchErr, SettingsShape::File},
        SettingsCase{"NulFirst", [](const std::string& app) { return Nul() + Settings(app); }, kLaunchErr,
                     SettingsShape::File},
        SettingsCase{"KeyIsTheSixteenthEntry", [](const std::string& app) { return WithFillers(app, 14); }, 0,
                     SettingsShape::File},
        SettingsCase{"KeyIsTheSeventeenthEntry", [](const std::string& app) { return WithFillers(app, 15); },
                     kLaunchErr, SettingsShape::File},
        // Entries past the sixteenth are dropped without harm to those kept.
        SettingsCase{"KeyIsTheSecondOfSeventeen", [](const std::string& app) { return Settings(app) + Fillers(15); }, 0,
                     SettingsShape::File},
        SettingsCase{"ValueOf1000Characters",
                     [](const std::string&) { return Settings("C:\\" + std::string(997, 'a')); }, kLaunchErr,
                     SettingsShape::File},
        SettingsCase{"LongestValueThatIsRead",
                     [](const std::string&) {
                         return Settings("C:\\" + std::string(1022 - Settings("C:\\").size(), 'a'));
                     },
                     kLaunchErr, SettingsShape::File},
        SettingsCase{"AFolder", [](const std::string&) { return std::string(); }, kLaunchErr, SettingsShape::Folder},
        SettingsCase{"HeldByAnotherProgram", [](const std::string&) { return std::string(); }, kLaunchErr,
                     SettingsShape::HeldExclusively}),
    [](const testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

// --- A host that answers a request badly --------------------------------------------

enum class Reply { Code, NullData, StrideShort, StrideZero, StrideNegative, StrideMostNegative };

struct ReplyCase {
    const char* name;
    int32_t row;  // the row whose request is answered badly
    Reply reply;
    int16_t code;  // for Reply::Code
    int16_t expected;
};

class BadReply : public FaultInjection, public testing::WithParamInterface<ReplyCase> {};

TEST_P(BadReply, GivesItsCodeAfterTheRowsBefore) {
    const ReplyCase& c = GetParam();
    host_.advance = [this, c](const ChunkRequest& request) -> int16_t {
        if (request.rect.top != c.row) return host_.ServeRequest();
        if (c.reply == Reply::Code) return c.code;
        const int16_t served = host_.ServeRequest();
        if (c.reply == Reply::NullData) host_.record.data = nullptr;
        if (c.reply == Reply::StrideShort) host_.record.rowBytes -= 1;
        if (c.reply == Reply::StrideZero) host_.record.rowBytes = 0;
        if (c.reply == Reply::StrideNegative) host_.record.rowBytes = -host_.record.rowBytes;
        if (c.reply == Reply::StrideMostNegative) host_.record.rowBytes = INT32_MIN;
        return served;
    };
    EXPECT_EQ(Export(), c.expected);
    host_.advance = nullptr;

    // The header and the rows before the bad one are in the file, and nothing after
    // the bad row was asked for. The bad row counts as done, unless the answer raised
    // the guard, which leaves the loop at once for the entry's clean-up.
    const Bytes complete = test::ExpectedFile(host_);
    const size_t header = complete.size() - kRows * kColumns * 6u;
    EXPECT_EQ(test::ReadFileBytes(OutputPath()), Prefix(complete, header + c.row * kColumns * 6u));
    const int32_t rowsDone = c.expected == kInternalError ? c.row : c.row + 1;
    ASSERT_EQ(host_.progress.size(), static_cast<size_t>(rowsDone));
    if (rowsDone > 0) {
        EXPECT_EQ(host_.progress.back(), std::make_pair(rowsDone - 1, kRows));
    }
    EXPECT_EQ(host_.requests.back().rect.top, c.row);
    ExpectNothingHeld();
    ExpectNextExportWorks();
}

INSTANTIATE_TEST_SUITE_P(
    Replies, BadReply,
    testing::Values(ReplyCase{"NullDataFirstRow", 0, Reply::NullData, 0, kInternalError},
                    ReplyCase{"NullDataLastRow", 2, Reply::NullData, 0, kInternalError},
                    ReplyCase{"StrideOneByteShort", 1, Reply::StrideShort, 0, kParamErr},
                    // No bytes at all is a programming error of the converter's caller.
                    ReplyCase{"StrideZero", 1, Reply::StrideZero, 0, kInternalError},
                    // A negative stride makes no bytes available: too few, whatever the data.
                    ReplyCase{"StrideNegative", 1, Reply::StrideNegative, 0, kParamErr},
                    ReplyCase{"StrideMostNegative", 0, Reply::StrideMostNegative, 0, kParamErr},
                    ReplyCase{"MemFull", 0, Reply::Code, kMemFullErr, kMemFullErr},
                    ReplyCase{"MinusOne", 1, Reply::Code, -1, -1},
                    ReplyCase{"MostNegative", 2, Reply::Code, INT16_MIN, INT16_MIN},
                    ReplyCase{"Positive", 1, Reply::Code, 9, 9}),
    [](const testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

// --- A heap that runs out ------------------------------------------------------------

// Every allocation a Start makes, failed in turn: each failure gives -108 and leaves
// nothing behind, whatever stage it hits. Each Start finds the exchange folder
// holding just one earlier file, so that each takes the same path.
TEST_F(FaultInjection, EveryAllocationOfAStartCanFail) {
    const std::string earlier = surroundings_.ExchangeFile("an earlier export of another image.ppm");
    test::WriteFileBytes(earlier, Bytes{'P', '6'});
    ASSERT_TRUE(DeleteFileA(OutputPath().c_str()));
    ASSERT_EQ(Prepare(), 0);
    const int64_t madeBefore = test::CountedAllocations().made;
    ASSERT_EQ(Start(), 0);
    const int64_t perStart = test::CountedAllocations().made - madeBefore;
    ASSERT_EQ(Finish(), 0);
    ++launches_;
    ASSERT_GT(perStart, 0);

    for (int64_t nth = 1; nth <= perStart; ++nth) {
        test::WriteFileBytes(earlier, Bytes{'P', '6'});
        ASSERT_EQ(Prepare(), 0);
        test::FailCountedAllocation(nth);
        const int16_t code = Start();
        const bool failed = test::CountedAllocationFailed();
        test::FailCountedAllocation(0);
        EXPECT_EQ(Finish(), 0);
        EXPECT_TRUE(failed) << "allocation " << nth << " of " << perStart << " was not made";
        EXPECT_EQ(code, kMemFullErr) << "allocation " << nth << " of " << perStart;
        if (code == 0) ++launches_;
        ExpectNothingHeld();
    }
    ExpectNextExportWorks();
}

}  // namespace
