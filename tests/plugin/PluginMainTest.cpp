// The entry point as the host sees it: selectors, the state block in the data
// slot, the result rules and the single catch site.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <functional>
#include <stdexcept>

#include <windows.h>

#include "common/EError.h"
#include "plugin/ExportState.h"
#include "plugin/PluginMain.h"
#include "support/FakeHost.h"
#include "support/NothingHeld.h"

namespace {

using test::FakeHost;
using test::HandleMode;

// Sentinel stored in the result before a call; finding it unchanged afterwards shows that the
// entry point never wrote the result.
constexpr int16_t kUntouched = 0x5A5A;

// Compares the two records byte by byte, so a change to any field counts as a difference.
bool RecordsEqual(const host::ExportRecord& a, const host::ExportRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Each of the three pointers is null in turn. The first two calls share one result sentinel and
// one data slot, so a single check after them covers both. The third call has no result to check,
// so it is judged by the slot, the host's allocation count and the coordinate flag.
TEST(PluginMain, NullArgumentsReturnWithoutWritingAnything) {
    FakeHost host;
    int16_t result = kUntouched;
    intptr_t data = 0;
    PluginMain(host::kSelectorPrepare, nullptr, &data, &result);
    PluginMain(host::kSelectorPrepare, &host.record, nullptr, &result);
    EXPECT_EQ(result, kUntouched);
    EXPECT_EQ(data, 0);
    PluginMain(host::kSelectorPrepare, &host.record, &data, nullptr);
    EXPECT_EQ(data, 0);
    EXPECT_EQ(host.newCalls, 0);
    EXPECT_EQ(host.record.PluginUsing32BitCoordinates, 0);
}

// One row of the Prepare table holds the host's coordinate flag, the image mode, the plane count
// and the offered buffer size, followed by the result, buffer size and plugin coordinate flag
// expected afterwards.
struct PrepareCase {
    const char* name;
    int32_t hostCoordinates;
    int16_t mode;
    int16_t planes;
    int32_t maxData;
    int16_t expectedResult;
    int32_t expectedMaxData;
    int32_t expectedPluginCoordinates;
};

class PrepareTable : public testing::TestWithParam<PrepareCase> {};

// The image is 4x4 at depth 8. A lockedHandles count of 0 afterwards shows the state block was
// unlocked whether Prepare succeeded or failed.
TEST_P(PrepareTable, ChecksHostAndImageAndCapsTheBuffer) {
    const PrepareCase& c = GetParam();
    FakeHost host;
    host.SetImage(c.mode, 8, c.planes, 4, 4);
    host.record.HostSupports32BitCoordinates = c.hostCoordinates;
    host.record.maxData = c.maxData;
    EXPECT_EQ(host.Call(host::kSelectorPrepare), c.expectedResult);
    EXPECT_EQ(host.record.maxData, c.expectedMaxData);
    EXPECT_EQ(host.record.PluginUsing32BitCoordinates, c.expectedPluginCoordinates);
    EXPECT_EQ(host.lockedHandles, 0);
}

// Prepare caps maxData at 524288 only when it is larger: 8*1024*1024 and 524289 both become
// 524288, while 1000 and -5 stay as they are. Only a host flag of exactly 1 is accepted.
// Coordinates are checked first, since mode 2 with flag 0 still gives -50. Mode 3 with 3 planes
// and mode 1 with 1 plane pass. In these rows a failure leaves maxData and the plugin flag
// untouched.
INSTANTIATE_TEST_SUITE_P(
    Prepare, PrepareTable,
    testing::Values(PrepareCase{"CapsALargeBuffer", 1, 3, 3, 8 * 1024 * 1024, 0, 524288, 1},
                    PrepareCase{"KeepsTheCapItself", 1, 3, 3, 524288, 0, 524288, 1},
                    PrepareCase{"KeepsASmallerBuffer", 1, 1, 1, 1000, 0, 1000, 1},
                    PrepareCase{"KeepsANegativeBuffer", 1, 3, 3, -5, 0, -5, 1},
                    PrepareCase{"JustAboveTheCap", 1, 3, 3, 524289, 0, 524288, 1},
                    PrepareCase{"HostWithout32BitCoordinates", 0, 3, 3, 8 * 1024 * 1024, -50, 8 * 1024 * 1024, 0},
                    PrepareCase{"HostFlagNotExactlyOne", 2, 3, 3, 8 * 1024 * 1024, -50, 8 * 1024 * 1024, 0},
                    PrepareCase{"CoordinatesCheckedBeforeImage", 0, 2, 1, 8 * 1024 * 1024, -50, 8 * 1024 * 1024, 0},
                    PrepareCase{"UnsupportedMode", 1, 2, 1, 8 * 1024 * 1024, -30201, 8 * 1024 * 1024, 0},
                    PrepareCase{"RgbWithTwoPlanes", 1, 3, 2, 8 * 1024 * 1024, -30201, 8 * 1024 * 1024, 0}),
    [](const testing::TestParamInfo<PrepareCase>& info) { return std::string(info.param.name); });

// Continue is always refused with -50. The rectangle the host filled in is zeroed, and each of its
// four edges is checked for 0.
TEST(PluginMain, ContinueRefusesAndEmptiesTheRequest) {
    FakeHost host;
    host.record.theRect32 = host::VRect{1, 2, 3, 4};
    EXPECT_EQ(host.Call(host::kSelectorContinue), -50);
    EXPECT_EQ(host.record.theRect32.top, 0);
    EXPECT_EQ(host.record.theRect32.left, 0);
    EXPECT_EQ(host.record.theRect32.bottom, 0);
    EXPECT_EQ(host.record.theRect32.right, 0);
}

// Selectors 5, -1 and 100 have no handler. Each runs on a fresh host so the lock counts start at
// zero, and the record must come back unchanged.
TEST(PluginMain, FinishAndUnknownSelectorsAnswerZeroAndChangeNothing) {
    for (int16_t selector : {int16_t{host::kSelectorFinish}, int16_t{5}, int16_t{-1}, int16_t{100}}) {
        FakeHost host;
        host.record.theRect32 = host::VRect{1, 2, 3, 4};
        const host::ExportRecord before = host.record;
        host.result = kUntouched;
        EXPECT_EQ(host.Call(selector), 0) << selector;
        EXPECT_TRUE(RecordsEqual(before, host.record)) << selector;
        // The state is still acquired and unlocked again.
        EXPECT_EQ(host.lockCalls, 1) << selector;
        EXPECT_EQ(host.unlockCalls, 1) << selector;
        EXPECT_EQ(host.lockedHandles, 0) << selector;
    }
}

// The first call allocates the block through the host's new procedure and initialises it with no
// output file (-1), no converter and an all-zero path.
TEST(PluginMain, CreatesTheStateOnceAndReusesItWithoutReinitialising) {
    FakeHost host;
    host.Call(host::kSelectorFinish);
    ASSERT_NE(host.data, 0);
    EXPECT_EQ(host.newCalls, 1);
    const auto created = host.StateBlock<ExportState>();
    EXPECT_EQ(created.outputFile, -1);
    EXPECT_EQ(created.converter, nullptr);
    for (char c : created.outputPath) ASSERT_EQ(c, 0);

    // Mark the block between calls; a second call must find it as it was left.
    const intptr_t slot = host.data;
    // Writes straight into the stored block; if the second call initialised the state again, the
    // marker would be gone.
    auto* block = const_cast<uint8_t*>(test::StateBlockBytes(host));
    std::memcpy(block + offsetof(ExportState, outputPath), "marker", 7);
    host.Call(host::kSelectorFinish);
    // The same slot and a newCalls count still at 1 show no second allocation. A disposeCalls
    // count of 0 and one live handle show the block outlives each call.
    EXPECT_EQ(host.data, slot);
    EXPECT_EQ(host.newCalls, 1);
    EXPECT_EQ(host.lockCalls, 2);
    EXPECT_STREQ(host.StateBlock<ExportState>().outputPath, "marker");
    EXPECT_EQ(host.disposeCalls, 0);
    EXPECT_EQ(host.liveHandles, 1);
}

// The state points at the result field and record of the call that locked it, so results recorded
// later land in the current call's host fields.
TEST(PluginMain, TheStateRecordsThisCallsResultAndRecord) {
    FakeHost host;
    host.Call(host::kSelectorFinish);
    const auto state = host.StateBlock<ExportState>();
    EXPECT_EQ(state.resultField, &host.result);
    EXPECT_EQ(state.hostRecord, &host.record);
}

// Each mode makes the host's handle procedures unusable in a different way. The entry point then
// takes the block from global memory itself, so the new, lock and unlock counts all stay 0. The
// slot is still filled, and the next call reuses it and finds the state initialised.
TEST(PluginMain, FallsBackToGlobalMemoryWithoutUsableHandleProcedures) {
    for (HandleMode mode : {HandleMode::Missing, HandleMode::WrongVersion, HandleMode::TooFewEntries,
                            HandleMode::LockMissing, HandleMode::UnlockMissing}) {
        FakeHost host;
        host.SetHandleMode(mode);
        EXPECT_EQ(host.Call(host::kSelectorPrepare), 0);
        EXPECT_EQ(host.newCalls, 0);
        ASSERT_NE(host.data, 0);
        const intptr_t slot = host.data;
        EXPECT_EQ(host.Call(host::kSelectorFinish), 0);
        EXPECT_EQ(host.data, slot);
        EXPECT_EQ(host.StateBlock<ExportState>().outputFile, -1);
        // Global memory is unlocked after each call.
        EXPECT_EQ(GlobalFlags(reinterpret_cast<HGLOBAL>(host.data)) & GMEM_LOCKCOUNT, 0u);
        EXPECT_EQ(host.lockCalls + host.unlockCalls, 0) << "the host's procedures were used";
    }
}

// Whether allocation or the first lock fails, the slot stays 0 and the result is -108. The
// rectangle's bottom edge keeping 3 shows the handler never ran.
TEST(PluginMain, NoStateBlockGivesMemFullAndRunsNoHandler) {
    for (HandleMode mode : {HandleMode::NewFails, HandleMode::LockFails}) {
        FakeHost host;
        host.SetHandleMode(mode);
        host.record.theRect32 = host::VRect{1, 2, 3, 4};
        EXPECT_EQ(host.Call(host::kSelectorContinue), -108);
        EXPECT_EQ(host.data, 0);
        EXPECT_EQ(host.record.theRect32.bottom, 3);  // Continue did not run
        EXPECT_EQ(host.liveHandles, 0);              // a block that cannot be locked is disposed of
    }
}

// A first good call creates the block, then locks are made to fail. Prepare returns -108 before
// touching maxData, and the block stays in the slot.
TEST(PluginMain, AnExistingBlockThatCannotBeLockedGivesMemFull) {
    FakeHost host;
    ASSERT_EQ(host.Call(host::kSelectorFinish), 0);
    host.handleMode = HandleMode::LockFails;
    host.record.maxData = 8 * 1024 * 1024;
    EXPECT_EQ(host.Call(host::kSelectorPrepare), -108);
    EXPECT_EQ(host.record.maxData, 8 * 1024 * 1024);
    EXPECT_NE(host.data, 0);  // the slot keeps its block
    host.handleMode = HandleMode::Usable;
}

// With the handle procedures missing, the slot's value is treated as global memory. A value that
// cannot be locked gives -108 and stays in the slot.
TEST(PluginMain, AGlobalBlockThatCannotBeLockedGivesMemFull) {
    FakeHost host;
    host.SetHandleMode(HandleMode::Missing);
    const intptr_t bogus = 0x7FFF0002;  // not a global memory handle
    host.data = bogus;
    EXPECT_EQ(host.Call(host::kSelectorPrepare), -108);
    EXPECT_EQ(host.data, bogus);
    host.data = 0;
}

TEST(PluginMain, AFailureRecordedFirstIsTheOneTheHostSees) {
    FakeHost host;
    host.record.theRect32 = host::VRect{1, 2, 3, 4};
    // Continue records the reset (0) and then -50; a later 0 cannot clear it.
    EXPECT_EQ(host.Call(host::kSelectorContinue), -50);
    // Every call starts at 0 again.
    EXPECT_EQ(host.Call(host::kSelectorFinish), 0);
}

// RecordResult returns whether the code it is given is 0, but it writes that code only while the
// stored result is still 0. So -20 sticks, the later -128 is dropped, and the final 0 returns true
// while leaving -20.
TEST(RecordResult, KeepsTheFirstFailure) {
    int16_t result = 0;
    ExportState state{};
    state.resultField = &result;
    EXPECT_TRUE(RecordResult(&state, 0));
    EXPECT_FALSE(RecordResult(&state, -20));
    EXPECT_FALSE(RecordResult(&state, -128));
    EXPECT_TRUE(RecordResult(&state, 0));
    EXPECT_EQ(result, -20);
}

// A null state and a state without a host record are both refused with -50.
TEST(ResetRequest, NeedsAStateAndARecord) {
    EXPECT_EQ(ResetRequest(nullptr), -50);
    ExportState state{};
    EXPECT_EQ(ResetRequest(&state), -50);
}

// One exception to raise during the call, paired with the result the host must then see.
struct ThrowCase {
    const char* name;
    std::function<void()> raise;
    int16_t expected;
};

class CatchSite : public testing::TestWithParam<ThrowCase> {};

// A failure recorded earlier in the call, then an exception: the exception's code
// wins, the request is emptied and the block is unlocked; nothing escapes.
TEST_P(CatchSite, ReplacesAnEarlierCodeAndCleansUp) {
    FakeHost host;
    host.SetImage(2, 8, 1, 4, 4);  // Prepare records -30201
    host.record.theRect32 = host::VRect{1, 2, 3, 4};
    // The exception is raised from the host's unlock procedure, after Prepare has already recorded
    // its own failure, so the catch site must still leave nothing held.
    host.onUnlock = GetParam().raise;
    EXPECT_EQ(host.Call(host::kSelectorPrepare), GetParam().expected);
    EXPECT_TRUE(test::NothingHeld(host));
    // The next call works as usual.
    EXPECT_EQ(host.Call(host::kSelectorFinish), 0);
}

// Only std::bad_alloc maps to -108. An EError, any other std::exception and a thrown int all give
// -1715. Each of them replaces the -30201 that Prepare had already recorded.
INSTANTIATE_TEST_SUITE_P(
    Exceptions, CatchSite,
    testing::Values(ThrowCase{"Guard", [] { throw EError(); }, -1715},
                    ThrowCase{"OutOfMemory", [] { throw std::bad_alloc(); }, -108},
                    ThrowCase{"Anything", [] { throw std::runtime_error("x"); }, -1715},
                    ThrowCase{"NotAnException", [] { throw 7; }, -1715}),
    [](const testing::TestParamInfo<ThrowCase>& info) { return std::string(info.param.name); });

}  // namespace
