// Export records filled as a host fills them, for tests that need a record but no
// host behind it: the image's mode, depth and planes, and the document name.
#pragma once

#include <cstdint>
#include <string>

#include "host/HostInterface.h"

namespace test {

// All other fields zero.
host::ExportRecord RecordFor(int16_t mode, int16_t depth, int16_t planes, const std::string& documentName = "");

// The document name as the host stores it: a length byte, then up to 255 characters;
// the rest of the field zero.
void SetDocumentName(host::ExportRecord& record, const std::string& name);

}  // namespace test
