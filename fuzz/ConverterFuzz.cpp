// Feeds converters arbitrary chunks: kind, layout, planes and pixel count come from
// the input, kept within what the transfer loop can ask for; the rest is samples.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/EError.h"
#include "encode/ConvertBuffer.h"
#include "encode/ImageKind.h"
#include "encode/SampleConversion.h"
#include "HostRecords.h"
#include "host/HostInterface.h"

namespace {

const int16_t kModes[] = {host::kModeRgb, host::kModeGray, host::kModeRgb16, host::kModeGray16,
                          host::kModeRgb32, host::kModeGray32};
const int16_t kDepths[] = {8, 8, 16, 16, 32, 32};

// Where the reads of every lent byte end up, so that the compiler keeps them.
volatile uint8_t touchedBytes = 0;

// The lent bytes against the per-sample conversion, pixel by pixel, so that the
// vectorised paths answer for every input exactly as the plain form does.
template <typename Src, typename Dst>
void CheckAgainstPlainForm(const std::vector<uint8_t>& chunk, uint32_t layout, uint32_t planes, uint32_t pixels,
                           const void* out) {
    std::vector<Src> src(static_cast<size_t>(pixels) * planes);
    std::memcpy(src.data(), chunk.data(), src.size() * sizeof(Src));
    for (size_t p = 0; p < pixels; ++p) {
        for (size_t k = 0; k < 3; ++k) {
            const Dst expected = ConvertSample(src[p * planes + (layout == kLayoutGray ? 0 : k)]);
            if (std::memcmp(static_cast<const Dst*>(out) + 3 * p + k, &expected, sizeof expected) != 0) {
                __builtin_trap();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) return 0;
    const unsigned which = data[0] % 6;
    const uint32_t layout = 1 + data[1] % 3;  // 3 is an unknown layout
    const uint32_t planes = 1 + (uint32_t{data[2]} | uint32_t{data[3]} << 8) % 40;
    host::ExportRecord record;
    hostrecords::FillAsHost(record, nullptr);
    hostrecords::SetImageShape(record, {kModes[which], kDepths[which], static_cast<int16_t>(planes), 1, 1});

    IConvertBuffer* converter = CreateConverter(&record);
    if (converter == nullptr) return 0;
    try {
        if (converter->Setup(layout, planes)) {
            const uint32_t capacity = converter->Capacity();
            const uint32_t pixels = 1 + (uint32_t{data[4]} | uint32_t{data[5]} << 8) % capacity;
            const std::vector<uint8_t> chunk(data + 6, data + size);
            if (!chunk.empty() && converter->Load(chunk.data(), static_cast<uint32_t>(chunk.size()), pixels) &&
                converter->Convert(pixels)) {
                const void* out = nullptr;
                uint32_t bytes = 0;
                if (converter->GetOutput(&out, &bytes, pixels)) {
                    // Touch every lent byte so the sanitizers see any overrun.
                    uint8_t sum = 0;
                    for (uint32_t i = 0; i < bytes; ++i) sum ^= static_cast<const uint8_t*>(out)[i];
                    touchedBytes = sum;
                    // RGB of fewer than three planes reads past the loaded samples; no image is like that.
                    const bool likeAnImage = layout == kLayoutGray || planes >= 3;
                    if (likeAnImage && kDepths[which] == 8) {
                        CheckAgainstPlainForm<uint8_t, uint16_t>(chunk, layout, planes, pixels, out);
                    } else if (likeAnImage && kDepths[which] == 16) {
                        CheckAgainstPlainForm<uint16_t, uint16_t>(chunk, layout, planes, pixels, out);
                    } else if (likeAnImage) {
                        CheckAgainstPlainForm<float, float>(chunk, layout, planes, pixels, out);
                    }
                }
            }
        }
    } catch (const EError&) {
        // A guard firing on input the loop can produce would be a bug.
        __builtin_trap();
    }
    DeleteConverter(converter);
    return 0;
}
