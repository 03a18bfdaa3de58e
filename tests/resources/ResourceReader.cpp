/*
 * Loads a built module as data and reads its resources back as byte vectors, always asking for the
 * US English language. Inventory walks types, then names, then languages through three nested
 * enumeration callbacks that share one InventoryWalk passed as the callback parameter. ByteReader
 * reads little-endian fields in order from a vector it only references, so that vector must
 * outlive the reader.
 */
#include "resources/ResourceReader.h"

#include <stdexcept>

namespace test {

// Throws when loading fails, so every DataModule holds a handle the destructor frees.
DataModule::DataModule(const std::string& path)
    : handle_(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {
    if (handle_ == nullptr) throw std::runtime_error("cannot load " + path);
}

DataModule::~DataModule() { FreeLibrary(handle_); }

std::vector<uint8_t> DataModule::Resource(const char* type, const char* name) const {
    // Only the US English copy is looked up; a resource in any other language reads as empty.
    HRSRC info = FindResourceExA(handle_, type, name, kEnglishUs);
    if (info == nullptr) return {};
    const DWORD size = SizeofResource(handle_, info);
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(handle_, info)));
    if (data == nullptr) return {};
    return std::vector<uint8_t>(data, data + size);
}

namespace {

std::string NameText(const char* name) {
    // Integer ids print as numbers: 16000 becomes #16000.
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
    return name;
}

struct InventoryWalk {
    std::vector<std::string>* entries;
    std::string type;
    std::string name;
};

BOOL CALLBACK OnLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR param) {
    auto* walk = reinterpret_cast<InventoryWalk*>(param);
    // type and name were set by the enclosing callbacks, giving entries such as PIPL/#16000/1033.
    walk->entries->push_back(walk->type + "/" + walk->name + "/" + std::to_string(language));
    return TRUE;
}

BOOL CALLBACK OnName(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR param) {
    auto* walk = reinterpret_cast<InventoryWalk*>(param);
    walk->name = NameText(name);
    EnumResourceLanguagesA(module, type, name, OnLanguage, param);
    return TRUE;
}

BOOL CALLBACK OnType(HMODULE module, LPSTR type, LONG_PTR param) {
    auto* walk = reinterpret_cast<InventoryWalk*>(param);
    walk->type = NameText(type);
    EnumResourceNamesA(module, type, OnName, param);
    return TRUE;
}

}  // namespace

std::vector<std::string> DataModule::Inventory() const {
    std::vector<std::string> entries;
    InventoryWalk walk{&entries, {}, {}};
    EnumResourceTypesA(handle_, OnType, reinterpret_cast<LONG_PTR>(&walk));
    return entries;
}

uint8_t ByteReader::U8() { return Take(1)[0]; }

uint16_t ByteReader::U16() {
    const std::vector<uint8_t> b = Take(2);
    // Low byte first: bytes 0x34, 0x12 give 0x1234.
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

uint32_t ByteReader::U32() {
    const std::vector<uint8_t> b = Take(4);
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
}

std::vector<uint8_t> ByteReader::Take(size_t count) {
    // Checked before the offset moves, so a failed read leaves the position unchanged.
    if (count > Remaining()) throw std::out_of_range("read past the end of the resource");
    std::vector<uint8_t> taken(bytes_.begin() + offset_, bytes_.begin() + offset_ + count);
    offset_ += count;
    return taken;
}

std::string ByteReader::WideString() {
    std::string text;
    for (uint16_t c = U16(); c != 0; c = U16()) text += c < 0x80 ? static_cast<char>(c) : '?';
    return text;
}

std::string ByteReader::NameOrOrdinal() {
    const uint16_t first = U16();
    // 0xFFFF marks an ordinal held in the next unit: 0xFFFF, 0x0080 gives #128.
    if (first == 0xFFFF) return "#" + std::to_string(U16());
    std::string text;
    for (uint16_t c = first; c != 0; c = U16()) text += c < 0x80 ? static_cast<char>(c) : '?';
    return text;
}

void ByteReader::AlignTo4() {
    while (offset_ % 4 != 0) Take(1);
}

}  // namespace test
