/*
 * Initialises, locks and updates the ExportState held in the host's data slot. AcquireState passes
 * InitState to AllocateOrLockState, so initialisation runs only for a new block and only after its
 * head fields are set.
 */
#include "plugin/ExportState.h"

#include <cstring>

#include "common/EError.h"
#include "host/StateBlock.h"

void InitState(ExportState* state) {
    Require(state != nullptr);
    *state->resultField = rc::kNoErr;
    state->outputFile = -1;
    state->converter = nullptr;
    std::memset(state->outputPath, 0, sizeof state->outputPath);
}

ResultCode AcquireState(ExportState** state, host::ExportRecord* record, intptr_t* data, int16_t* result) {
    Require(state != nullptr && record != nullptr);
    *state = static_cast<ExportState*>(AllocateOrLockState(
        result, record, record->handleProcs, sizeof(ExportState), data,
        [](void* block) { InitState(static_cast<ExportState*>(block)); }));
    // A null block covers both a failed allocation and a failed lock, and both are reported as
    // kMemFullErr.
    return *state != nullptr ? rc::kNoErr : rc::kMemFullErr;
}

bool RecordResult(ExportState* state, ResultCode code) {
    Require(state != nullptr && state->resultField != nullptr);
    // For example, kParamErr followed by kOpenErr leaves kParamErr stored, while the return value
    // still reports each code's own outcome.
    if (code != rc::kNoErr && *state->resultField == rc::kNoErr) *state->resultField = code;
    return code == rc::kNoErr;
}

ResultCode ResetRequest(ExportState* state) {
    if (state == nullptr || state->hostRecord == nullptr) return rc::kParamErr;
    // Emptying the rectangle tells the host that no more data is requested.
    state->hostRecord->theRect32 = host::VRect{0, 0, 0, 0};
    return rc::kNoErr;
}
