/*
 * Runs the plug-in's transfer against a FakeHost. The constructor points the state at the host's
 * result field and record, with no file open (-1) and no converter. Run calls Prepare through
 * PluginMain and only then Transfer, which opens the output file, transfers the image and closes
 * the file again.
 */
#include "support/TransferHarness.h"

#include <gtest/gtest.h>

#include "common/EError.h"
#include "exchange/FileAccess.h"
#include "plugin/Transfer.h"

namespace test {

TransferHarness::TransferHarness(FakeHost& host) : host_(host) {
    state.resultField = &host_.result;
    state.hostRecord = &host_.record;
    state.outputFile = -1;
    state.converter = nullptr;
}

int16_t TransferHarness::Prepare() { return host_.Call(host::kSelectorPrepare); }

ResultCode TransferHarness::Transfer(const std::string& path) {
    if (!OpenDescriptor(state.outputFile, path.c_str(), true, true)) {
        ADD_FAILURE() << "cannot create " << path;
        // The open failure is also recorded as a test failure, and no transfer runs.
        return rc::kOpenErr;
    }
    ResultCode code = rc::kNoErr;
    try {
        code = TransferImage(&state);
    } catch (...) {
        // The file is closed before the exception passes on, so no descriptor is left open.
        CloseDescriptor(state.outputFile);
        throw;
    }
    EXPECT_TRUE(CloseDescriptor(state.outputFile));
    return code;
}

ResultCode TransferHarness::Run(const std::string& path) {
    const int16_t prepared = Prepare();
    if (prepared != 0) {
        ADD_FAILURE() << "Prepare answered " << prepared;
        // Prepare's nonzero result becomes the returned code, and Transfer never runs.
        return prepared;
    }
    return Transfer(path);
}

}  // namespace test
