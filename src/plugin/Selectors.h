// The small selectors: Prepare checks the host and the image, Continue and Finish
// have nothing to do after a Start that did the whole export.
#pragma once

#include "common/ResultCode.h"
#include "host/HostInterface.h"
#include "plugin/ExportState.h"

// Largest block of image data the plug-in asks for at once.
constexpr int32_t kMaxDataCap = 524288;

ResultCode CheckHostCoordinates(const host::ExportRecord* record);
ResultCode CheckImageKind(const host::ExportRecord* record);

void DoPrepare(ExportState* state);
void DoContinue(ExportState* state);
void DoFinish(ExportState* state);
