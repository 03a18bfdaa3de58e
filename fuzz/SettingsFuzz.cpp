// Arbitrary bytes as a settings file: any length, line ends or none, NULs anywhere,
// under an arbitrary lead-byte rule; the same bytes as a stored file whose encoding
// is detected and decoded; and the whole reading of that file in a single-byte code
// page, on a volume that gives every folder a short name.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "exchange/LeadBytes.h"
#include "exchange/SettingsFile.h"
#include "exchange/StoredSettings.h"
#include "exchange/TextEncoding.h"
#include "support/FakeSpelling.h"

namespace {

bool AnyShortName(const std::u16string&, std::u16string& shortPath) {
    shortPath = u"C:\\SHORT~1";
    return true;
}

// The reading parses once: its text, parsed again, gives the value it names, and a
// refusal says where or why.
void CheckReading(const char* text, size_t size, const LeadBytes& lead) {
    static SettingsFile parser;
    const SettingsReading reading = ReadStoredSettings(text, size, parser, lead, test::Latin1, AnyShortName);
    const bool stored = size > 0 && size <= SettingsFile::kMaxLength;
    if ((reading.status == SettingsStatus::kNotRead) == stored) __builtin_trap();
    const bool unspellable =
        reading.status == SettingsStatus::kUnspellableInValue || reading.status == SettingsStatus::kUnspellableOutside;
    if (unspellable != (reading.line > 0)) __builtin_trap();
    if ((reading.status == SettingsStatus::kTooLongInCodePage) != (reading.text.size() > SettingsFile::kMaxLength)) {
        __builtin_trap();
    }
    if (reading.status != SettingsStatus::kRead) return;
    static SettingsFile again;
    const char* value = again.LoadFromText(reading.text.data(), reading.text.size(), lead)
                            ? again.FindValue("General", "ApplicationPath", nullptr)
                            : nullptr;
    if (value == nullptr || reading.value != value) __builtin_trap();
}

}  // namespace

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

    CheckReading(text, size, lead);

    static SettingsFile settings;
    if (settings.LoadFromText(text, size, lead) && settings.IsLoaded()) {
        const char* value = settings.FindValue("General", "ApplicationPath", nullptr);
        // A value must be a terminated text inside the reader's storage.
        if (value != nullptr && std::strlen(value) > SettingsFile::kMaxLength) __builtin_trap();
    }
    return 0;
}
