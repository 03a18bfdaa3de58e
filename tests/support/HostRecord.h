// Export records filled as a host fills them, for tests that need a record but no
// host behind it: the image's mode, depth, planes and size, and the document name.
#pragma once

#include <cstdint>
#include <string>

#include "host/HostInterface.h"

namespace test {

// An image's kind and size as the host reports them, one row of a test's table.
struct ImageShape {
    int16_t mode;
    int16_t depth;
    int16_t planes;
    int32_t rows;
    int32_t columns;
};

// Sets those five fields of the record, and no other.
void SetImageShape(host::ExportRecord& record, const ImageShape& shape);

// All other fields zero.
host::ExportRecord RecordFor(int16_t mode, int16_t depth, int16_t planes, const std::string& documentName = "");

// The document name as the host stores it: a length byte, then up to 255 characters;
// the rest of the field zero.
void SetDocumentName(host::ExportRecord& record, const std::string& name);

}  // namespace test
