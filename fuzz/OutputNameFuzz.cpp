// Arbitrary document names, of any length byte and content, under an arbitrary
// lead-byte rule, through the naming and the fitting of the output path: the name's
// stem holds only allowed characters, the path stays in the folder, keeps its
// extension and never names a device.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include <strings.h>

#include "exchange/OutputName.h"
#include "HostRecords.h"
#include "host/HostInterface.h"

namespace {

// Windows opens these devices whatever extension follows; written out, apart from
// the plug-in's own test.
bool NamesADevice(const std::string& stem) {
    static const char* const kDevices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM0", "COM1", "COM2", "COM3",
                                           "COM4", "COM5", "COM6", "COM7", "COM8", "COM9", "LPT0", "LPT1",
                                           "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    for (const char* device : kDevices) {
        if (strcasecmp(stem.c_str(), device) == 0) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    // The first two bytes are the lead-byte range; a backwards one means none.
    LeadBytes lead;
    if (data[0] <= data[1]) lead.AddRange(data[0], data[1]);
    data += 2;
    size -= 2;

    host::ExportRecord record;
    hostrecords::FillAsHost(record, nullptr);
    const bool floatImage = data[0] & 1;
    hostrecords::SetImageShape(record, {floatImage ? host::kModeRgb32 : host::kModeRgb, int16_t(floatImage ? 32 : 8), 3, 1, 1});
    // The first byte after the flags is the length byte, whatever the bytes that follow.
    const size_t copied = size - 1 < sizeof record.filename ? size - 1 : sizeof record.filename;
    std::memcpy(record.filename, data + 1, copied);

    std::string name;
    if (!MakeOutputFileName(&record, lead, name)) return 0;
    for (const char c : name.substr(0, name.rfind('.'))) {
        if (!IsFileNameChar(c)) __builtin_trap();
    }

    const std::string folder(static_cast<size_t>(data[0] >> 1), 'f');
    std::string path;
    if (FitOutputPath(folder, name, 259, lead, path)) {
        const std::string extension = name.substr(name.rfind('.'));
        if (path.size() > 259 || path.compare(0, folder.size(), folder) != 0 ||
            path.compare(path.size() - extension.size(), extension.size(), extension) != 0) {
            __builtin_trap();
        }
        const size_t nameStart = path.rfind('\\') + 1;  // 0 when the folder is empty
        if (NamesADevice(path.substr(nameStart, path.size() - extension.size() - nameStart))) __builtin_trap();
    }
    return 0;
}
