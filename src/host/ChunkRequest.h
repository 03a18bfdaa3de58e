// One request for pixels as the export record carries it: the rectangle and the
// plane range that the plug-in asks for before it calls advance state, and that a
// host reads in that callback. The plug-in, the test hosts and the simulator share it.
#pragma once

#include <cstdint>

#include "host/HostInterface.h"

struct ChunkRequest {
    host::VRect rect;  // top and left inclusive, bottom and right exclusive
    int16_t loPlane;
    int16_t hiPlane;    // inclusive
};

// The request the record holds.
inline ChunkRequest RequestIn(const host::ExportRecord& record) {
    return ChunkRequest{record.theRect32, record.loPlane, record.hiPlane};
}

// Puts the request into the record's request fields.
inline void SetRequest(host::ExportRecord& record, const ChunkRequest& request) {
    record.theRect32 = request.rect;
    record.loPlane = request.loPlane;
    record.hiPlane = request.hiPlane;
}
