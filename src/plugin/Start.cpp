#include "plugin/Start.h"

#include <cstring>
#include <string>

#include "common/EError.h"
#include "exchange/ExchangeFolder.h"
#include "exchange/FileAccess.h"
#include "exchange/Launch.h"
#include "exchange/OutputName.h"
#include "exchange/SystemText.h"
#include "plugin/Transfer.h"

namespace {
// Longest output path: the state's buffer less its terminator.
constexpr size_t kMaxOutputPathLength = kOutputPathSize - 1;
}  // namespace

ResultCode PrepareOutputPath(ExportState* state) {
    Require(state != nullptr && state->hostRecord != nullptr);
    std::memset(state->outputPath, 0, sizeof state->outputPath);

    std::string folder;
    std::string name;
    std::string path;
    // A path too long for the buffer gets a shorter stem rather than a blind cut,
    // which would lose the extension or name another file.
    const LeadBytes lead = SystemLeadBytes();
    if (!PrepareExchangeFolder(folder, true) || !MakeOutputFileName(state->hostRecord, lead, name) ||
        !FitOutputPath(folder, name, kMaxOutputPathLength, lead, path)) {
        return rc::kParamErr;
    }
    std::memcpy(state->outputPath, path.c_str(), path.size() + 1);
    return rc::kNoErr;
}

ResultCode OpenOutput(ExportState* state) {
    Require(state != nullptr);
    state->outputFile = -1;
    return OpenDescriptor(state->outputFile, state->outputPath, true, true) ? rc::kNoErr : rc::kOpenErr;
}

ResultCode CloseOutput(ExportState* state) {
    Require(state != nullptr);
    return CloseDescriptor(state->outputFile) ? rc::kNoErr : rc::kParamErr;
}

void DoStart(ExportState* state) {
    Require(state != nullptr && state->hostRecord != nullptr);
    if (RecordResult(state, PrepareOutputPath(state)) && RecordResult(state, OpenOutput(state))) {
        const bool transferred = RecordResult(state, TransferImage(state));
        // The file is closed whatever the transfer did; only a complete one is handed over.
        if (RecordResult(state, CloseOutput(state)) && transferred) {
            RecordResult(state, LaunchCompanion(state->outputPath));
        }
    }
    RecordResult(state, ResetRequest(state));
}
