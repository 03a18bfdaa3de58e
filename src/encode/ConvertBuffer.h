// Sample converters: one chunk of host pixels in, three file samples per pixel out,
// in the file's sample type and byte order. One converter serves a whole export;
// its two arrays are fixed, so nothing is allocated per chunk.
#pragma once

#include <cstdint>

#include "host/HostInterface.h"

class IConvertBuffer {
public:
    virtual ~IConvertBuffer() = default;
    // Takes the color layout and the host's planes per pixel; true when ready.
    virtual bool Setup(uint32_t layout, uint32_t planes) = 0;
    virtual void Release() = 0;
    // Largest pixel count of one chunk.
    virtual uint32_t Capacity() const = 0;
    // Copies one chunk of host samples in; false when the host made too few bytes available.
    virtual bool Load(const void* data, uint32_t available, uint32_t pixels) = 0;
    virtual bool Convert(uint32_t pixels) = 0;
    // Lends the converted bytes, ready to be written as they lie.
    virtual bool GetOutput(const void** data, uint32_t* bytes, uint32_t pixels) const = 0;
};

constexpr uint32_t kConverterSamples = 30000;
constexpr uint32_t kMaxChunkPixels = 10000;

template <typename Dst, typename Src>
class CConvertBuffer final : public IConvertBuffer {
public:
    CConvertBuffer();
    ~CConvertBuffer() override;

    bool Setup(uint32_t layout, uint32_t planes) override;
    void Release() override;
    uint32_t Capacity() const override;
    bool Load(const void* data, uint32_t available, uint32_t pixels) override;
    bool Convert(uint32_t pixels) override;
    bool GetOutput(const void** data, uint32_t* bytes, uint32_t pixels) const override;

    bool IsReady() const;

private:
    void Reset();
    void CheckPixels(uint32_t pixels) const;
    void ConvertRgb(uint32_t pixels);
    void ConvertGray(uint32_t pixels);

    uint32_t planes_;
    uint32_t pixelCapacity_;
    uint32_t srcBytesPerPixel_;
    uint32_t outBytesPerPixel_;
    uint32_t srcByteCapacity_;
    uint32_t outByteCapacity_;
    uint32_t layout_;
    alignas(16) Src src_[kConverterSamples];
    alignas(16) Dst out_[kConverterSamples];
};

using CConvert8To16 = CConvertBuffer<unsigned short, unsigned char>;
using CConvert16To16 = CConvertBuffer<unsigned short, unsigned short>;
using CConvertFloat = CConvertBuffer<float, float>;

// A new converter for the image's converter kind, or null for an unsupported image.
IConvertBuffer* CreateConverter(const host::ExportRecord* record);

// Destroys the converter held in the slot, if any, and empties the slot.
void DeleteConverter(IConvertBuffer*& slot);
