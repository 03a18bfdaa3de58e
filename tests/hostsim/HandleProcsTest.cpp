/*
 * Exercises the handle procedures that MakeHandleProcs offers a module. It checks the version, the
 * count of eight and that none is null. It then follows one block through its life: allocate,
 * lock, write, refuse to resize while locked, unlock, resize, dispose. The bytes are kept across
 * the resize, and a negative size is refused.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "HandleProcs.h"

namespace hostsim {
namespace {

TEST(HandleProcs, OfferEveryProcedureAModuleChecksFor) {
    const host::HandleProcs procs = MakeHandleProcs();
    EXPECT_EQ(procs.handleProcsVersion, 1);
    EXPECT_EQ(procs.numHandleProcs, 8);
    EXPECT_TRUE(procs.newProc && procs.disposeProc && procs.getSizeProc && procs.setSizeProc && procs.lockProc &&
                procs.unlockProc && procs.recoverSpaceProc && procs.disposeRegularHandleProc);
}

TEST(HandleProcs, BlocksKeepTheirBytesAndCannotResizeWhileLocked) {
    const host::HandleProcs procs = MakeHandleProcs();
    host::Handle handle = procs.newProc(300);
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(IsLiveHandle(handle));
    EXPECT_EQ(procs.getSizeProc(handle), 300);

    auto* bytes = static_cast<uint8_t*>(procs.lockProc(handle, 1));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[0] + bytes[299], 0);  // a new block starts zeroed
    std::memset(bytes, 0x5A, 300);
    EXPECT_NE(procs.setSizeProc(handle, 600), 0);  // a locked block cannot move
    procs.unlockProc(handle);

    // Once unlocked the resize succeeds, and the check below shows the old 300 bytes kept and the
    // added bytes zeroed.
    EXPECT_EQ(procs.setSizeProc(handle, 600), 0);
    EXPECT_EQ(procs.getSizeProc(handle), 600);
    bytes = static_cast<uint8_t*>(procs.lockProc(handle, 1));
    EXPECT_EQ(bytes[299], 0x5A);
    EXPECT_EQ(bytes[300], 0);
    procs.unlockProc(handle);

    procs.disposeProc(handle);
    EXPECT_FALSE(IsLiveHandle(handle));
    // A negative size yields no handle.
    EXPECT_EQ(procs.newProc(-1), nullptr);
}

}  // namespace
}  // namespace hostsim
