// The record the plug-in keeps in the host's data slot between selector calls,
// and the result recorder that gives the host the first failure of a call.
#pragma once

#include <cstdint>

#include "common/ResultCode.h"
#include "host/HostInterface.h"

class IConvertBuffer;

constexpr int kOutputPathSize = 260;

struct ExportState {
    // The host-utility allocate-and-lock fills these two; they stay first, in this order.
    int16_t* resultField;
    host::ExportRecord* hostRecord;

    int32_t outputFile;          // -1 when no file is open
    IConvertBuffer* converter;   // owned; null between calls
    char outputPath[kOutputPathSize];
};

// Locks the state block of the data slot, creating and initialising it on the first
// call. 0, or kMemFullErr when no locked block could be had.
ResultCode AcquireState(ExportState** state, host::ExportRecord* record, intptr_t* data, int16_t* result);

void InitState(ExportState* state);

// True when code is 0. A non-zero code is stored only while the result is still 0.
bool RecordResult(ExportState* state, ResultCode code);

// Empties the host's requested rectangle: the host then asks for no more data.
// kParamErr without a state or host record.
ResultCode ResetRequest(ExportState* state);
