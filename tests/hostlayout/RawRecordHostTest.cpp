// A host that knows the records only as the host's table gives them: offsets and
// sizes written out as numbers, no declaration shared with the modules. It loads
// each built module, hands it a 1528-byte export record and 72 bytes of handle
// procedures laid out byte by byte, poison in every byte the host leaves alone, and
// runs a whole export. A module whose declarations disagree with the host's layout
// reads poison here and fails or faults, whatever our own header says.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "ModulePaths.h"
#include "support/ExportSandbox.h"
#include "support/TempFolder.h"

namespace {

// The export record, from the host's table.
constexpr size_t kRecordSize = 1528;
constexpr size_t kAbortProc = 8, kProgressProc = 16, kMaxData = 24, kImageMode = 28, kImageSize16 = 30;
constexpr size_t kDepth = 34, kPlanes = 36, kLoPlane = 824, kHiPlane = 826, kData = 832, kRowBytes = 840;
constexpr size_t kFilename = 844, kHandleProcs = 1224, kAdvanceState = 1248;
constexpr size_t kHostSupports32 = 1372, kPluginUsing32 = 1376, kImageSize32 = 1380, kTheRect32 = 1388;
// The handle procedures: version, count, then eight procedures.
constexpr size_t kProcsSize = 72, kNewProc = 8, kDisposeProc = 16, kGetSizeProc = 24, kSetSizeProc = 32;
constexpr size_t kLockProc = 40, kUnlockProc = 48, kRecoverSpaceProc = 56, kDisposeRegularProc = 64;

constexpr uint8_t kPoison = 0xA5;
constexpr int32_t kRows = 2, kColumns = 3, kPlaneCount = 3;

struct Range {
    size_t offset;
    size_t size;
};
// What a module may write, and what the advance-state callback writes.
const Range kWritable[] = {{kMaxData, 4}, {kLoPlane, 4}, {kData, 8}, {kRowBytes, 4}, {kPluginUsing32, 4}, {kTheRect32, 16}};

template <typename T>
T Get(const uint8_t* bytes, size_t offset) {
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}
template <typename T>
void Put(uint8_t* bytes, size_t offset, T value) {
    std::memcpy(bytes + offset, &value, sizeof value);
}

struct RawHost {
    alignas(8) uint8_t record[kRecordSize];
    alignas(8) uint8_t procs[kProcsSize];
    uint8_t image[kRows * kColumns * kPlaneCount];
    std::vector<uint8_t> served;
    std::vector<std::string> problems;
    int requests = 0;
};
RawHost* gHost = nullptr;

struct Block {
    std::vector<uint8_t> bytes;
};
void* NewHandle(int32_t size) { return size < 0 ? nullptr : new Block{std::vector<uint8_t>(size_t(size), 0xCD)}; }
void DisposeHandle(void* handle) { delete static_cast<Block*>(handle); }
int32_t GetSize(void* handle) { return static_cast<int32_t>(static_cast<Block*>(handle)->bytes.size()); }
int16_t SetSize(void* handle, int32_t size) {
    static_cast<Block*>(handle)->bytes.resize(size_t(size));
    return 0;
}
void* Lock(void* handle, uint8_t) { return static_cast<Block*>(handle)->bytes.data(); }
void Unlock(void*) {}
void RecoverSpace(int32_t) {}
uint8_t Abort() { return 0; }
void Progress(int32_t, int32_t) {}

int16_t AdvanceState() {
    RawHost& h = *gHost;
    ++h.requests;
    const int32_t top = Get<int32_t>(h.record, kTheRect32), left = Get<int32_t>(h.record, kTheRect32 + 4);
    const int32_t bottom = Get<int32_t>(h.record, kTheRect32 + 8), right = Get<int32_t>(h.record, kTheRect32 + 12);
    const int16_t lo = Get<int16_t>(h.record, kLoPlane), hi = Get<int16_t>(h.record, kHiPlane);
    if (top < 0 || left < 0 || bottom > kRows || right > kColumns || top >= bottom || left >= right || lo < 0 ||
        lo > hi || hi >= kPlaneCount) {
        h.problems.push_back("a request outside the image: rows " + std::to_string(top) + ".." +
                             std::to_string(bottom) + ", columns " + std::to_string(left) + ".." +
                             std::to_string(right) + ", planes " + std::to_string(lo) + ".." + std::to_string(hi));
        return -1;
    }
    const int32_t planes = hi - lo + 1;
    h.served.clear();
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
            for (int32_t p = lo; p <= hi; ++p) h.served.push_back(h.image[(y * kColumns + x) * kPlaneCount + p]);
        }
    }
    Put<void*>(h.record, kData, h.served.data());
    Put<int32_t>(h.record, kRowBytes, (right - left) * planes);
    return 0;
}

void FillRecord(RawHost& h, const std::string& documentName) {
    std::memset(h.record, kPoison, sizeof h.record);
    std::memset(h.procs, kPoison, sizeof h.procs);
    Put<int16_t>(h.procs, 0, 1);
    Put<int16_t>(h.procs, 2, 8);
    Put(h.procs, kNewProc, &NewHandle);
    Put(h.procs, kDisposeProc, &DisposeHandle);
    Put(h.procs, kGetSizeProc, &GetSize);
    Put(h.procs, kSetSizeProc, &SetSize);
    Put(h.procs, kLockProc, &Lock);
    Put(h.procs, kUnlockProc, &Unlock);
    Put(h.procs, kRecoverSpaceProc, &RecoverSpace);
    Put(h.procs, kDisposeRegularProc, &DisposeHandle);

    Put<int32_t>(h.record, 0, 0);  // serial number
    Put(h.record, kAbortProc, &Abort);
    Put(h.record, kProgressProc, &Progress);
    Put<int32_t>(h.record, kMaxData, 8 * 1024 * 1024);
    Put<int16_t>(h.record, kImageMode, 3);  // RGB
    Put<int16_t>(h.record, kImageSize16, kRows);
    Put<int16_t>(h.record, kImageSize16 + 2, kColumns);
    Put<int16_t>(h.record, kDepth, 8);
    Put<int16_t>(h.record, kPlanes, kPlaneCount);
    h.record[kFilename] = static_cast<uint8_t>(documentName.size());
    std::memcpy(h.record + kFilename + 1, documentName.data(), documentName.size());
    Put<void*>(h.record, kHandleProcs, h.procs);
    Put(h.record, kAdvanceState, &AdvanceState);
    Put<int32_t>(h.record, kHostSupports32, 1);
    Put<int32_t>(h.record, kPluginUsing32, 0);
    Put<int32_t>(h.record, kImageSize32, kRows);
    Put<int32_t>(h.record, kImageSize32 + 4, kColumns);

    for (int i = 0; i < kRows * kColumns * kPlaneCount; ++i) {
        h.image[i] = static_cast<uint8_t>((i / kPlaneCount) * 10 + i % kPlaneCount);
    }
}

bool Writable(size_t offset) {
    for (const Range& range : kWritable) {
        if (offset >= range.offset && offset < range.offset + range.size) return true;
    }
    return false;
}

using Entry = void (*)(int16_t, void*, intptr_t*, int16_t*);

// Calls the module and notes every byte it changed outside what a module may write.
int16_t Call(RawHost& h, Entry entry, int16_t selector, intptr_t& data) {
    uint8_t before[kRecordSize];
    std::memcpy(before, h.record, sizeof before);
    int16_t result = 0x5A5A;
    entry(selector, h.record, &data, &result);
    for (size_t offset = 0; offset < kRecordSize; ++offset) {
        if (before[offset] != h.record[offset] && !Writable(offset)) {
            h.problems.push_back("selector " + std::to_string(selector) + " wrote byte " + std::to_string(offset));
            break;
        }
    }
    return result;
}

class RawRecordHost : public testing::TestWithParam<const char*> {};

TEST_P(RawRecordHost, ExportsThroughTheHostsOwnLayout) {
    const std::string module = std::string(KELVANE_MODULE_DIR) + GetParam() + ".8be";
    HMODULE library = LoadLibraryA(module.c_str());
    ASSERT_NE(library, nullptr) << module;
    const auto entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(library, "PluginMain")));
    ASSERT_NE(entry, nullptr);
    test::ExportSandbox sandbox;
    ASSERT_TRUE(sandbox.Activate());

    static RawHost host;
    gHost = &host;
    host.problems.clear();
    host.requests = 0;
    FillRecord(host, "raw host.tif");
    intptr_t data = 0;

    EXPECT_EQ(Call(host, entry, 4, data), 0);  // Prepare
    EXPECT_EQ(Get<int32_t>(host.record, kMaxData), 524288);
    EXPECT_EQ(Get<int32_t>(host.record, kPluginUsing32), 1);
    EXPECT_EQ(Call(host, entry, 1, data), 0);  // Start
    EXPECT_EQ(host.requests, kRows);
    EXPECT_EQ(Get<int32_t>(host.record, kTheRect32), 0);
    EXPECT_EQ(Get<int32_t>(host.record, kTheRect32 + 8), 0);
    EXPECT_EQ(Call(host, entry, 3, data), 0);  // Finish
    EXPECT_TRUE(host.problems.empty()) << host.problems.front();

    const std::vector<test::StandInRecord> launches = sandbox.WaitForLaunches(1);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].verdict, "ok");
    sandbox.WaitForStandInsToEnd();
    // Every 8-bit sample v becomes the 16-bit sample v * 257, the bytes v, v.
    const std::string header = "P6\n3\n2\n65535\n";
    std::vector<uint8_t> expected(header.begin(), header.end());
    for (const uint8_t v : {0, 1, 2, 10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41, 42, 50, 51, 52}) {
        expected.push_back(v);
        expected.push_back(v);
    }
    EXPECT_EQ(test::ReadFileBytes(sandbox.ExchangeFile("raw_host.ppm")), expected);

    Block* block = reinterpret_cast<Block*>(data);
    delete block;  // the host's, not the module's, to free
    FreeLibrary(library);
}

INSTANTIATE_TEST_SUITE_P(EachModule, RawRecordHost,
                         testing::Values("Kelvane4_PH6_x64", "Kelvane4_PH7_x64"));

}  // namespace
