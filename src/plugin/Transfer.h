// The pixel transfer: streams the whole image from the host into the open output
// file, one row at a time and within a row in chunks the converter can hold.
#pragma once

#include <cstdint>

#include "common/ResultCode.h"
#include "host/ChunkRequest.h"
#include "host/HostInterface.h"
#include "plugin/ExportState.h"

// Needs an open output file and a host record that passed Prepare.
ResultCode TransferImage(ExportState* state);

// Asks the host for the chunk; on 0, data and bytes describe what it returned.
ResultCode RequestChunk(ExportState* state, const ChunkRequest& request, const void** data, uint32_t* bytes);

// Runs the chunk through the converter; data and bytes then describe the file bytes.
ResultCode ConvertChunk(ExportState* state, const void** data, uint32_t* bytes, uint32_t pixels);

// kUserCanceled when the host's abort callback says stop.
ResultCode CheckAbort(const host::ExportRecord* record);
