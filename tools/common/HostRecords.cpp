/*
 * Fills records as a host would. FillAsHost poisons the whole export record and sets the fields
 * shared by every image. SetImageShape and SetDocumentName then fill the fields for each image.
 * AboutRecordFor applies the same poisoning to the About record.
 */
#include "HostRecords.h"

#include <algorithm>
#include <cstring>

namespace hostrecords {
namespace {

// 72 in 16.16 fixed point.
constexpr host::Fixed k72Dpi = 72 << 16;
constexpr uint32_t kHostSignature = uint32_t{'8'} << 24 | uint32_t{'B'} << 16 | uint32_t{'I'} << 8 | uint32_t{'M'};

// Negative sizes become 0 and sizes above 32767 become 32767; e.g. 40000 rows report 32767 in the
// 16-bit field, while imageSize32 keeps 40000.
int16_t Clamped16(int32_t value) { return static_cast<int16_t>(std::clamp<int32_t>(value, 0, INT16_MAX)); }

}  // namespace

void FillAsHost(host::ExportRecord& record, host::PlatformData* platform) {
    // Poison goes in first, so only the fields set below hold real values.
    std::memset(&record, kPoison, sizeof record);
    record.serialNumber = 0;
    record.imageHRes = k72Dpi;
    record.imageVRes = k72Dpi;
    for (int i = 0; i < 256; ++i) {
        record.redLUT[i] = record.greenLUT[i] = record.blueLUT[i] = static_cast<uint8_t>(i);
    }
    record.hostSig = kHostSignature;
    record.platformData = platform;
    record.HostSupports32BitCoordinates = 1;
    record.PluginUsing32BitCoordinates = 0;
}

void SetImageShape(host::ExportRecord& record, const ImageShape& shape) {
    record.imageMode = shape.mode;
    record.depth = shape.depth;
    record.planes = shape.planes;
    record.imageSize32 = host::VPoint{shape.rows, shape.columns};
    record.imageSize = host::Point{Clamped16(shape.rows), Clamped16(shape.columns)};
}

void SetDocumentName(host::ExportRecord& record, const std::string& name) {
    std::memset(record.filename, 0, sizeof record.filename);
    // Names longer than 255 bytes keep their first 255, the most one length byte can count.
    const size_t length = std::min<size_t>(name.size(), 255);
    record.filename[0] = static_cast<uint8_t>(length);
    std::memcpy(record.filename + 1, name.data(), length);
}

host::AboutRecord AboutRecordFor(host::PlatformData* platform) {
    host::AboutRecord record;
    std::memset(&record, kPoison, sizeof record);
    record.platformData = platform;
    return record;
}

}  // namespace hostrecords
