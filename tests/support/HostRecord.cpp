#include "support/HostRecord.h"

namespace test {

host::ExportRecord RecordFor(int16_t mode, int16_t depth, int16_t planes, const std::string& documentName,
                             int32_t rows, int32_t columns) {
    host::ExportRecord record;
    hostrecords::FillAsHost(record, nullptr);
    SetImageShape(record, ImageShape{mode, depth, planes, rows, columns});
    SetDocumentName(record, documentName);
    return record;
}

}  // namespace test
