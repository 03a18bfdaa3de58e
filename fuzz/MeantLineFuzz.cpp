// Arbitrary bytes as the text of a settings file that the plug-in reads no value
// from, under an arbitrary lead-byte rule: the search for the meant line always
// names a reason and advice, and a line that exists.
#include <cstddef>
#include <cstdint>
#include <string>

#include "MeantLine.h"
#include "SettingsFileStep.h"
#include "exchange/LeadBytes.h"

namespace {
std::string Same(const std::string& text) { return text; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes are the lead-byte range; a backwards one means none.
    LeadBytes lead;
    if (data[0] <= data[1]) lead.AddRange(data[0], data[1]);
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

    const check::MeantLine meant = check::FindMeantLine(text, lead, Same);
    size_t lines = 1;
    for (const char c : text) lines += c == '\n' ? 1 : 0;
    if (meant.reason.empty() || meant.advice.empty() || meant.lineNumber > lines) __builtin_trap();
    if (check::DescribeLineEnds(text).empty()) __builtin_trap();
    return 0;
}
