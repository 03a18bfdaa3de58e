// Does around the pixel transfer what the Start selector does: Prepare through
// PluginMain, a state record for the call, and the output file created before the
// transfer and closed after it, whatever the transfer did.
#pragma once

#include <string>

#include "common/ResultCode.h"
#include "plugin/ExportState.h"
#include "support/FakeHost.h"

namespace test {

class TransferHarness {
public:
    explicit TransferHarness(FakeHost& host);

    // Prepare through PluginMain; its result.
    int16_t Prepare();
    // Creates the file at path, transfers the image into it and closes it; the
    // transfer's code. A guard raised by the transfer passes on after the close.
    ResultCode Transfer(const std::string& path);
    // Prepare, which must succeed, then Transfer.
    ResultCode Run(const std::string& path);

    // The record the transfer works on; its file is -1 outside Transfer.
    ExportState state{};

private:
    FakeHost& host_;
};

}  // namespace test
