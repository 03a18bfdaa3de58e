// Records as a host hands them to a module, for every host of ours: the test
// fixtures, the host simulator and the benchmark's programs. A real host leaves most
// of the export record to the module's ignorance, so every byte that no host fills
// for every image holds a poison pattern: a module that reads at a wrong offset meets
// a pointer that faults or a count that is refused, never a friendly zero.
#pragma once

#include <cstdint>
#include <string>

#include "host/HostInterface.h"

namespace hostrecords {

constexpr uint8_t kPoison = 0xA5;

// An image's kind and size as the host reports them.
struct ImageShape {
    int16_t mode;
    int16_t depth;
    int16_t planes;
    int32_t rows;
    int32_t columns;
};

// Poison in every byte, then what the host fills for every image: serial number 0,
// 72 dpi, identity colour tables, the host's signature, the platform data, 32-bit
// coordinates offered and not yet used. Callbacks, handle procedures, maximum data
// size, image and document name are the caller's to set.
void FillAsHost(host::ExportRecord& record, host::PlatformData* platform);

// The image's mode, depth, planes and size, in 32 bits and in the host's 16-bit
// fields (clamped to them).
void SetImageShape(host::ExportRecord& record, const ImageShape& shape);

// The document name as the host stores it: a length byte, then up to 255
// characters; the rest of the field zero.
void SetDocumentName(host::ExportRecord& record, const std::string& name);

// An About record: the platform data, and poison in every other byte.
host::AboutRecord AboutRecordFor(host::PlatformData* platform);

}  // namespace hostrecords
