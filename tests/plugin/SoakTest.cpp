// One loaded plug-in state (one host, one data slot) through a thousand exports in a
// row, mixing image kinds, failures and cancels. Whatever each export met, the
// process must give back what it took: its handles, C runtime descriptors, heap
// blocks and private memory end where they started.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "plugin/ExportState.h"
#include "support/AllocationCounter.h"
#include "support/ExpectedFile.h"
#include "support/FakeHost.h"
#include "support/ExportSandbox.h"
#include "support/HostRecord.h"
#include "support/ProcessResources.h"
#include "support/SystemFaults.h"
#include "support/TempFolder.h"

namespace {

constexpr int kExports = 1000;
// Private memory may end this much above its start: the heap keeps freed pages for
// reuse and grows in steps of its own, so a few pages' difference is no leak. A
// leak of one converter (at least 90 KB) per export would pass this in a dozen
// exports; a leak of one path string per export (about 300 bytes) in a thousand.
constexpr uint64_t kPrivateMemoryTolerance = 256 * 1024;

// The six supported kinds, some with an extra plane; each export gives them a size of its own.
const test::ImageShape kKinds[] = {{host::kModeRgb, 8, 3, 0, 0},   {host::kModeRgb16, 16, 4, 0, 0},
                                   {host::kModeRgb32, 32, 3, 0, 0}, {host::kModeGray, 8, 2, 0, 0},
                                   {host::kModeGray16, 16, 1, 0, 0}, {host::kModeGray32, 32, 1, 0, 0}};

enum class Outcome {
    LaunchRefused,     // complete file, no companion in the settings' folder: -30901
    Launched,          // complete file, companion started: 0
    Cancelled,         // the user stops at some row: -128
    HostRefuses,       // the host answers a request with a code of its own
    NullData,          // the host answers 0 without data: -1715
    StrideShort,       // the host returns less than the chunk: -50
    DiskFull,          // the disk fills up at some byte: -20
    NoTempFolder,      // TMP names a missing folder: -50
    EarlierFileHeld,   // another program holds the earlier export: -23
    OutOfMemory,       // an allocation of the Start fails: -108
};

constexpr Outcome kRound[] = {Outcome::LaunchRefused, Outcome::Cancelled,      Outcome::HostRefuses,
                              Outcome::LaunchRefused, Outcome::NullData,       Outcome::StrideShort,
                              Outcome::LaunchRefused, Outcome::DiskFull,       Outcome::NoTempFolder,
                              Outcome::LaunchRefused, Outcome::EarlierFileHeld, Outcome::OutOfMemory};
constexpr int kRoundLength = sizeof kRound / sizeof kRound[0];
constexpr int kLaunchEvery = 50;

struct Figures {
    int64_t handles;
    int lowestFreeDescriptor;
    int64_t liveAllocations;
    uint64_t privateBytes;
};

Figures Measure() {
    return Figures{test::ProcessHandleCount(), test::LowestFreeDescriptor(), test::CountedAllocations().live,
                   test::PrivateBytes()};
}

class Soak : public testing::Test {
protected:
    void SetUp() override {
        if (!test::RunsUnderWine()) GTEST_SKIP() << "needs Wine to give the test its own temporary and profile folders";
        ASSERT_TRUE(surroundings_.Activate());
        noCompanion_ = surroundings_.TempRoot() + "\\no companion here";
        ASSERT_TRUE(CreateDirectoryA(noCompanion_.c_str(), nullptr));
        PointSettingsAtNoCompanion();
        diskFaults_ = test::SystemFaultsUnavailable().empty();
    }

    void PointSettingsAtNoCompanion() const {
        surroundings_.WriteSettings("[General]\r\nApplicationPath=" + noCompanion_ + "\r\n");
    }

    // Export number i: its image kind and size, and what it meets, follow from i.
    void RunExport(int i, Outcome outcome) {
        test::ImageShape kind = kKinds[i % 6];
        kind.rows = 2 + i % 3;
        kind.columns = 1 + i % 7;
        const int32_t rows = kind.rows;
        host_.SetImage(kind);
        for (size_t b = 0; b < host_.image.size(); ++b) host_.image[b] = static_cast<uint8_t>(b * 37 + i);
        const std::string output = surroundings_.ExchangeFile(kind.depth == 32 ? "Untitled-1.pfm" : "Untitled-1.ppm");

        int16_t expected = 0;
        bool complete = false;
        HANDLE held = INVALID_HANDLE_VALUE;
        switch (outcome) {
            case Outcome::LaunchRefused: expected = -30901; complete = true; break;
            case Outcome::Launched:
                surroundings_.RestoreSettings();
                ++launches_;
                complete = true;
                break;
            case Outcome::Cancelled: host_.cancelAtRow = i % rows; expected = -128; break;
            case Outcome::HostRefuses: {
                const int16_t refusal = static_cast<int16_t>(-1 - i % 200);
                host_.advance = [refusal](const ChunkRequest&) { return refusal; };
                expected = refusal;
                break;
            }
            case Outcome::NullData:
                host_.advance = [this](const ChunkRequest&) {
                    const int16_t served = host_.ServeRequest();
                    host_.record.data = nullptr;
                    return served;
                };
                expected = -1715;
                break;
            case Outcome::StrideShort:
                host_.advance = [this](const ChunkRequest&) {
                    const int16_t served = host_.ServeRequest();
                    host_.record.rowBytes -= 1;
                    return served;
                };
                expected = -50;
                break;
            case Outcome::DiskFull: expected = diskFaults_ ? -20 : -30901; complete = !diskFaults_; break;
            case Outcome::NoTempFolder:
                surroundings_.PointTmpAt(surroundings_.TempRoot() + "\\missing\\child");
                expected = -50;
                break;
            case Outcome::EarlierFileHeld:
                test::WriteFileBytes(output, std::vector<uint8_t>{'P', '6'});
                held = CreateFileA(output.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
                ASSERT_NE(held, INVALID_HANDLE_VALUE);
                expected = -23;
                break;
            case Outcome::OutOfMemory: expected = -108; break;
        }

        ASSERT_EQ(host_.Call(host::kSelectorPrepare), 0) << "export " << i;
        int16_t code;
        if (outcome == Outcome::DiskFull && diskFaults_) {
            // Somewhere in the header or the pixels.
            const test::FileSizeLimit limit(static_cast<uint64_t>(i) % test::ExpectedFile(host_).size());
            code = host_.Call(host::kSelectorStart);
        } else if (outcome == Outcome::OutOfMemory) {
            test::FailCountedAllocation(1 + i % 10);
            code = host_.Call(host::kSelectorStart);
            EXPECT_TRUE(test::CountedAllocationFailed()) << "export " << i;
            test::FailCountedAllocation(0);
        } else {
            code = host_.Call(host::kSelectorStart);
        }
        EXPECT_EQ(host_.Call(host::kSelectorFinish), 0) << "export " << i;
        EXPECT_EQ(code, expected) << "export " << i;
        if (complete) {
            EXPECT_EQ(test::ReadFileBytes(output), test::ExpectedFile(host_)) << "export " << i;
        }

        const host::VRect r = host_.record.theRect32;
        EXPECT_TRUE(r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0) << "export " << i;

        // Back to the usual surroundings.
        host_.cancelAtRow = -1;
        host_.advance = nullptr;
        host_.requests.clear();
        host_.progress.clear();
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
        if (outcome == Outcome::NoTempFolder) surroundings_.RestoreTmp();
        if (outcome == Outcome::Launched) {
            // The companion reads the file it was given. Let it finish before the next
            // export empties the folder: under Wine, a file removed while the companion
            // holds it is unlinked only when it lets go, taking a newer file of that name.
            surroundings_.WaitForLaunches(launches_);
            surroundings_.WaitForStandInsToEnd();
            PointSettingsAtNoCompanion();
        }
    }

    test::FakeHost host_;
    test::ExportSandbox surroundings_;
    std::string noCompanion_;
    bool diskFaults_ = false;
    size_t launches_ = 0;
};

// The memory figure sees memory the process takes and uses.
TEST(PrivateBytes, SeeMemoryTakenAndUsed) {
    constexpr size_t kTaken = 4 * 1024 * 1024;
    const uint64_t before = test::PrivateBytes();
    ASSERT_GT(before, 0u);
    void* block = VirtualAlloc(nullptr, kTaken, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, kTaken);
    EXPECT_GE(test::PrivateBytes(), before + kTaken * 3 / 4);
    VirtualFree(block, 0, MEM_RELEASE);
}

TEST_F(Soak, AThousandExportsInOneStateGiveBackWhatTheyTook) {
    if (!diskFaults_) std::cout << "no full-disk faults: " << test::SystemFaultsUnavailable() << "\n";
    // One round of every outcome first: the first export of each kind loads and caches
    // what it needs once for the process (system libraries, registry keys, heap pages).
    for (int i = 0; i < kRoundLength; ++i) RunExport(i, kRound[i]);
    RunExport(kRoundLength, Outcome::Launched);
    surroundings_.WaitForLaunches(launches_);
    surroundings_.WaitForStandInsToEnd();

    const Figures start = Measure();
    const size_t launchesBefore = launches_;
    const ULONGLONG began = GetTickCount64();
    for (int i = 0; i < kExports && !HasFatalFailure(); ++i) {
        RunExport(i, i % kLaunchEvery == kLaunchEvery - 1 ? Outcome::Launched : kRound[i % kRoundLength]);
    }
    const ULONGLONG took = GetTickCount64() - began;
    ASSERT_EQ(surroundings_.WaitForLaunches(launches_).size(), launches_);
    surroundings_.WaitForStandInsToEnd();
    const Figures end = Measure();

    const auto state = host_.StateBlock<ExportState>();
    EXPECT_EQ(state.outputFile, -1);
    EXPECT_EQ(state.converter, nullptr);

    std::cout << kExports << " exports (" << launches_ - launchesBefore << " companion starts) in " << took << " ms\n"
              << "handles: " << start.handles << " -> " << end.handles << "\n"
              << "lowest free descriptor: " << start.lowestFreeDescriptor << " -> " << end.lowestFreeDescriptor << "\n"
              << "live blocks from operator new: " << start.liveAllocations << " -> " << end.liveAllocations << "\n"
              << "private bytes: " << start.privateBytes << " -> " << end.privateBytes << "\n";
    RecordProperty("handles", std::to_string(start.handles) + " -> " + std::to_string(end.handles));
    RecordProperty("lowestFreeDescriptor",
                   std::to_string(start.lowestFreeDescriptor) + " -> " + std::to_string(end.lowestFreeDescriptor));
    RecordProperty("privateBytes", std::to_string(start.privateBytes) + " -> " + std::to_string(end.privateBytes));

    EXPECT_GT(start.handles, 0);
    EXPECT_EQ(end.handles, start.handles);
    EXPECT_EQ(end.lowestFreeDescriptor, start.lowestFreeDescriptor);
    EXPECT_EQ(end.liveAllocations, start.liveAllocations);
    EXPECT_GT(start.privateBytes, 0u);
    EXPECT_LE(end.privateBytes, start.privateBytes + kPrivateMemoryTolerance);
}

}  // namespace
