// Arbitrary bytes as a settings file: any length, line ends or none, NULs anywhere.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "exchange/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SettingsFile settings;
    if (settings.LoadFromText(reinterpret_cast<const char*>(data), size) && settings.IsLoaded()) {
        const char* value = settings.FindValue("General", "ApplicationPath", nullptr);
        // A value must be a terminated text inside the reader's storage.
        if (value != nullptr && std::strlen(value) > SettingsFile::kMaxLength) __builtin_trap();
    }
    return 0;
}
