// Reading resources back from a built module, and walking their bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

namespace test {

// The language every resource of the modules is in.
constexpr WORD kEnglishUs = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// A module loaded as data only: its resources are readable, its code never runs.
class DataModule {
public:
    explicit DataModule(const std::string& path);
    ~DataModule();
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;

    HMODULE Handle() const { return handle_; }
    // The bytes of one resource in English (United States); empty when there is none.
    std::vector<uint8_t> Resource(const char* type, const char* name) const;
    // Every resource as "type/name/language", types and names as text or #number.
    std::vector<std::string> Inventory() const;

private:
    HMODULE handle_;
};

// Reads little-endian fields in order; reading past the end throws.
class ByteReader {
public:
    explicit ByteReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    int16_t I16() { return static_cast<int16_t>(U16()); }
    std::vector<uint8_t> Take(size_t count);
    // A zero-terminated UTF-16 string; only ASCII is expected, others become '?'.
    std::string WideString();
    // A name or an ordinal as dialog templates store them: "#n" for an ordinal.
    std::string NameOrOrdinal();
    void AlignTo4();

    size_t Offset() const { return offset_; }
    size_t Remaining() const { return bytes_.size() - offset_; }

private:
    const std::vector<uint8_t>& bytes_;
    size_t offset_ = 0;
};

}  // namespace test
