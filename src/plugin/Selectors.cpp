/*
 * Handles Prepare, Continue and Finish, each of which takes the host record from the state block.
 * Prepare checks the coordinate flag and the image kind before it writes anything back to the
 * record.
 */
#include "plugin/Selectors.h"

#include "common/EError.h"
#include "encode/ImageKind.h"

namespace {
host::ExportRecord* CheckedRecord(ExportState* state) {
    Require(state != nullptr && state->hostRecord != nullptr);
    return state->hostRecord;
}
}  // namespace

ResultCode CheckHostCoordinates(const host::ExportRecord* record) {
    Require(record != nullptr);
    // Only exactly 1 passes; any other value fails with kParamErr before the image kind is looked
    // at.
    if (record->HostSupports32BitCoordinates != 1) return rc::kParamErr;
    return CheckImageKind(record);
}

ResultCode CheckImageKind(const host::ExportRecord* record) {
    return GetImageKind(record) == kImageUnsupported ? rc::kBadMode : rc::kNoErr;
}

void DoPrepare(ExportState* state) {
    host::ExportRecord* record = CheckedRecord(state);
    if (!RecordResult(state, CheckHostCoordinates(record))) return;
    // This only lowers the host's figure: 100000 stays as it is, while 1000000 becomes 524288.
    if (record->maxData > kMaxDataCap) record->maxData = kMaxDataCap;
    record->PluginUsing32BitCoordinates = 1;
}

void DoContinue(ExportState* state) {
    CheckedRecord(state);
    // Start leaves nothing to continue; empty the request again and refuse.
    RecordResult(state, ResetRequest(state));
    // kParamErr becomes the stored result unless an earlier failure was already recorded.
    RecordResult(state, rc::kParamErr);
}

void DoFinish(ExportState* state) { CheckedRecord(state); }
