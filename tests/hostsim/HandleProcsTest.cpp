#include <cstring>

#include <gtest/gtest.h>

#include "HandleProcs.h"

namespace hostsim {
namespace {

TEST(HandleProcs, OfferEveryProcedureAModuleChecksFor) {
    const host::HandleProcs procs = MakeHandleProcs();
    EXPECT_EQ(procs.version, 1);
    EXPECT_EQ(procs.count, 8);
    EXPECT_TRUE(procs.newHandle && procs.disposeHandle && procs.getSize && procs.setSize && procs.lock &&
                procs.unlock && procs.recoverSpace && procs.disposeRegular);
}

TEST(HandleProcs, BlocksKeepTheirBytesAndCannotResizeWhileLocked) {
    const host::HandleProcs procs = MakeHandleProcs();
    host::Handle handle = procs.newHandle(300);
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(IsLiveHandle(handle));
    EXPECT_EQ(procs.getSize(handle), 300);

    auto* bytes = static_cast<uint8_t*>(procs.lock(handle, 1));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[0] + bytes[299], 0);  // a new block starts zeroed
    std::memset(bytes, 0x5A, 300);
    EXPECT_NE(procs.setSize(handle, 600), 0);  // a locked block cannot move
    procs.unlock(handle);

    EXPECT_EQ(procs.setSize(handle, 600), 0);
    EXPECT_EQ(procs.getSize(handle), 600);
    bytes = static_cast<uint8_t*>(procs.lock(handle, 1));
    EXPECT_EQ(bytes[299], 0x5A);
    EXPECT_EQ(bytes[300], 0);
    procs.unlock(handle);

    procs.disposeHandle(handle);
    EXPECT_FALSE(IsLiveHandle(handle));
    EXPECT_EQ(procs.newHandle(-1), nullptr);
}

}  // namespace
}  // namespace hostsim
