// Arbitrary document names, of any length byte and content, through the naming and
// the fitting of the output path.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "exchange/OutputName.h"
#include "host/HostInterface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    host::ExportRecord record{};
    const bool floatImage = data[0] & 1;
    record.imageMode = floatImage ? host::kModeRgb32 : host::kModeRgb;
    record.depth = floatImage ? 32 : 8;
    record.planes = 3;
    // The first byte after the flags is the length byte, whatever the bytes that follow.
    const size_t copied = size - 1 < sizeof record.filename ? size - 1 : sizeof record.filename;
    std::memcpy(record.filename, data + 1, copied);

    std::string name;
    if (!MakeOutputFileName(&record, name)) return 0;
    if (name.find('\\') != std::string::npos || name.find('/') != std::string::npos) __builtin_trap();

    const std::string folder(static_cast<size_t>(data[0] >> 1), 'f');
    std::string path;
    if (FitOutputPath(folder, name, 259, path)) {
        const std::string extension = name.substr(name.rfind('.'));
        if (path.size() > 259 || path.compare(0, folder.size(), folder) != 0 ||
            path.compare(path.size() - extension.size(), extension.size(), extension) != 0) {
            __builtin_trap();
        }
    }
    return 0;
}
