/*
 * Builds a host-style record without a host: poison fill with no platform data, a one-pixel image
 * of the given kind, and the document name.
 */
#include "support/HostRecord.h"

namespace test {

host::ExportRecord RecordFor(int16_t mode, int16_t depth, int16_t planes, const std::string& documentName) {
    host::ExportRecord record;
    hostrecords::FillAsHost(record, nullptr);
    SetImageShape(record, ImageShape{mode, depth, planes, 1, 1});
    SetDocumentName(record, documentName);
    return record;
}

}  // namespace test
