// Export records filled as a host fills them, for tests that need a record but no
// host behind it: poison where the host leaves the record alone, the image's mode,
// depth, planes and size, and the document name.
#pragma once

#include <cstdint>
#include <string>

#include "HostRecords.h"
#include "host/HostInterface.h"

namespace test {

using hostrecords::ImageShape;
using hostrecords::SetDocumentName;
using hostrecords::SetImageShape;

// A record as a host hands it over for a one-pixel image of this kind; no host
// stands behind it, so its callbacks and handle procedures are poison too.
host::ExportRecord RecordFor(int16_t mode, int16_t depth, int16_t planes, const std::string& documentName = "");

}  // namespace test
