#include "support/HostRecord.h"

#include <cstring>

namespace test {

host::ExportRecord RecordFor(int16_t mode, int16_t depth, int16_t planes, const std::string& documentName) {
    host::ExportRecord record{};
    record.imageMode = mode;
    record.depth = depth;
    record.planes = planes;
    SetDocumentName(record, documentName);
    return record;
}

void SetImageShape(host::ExportRecord& record, const ImageShape& shape) {
    record.imageMode = shape.mode;
    record.depth = shape.depth;
    record.planes = shape.planes;
    record.imageRows = shape.rows;
    record.imageColumns = shape.columns;
}

void SetDocumentName(host::ExportRecord& record, const std::string& name) {
    std::memset(record.filename, 0, sizeof record.filename);
    const size_t length = name.size() < 255 ? name.size() : 255;
    record.filename[0] = static_cast<uint8_t>(length);
    std::memcpy(record.filename + 1, name.data(), length);
}

}  // namespace test
