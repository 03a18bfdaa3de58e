/*
 * Turns chunks of host image samples (8-bit, 16-bit or float) into file pixels of three samples
 * each. The caller first calls Setup with a layout and plane count, which fixes how many pixels a
 * chunk may hold. Then, for each chunk, Load copies the samples into the converter's own source
 * buffer, Convert fills its output buffer, and GetOutput lends that buffer. Each step raises
 * EError when a precondition breaks, and returns false when the data does not fit or the layout is
 * unknown.
 */
#include "encode/ConvertBuffer.h"

#include <algorithm>
#include <cstring>

#include "common/EError.h"
#include "encode/GrayRun.h"
#include "encode/ImageKind.h"
#include "encode/RgbRun.h"
#include "encode/SampleConversion.h"

namespace {
// Highest first output index of a pixel, and of its first source sample.
constexpr uint32_t kLastOutputIndex = kConverterSamples - 3;
// An RGB pixel reads three samples from its first one onward, so that first one may be at most
// three below the end.
constexpr uint32_t kLastRgbSourceIndex = kConverterSamples - 3;
// A gray pixel reads only its first sample, which may therefore be the last one.
constexpr uint32_t kLastGraySourceIndex = kConverterSamples - 1;
}  // namespace

template <typename Dst, typename Src>
CConvertBuffer<Dst, Src>::CConvertBuffer() {
    Reset();
}

template <typename Dst, typename Src>
CConvertBuffer<Dst, Src>::~CConvertBuffer() {
    Release();
}

template <typename Dst, typename Src>
void CConvertBuffer<Dst, Src>::Reset() {
    planes_ = pixelCapacity_ = srcBytesPerPixel_ = outBytesPerPixel_ = 0;
    srcByteCapacity_ = outByteCapacity_ = layout_ = 0;
    std::memset(src_, 0, sizeof src_);
    std::memset(out_, 0, sizeof out_);
}

template <typename Dst, typename Src>
bool CConvertBuffer<Dst, Src>::IsReady() const {
    return planes_ != 0 && pixelCapacity_ != 0 && srcBytesPerPixel_ != 0 && outBytesPerPixel_ != 0 &&
           srcByteCapacity_ != 0 && outByteCapacity_ != 0 && layout_ != 0;
}

template <typename Dst, typename Src>
bool CConvertBuffer<Dst, Src>::Setup(uint32_t layout, uint32_t planes) {
    Require(layout != 0 && planes != 0);
    // Resetting first means a Setup that returns false leaves the converter not ready, so later
    // calls raise EError.
    Reset();
    layout_ = layout;
    planes_ = planes;
    // Dividing by at least 3 keeps three outputs per pixel within kConverterSamples, even for
    // one-plane gray. With planes 1 or 3 the capacity is kConverterSamples / 3 (before the
    // kMaxChunkPixels limit); with 4 planes it is kConverterSamples / 4.
    pixelCapacity_ = std::min(kConverterSamples / std::max(planes, 3u), kMaxChunkPixels);
    if (pixelCapacity_ == 0) return false;
    srcByteCapacity_ = sizeof src_;
    srcBytesPerPixel_ = planes * static_cast<uint32_t>(sizeof(Src));
    outByteCapacity_ = sizeof out_;
    outBytesPerPixel_ = 3 * static_cast<uint32_t>(sizeof(Dst));
    return true;
}

template <typename Dst, typename Src>
void CConvertBuffer<Dst, Src>::Release() {
    Reset();
}

template <typename Dst, typename Src>
uint32_t CConvertBuffer<Dst, Src>::Capacity() const {
    Require(IsReady());
    return pixelCapacity_;
}

template <typename Dst, typename Src>
void CConvertBuffer<Dst, Src>::CheckPixels(uint32_t pixels) const {
    Require(pixels != 0 && IsReady() && pixels <= pixelCapacity_);
}

template <typename Dst, typename Src>
bool CConvertBuffer<Dst, Src>::Load(const void* data, uint32_t available, uint32_t pixels) {
    Require(data != nullptr && available != 0);
    CheckPixels(pixels);
    // Worked in 64 bits so the product cannot wrap. A chunk too large for the buffer, or longer
    // than the bytes available, is refused rather than read short.
    const uint64_t needed = uint64_t{pixels} * srcBytesPerPixel_;
    if (needed > srcByteCapacity_ || needed > available) return false;
    std::memcpy(src_, data, static_cast<size_t>(needed));
    return true;
}

template <typename Dst, typename Src>
bool CConvertBuffer<Dst, Src>::Convert(uint32_t pixels) {
    CheckPixels(pixels);
    switch (layout_) {
        case kLayoutRgb: ConvertRgb(pixels); return true;
        case kLayoutGray: ConvertGray(pixels); return true;
        // An unknown layout converts nothing and reports false.
        default: return false;
    }
}

template <typename Dst, typename Src>
void CConvertBuffer<Dst, Src>::ConvertRgb(uint32_t pixels) {
    const uint32_t last = pixels - 1;
    // The last pixel's first output and first source indices bound every access of the loop below.
    Require(3 * last <= kLastOutputIndex && last * planes_ <= kLastRgbSourceIndex);
    const size_t count = pixels;
    // Tightly packed RGB is one contiguous run of 3 × pixels samples.
    if (planes_ == 3) {
        ConvertRgbRun(src_, out_, 3 * count);
        return;
    }
    // Indices are size_t: 32-bit unsigned ones could wrap, which keeps the
    // compiler from treating the accesses as plain strided ones.
    Dst* __restrict out = out_;
    const Src* __restrict src = src_;
    const size_t planes = planes_;
    for (size_t p = 0; p < count; ++p) {
        const Src* s = src + p * planes;
        out[3 * p + 0] = ConvertSample(s[0]);
        out[3 * p + 1] = ConvertSample(s[1]);
        out[3 * p + 2] = ConvertSample(s[2]);
    }
}

template <typename Dst, typename Src>
void CConvertBuffer<Dst, Src>::ConvertGray(uint32_t pixels) {
    const uint32_t last = pixels - 1;
    Require(3 * last <= kLastOutputIndex && last * planes_ <= kLastGraySourceIndex);
    const size_t count = pixels;
    if (planes_ == 1) {
        ConvertGrayRun(src_, out_, count);
        return;
    }
    Dst* __restrict out = out_;
    const Src* __restrict src = src_;
    const size_t planes = planes_;
    for (size_t p = 0; p < count; ++p) {
        // Only the first plane is read; any extra planes are skipped.
        const Dst v = ConvertSample(src[p * planes]);
        out[3 * p + 0] = v;
        out[3 * p + 1] = v;
        out[3 * p + 2] = v;
    }
}

template <typename Dst, typename Src>
bool CConvertBuffer<Dst, Src>::GetOutput(const void** data, uint32_t* bytes, uint32_t pixels) const {
    Require(data != nullptr && bytes != nullptr);
    CheckPixels(pixels);
    const uint64_t length = uint64_t{pixels} * outBytesPerPixel_;
    // The returned pointer is the converter's own buffer, holding the result of the most recent
    // Convert.
    if (length > outByteCapacity_) return false;
    *data = out_;
    *bytes = static_cast<uint32_t>(length);
    return true;
}

// The members are defined in this file, so each source and destination pair used elsewhere is
// instantiated here.
template class CConvertBuffer<unsigned short, unsigned char>;
template class CConvertBuffer<unsigned short, unsigned short>;
template class CConvertBuffer<float, float>;

IConvertBuffer* CreateConverter(const host::ExportRecord* record) {
    switch (GetConverterKind(record)) {
        case kConverter8To16: return new CConvert8To16();
        case kConverter16To16: return new CConvert16To16();
        case kConverterFloat: return new CConvertFloat();
        // Unsupported kinds yield null, which callers must check.
        default: return nullptr;
    }
}

void DeleteConverter(IConvertBuffer*& slot) {
    delete slot;
    // Clearing the slot makes a second call delete nothing.
    slot = nullptr;
}
