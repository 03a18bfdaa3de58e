// The Start selector: the whole export happens in this one call. The stages run in
// a fixed order, each only when those it depends on succeeded: output path, open,
// transfer, close, launch; the host's request is emptied last, on every path.
#pragma once

#include "common/ResultCode.h"
#include "plugin/ExportState.h"

void DoStart(ExportState* state);

// Fills outputPath with the output file's path in the exchange folder; kParamErr
// when there is no usable folder or name, outputPath then all zero.
ResultCode PrepareOutputPath(ExportState* state);

// Creates or empties the file at outputPath for writing; kOpenErr on failure.
ResultCode OpenOutput(ExportState* state);

// Closes outputFile, which is -1 afterwards either way; kParamErr when the close failed.
ResultCode CloseOutput(ExportState* state);
