// Arbitrary bytes as a settings file: any length, line ends or none, NULs anywhere,
// under an arbitrary lead-byte rule; and the same bytes as a stored file whose
// encoding is detected and decoded.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "exchange/LeadBytes.h"
#include "exchange/SettingsFile.h"
#include "exchange/TextEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes are the lead-byte range; a backwards one means none.
    LeadBytes lead;
    if (data[0] <= data[1]) lead.AddRange(data[0], data[1]);
    const char* text = reinterpret_cast<const char*>(data + 2);
    size -= 2;

    const TextEncoding encoding = DetectTextEncoding(text, size);
    static char16_t units[4096];
    size_t count = 0;
    const bool decoded = DecodeToUtf16(text, size, encoding, units, sizeof units / sizeof units[0], count);
    // Every Unicode form found decodes (UTF-16 when its bytes pair up), into no more
    // code units than it has bytes.
    const bool utf16 = encoding == TextEncoding::kUtf16Le || encoding == TextEncoding::kUtf16Be;
    const bool decodable = encoding != TextEncoding::kAnsi && (!utf16 || size % 2 == 0);
    if (size <= sizeof units / sizeof units[0] && decoded != decodable) __builtin_trap();
    if (decoded && count > size) __builtin_trap();

    static SettingsFile settings;
    if (settings.LoadFromText(text, size, lead) && settings.IsLoaded()) {
        const char* value = settings.FindValue("General", "ApplicationPath", nullptr);
        // A value must be a terminated text inside the reader's storage.
        if (value != nullptr && std::strlen(value) > SettingsFile::kMaxLength) __builtin_trap();
    }
    return 0;
}
