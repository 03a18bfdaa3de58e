// The resources of the built modules, read from disk as the host reads them and
// compared with their layout as written out here: both x64 modules in the x64 build,
// the ARM64 module in the ARM64 build, and there beside the x64 module of the same
// generation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include <windows.h>

#include "ModulePaths.h"
#include "resources/ResourceReader.h"

namespace {

using test::ByteReader;
using test::DataModule;

struct ModuleCase {
    const char* name;
    const char* version;
    WORD machine;          // of the PE file header
    const char* entryKey;  // the key of the entry point's property
};

void PrintTo(const ModuleCase& module, std::ostream* out) { *out << module.name; }

const ModuleCase kModules[] = {{"Kelvane4_PH6_x64", "v1.61", IMAGE_FILE_MACHINE_AMD64, "8664"},
                               {"Kelvane4_PH7_x64", "v1.71", IMAGE_FILE_MACHINE_AMD64, "8664"},
                               {"Kelvane4_PH7_arm64", "v1.71", 0xAA64, "wa64"}};

// A build makes the modules for the processor its programs run on.
#if defined(__aarch64__)
constexpr WORD kOwnMachine = 0xAA64;
#else
constexpr WORD kOwnMachine = IMAGE_FILE_MACHINE_AMD64;
#endif

std::vector<ModuleCase> BuiltModules() {
    std::vector<ModuleCase> built;
    for (const ModuleCase& module : kModules) {
        if (module.machine == kOwnMachine) built.push_back(module);
    }
    return built;
}

const ModuleCase& Named(const std::string& name) {
    for (const ModuleCase& module : kModules) {
        if (name == module.name) return module;
    }
    throw std::invalid_argument("no module " + name);
}

std::string ModulePath(const ModuleCase& module, const char* folder = KELVANE_MODULE_DIR) {
    return std::string(folder) + module.name + ".8be";
}

// The machine field of the file's PE header, read from the file itself.
WORD MachineOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 0x40) return 0;
    const uint32_t pe = bytes[0x3C] | bytes[0x3D] << 8 | bytes[0x3E] << 16 | static_cast<uint32_t>(bytes[0x3F]) << 24;
    if (bytes.size() < pe + 6 || std::string(bytes.begin() + pe, bytes.begin() + pe + 4) != std::string("PE\0\0", 4))
        return 0;
    return static_cast<WORD>(bytes[pe + 4] | bytes[pe + 5] << 8);
}

// ---- the property list, written out field by field ----

class ByteWriter {
public:
    void U16(uint16_t v) { Raw({static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}); }
    void U32(uint32_t v) {
        Raw({static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
             static_cast<uint8_t>(v >> 24)});
    }
    // A four-character code is a 32-bit number whose first character is its high byte.
    void Code(const char (&code)[5]) {
        U32(static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 24 |
            static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 16 |
            static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 8 | static_cast<uint8_t>(code[3]));
    }
    void Raw(const std::vector<uint8_t>& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }
    void Text(const std::string& text, bool terminated) {
        Raw(std::vector<uint8_t>(text.begin(), text.end()));
        if (terminated) bytes.push_back(0);
    }
    std::vector<uint8_t> bytes;
};

struct Property {
    std::string key;
    std::vector<uint8_t> data;  // before padding
};

std::vector<Property> ExpectedProperties(const std::string& entryKey) {
    ByteWriter kind;
    kind.Code("8BEM");
    const std::string menuName = "Kelvane 4...";
    ByteWriter name;
    name.Raw({static_cast<uint8_t>(menuName.size())});
    name.Text(menuName, false);
    ByteWriter version;
    version.U32(4u << 16);
    ByteWriter entry;
    entry.Text("PluginMain", true);
    ByteWriter enable;
    enable.Text("in (PSHOP_ImageMode,GrayScaleMode,Gray16Mode,Gray32Mode,RGBMode,RGB48Mode,RGB96Mode)", true);
    return {{"kind", kind.bytes},
            {"name", name.bytes},
            {"vers", version.bytes},
            {entryKey, entry.bytes},
            {"mode", {0x50, 0x00, 0x00, 0x00}},
            {"enbl", enable.bytes}};
}

size_t Padded(size_t length) { return (length + 3) / 4 * 4; }

std::string CodeText(uint32_t code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>(code >> shift);
    return text;
}

class EachModule : public testing::TestWithParam<ModuleCase> {
protected:
    DataModule module{ModulePath(GetParam())};
};

TEST_P(EachModule, IsBuiltForItsProcessor) {
    EXPECT_EQ(MachineOf(ModulePath(GetParam())), GetParam().machine);
}

TEST_P(EachModule, PropertyListHasTheSixPropertiesPaddedWithZeros) {
    const std::vector<uint8_t> pipl = module.Resource("PIPL", MAKEINTRESOURCEA(16000));
    ASSERT_FALSE(pipl.empty());
    const std::vector<Property> expected = ExpectedProperties(GetParam().entryKey);

    size_t total = 10;
    for (const Property& p : expected) total += 16 + Padded(p.data.size());
    EXPECT_EQ(total, 234u);  // the name's 13 bytes take 16, the enable text's 85 take 88
    EXPECT_EQ(pipl.size(), total);

    ByteReader reader(pipl);
    EXPECT_EQ(reader.U16(), 1);  // resource header
    EXPECT_EQ(reader.U32(), 0u); // list version
    ASSERT_EQ(reader.U32(), expected.size());
    // The vendor code lies in the file as "MIB8".
    EXPECT_EQ(std::string(pipl.begin() + 10, pipl.begin() + 14), "MIB8");
    for (const Property& p : expected) {
        SCOPED_TRACE(p.key);
        EXPECT_EQ(CodeText(reader.U32()), "8BIM");
        EXPECT_EQ(CodeText(reader.U32()), p.key);
        EXPECT_EQ(reader.U32(), 0u);  // property id
        const uint32_t length = reader.U32();
        EXPECT_EQ(length % 4, 0u);
        ASSERT_EQ(length, Padded(p.data.size()));
        std::vector<uint8_t> padded = p.data;
        padded.resize(length, 0);
        EXPECT_EQ(reader.Take(length), padded);
    }
    EXPECT_EQ(reader.Remaining(), 0u);
}

TEST_P(EachModule, VersionBlockHasOnlyTheFixedInfo) {
    const std::vector<uint8_t> block = module.Resource(MAKEINTRESOURCEA(16), MAKEINTRESOURCEA(1));
    ASSERT_FALSE(block.empty());
    ByteReader reader(block);
    const uint16_t length = reader.U16();
    EXPECT_EQ(reader.U16(), 52);  // value length: the fixed info
    EXPECT_EQ(reader.U16(), 0);   // binary value
    EXPECT_EQ(reader.WideString(), "VS_VERSION_INFO");
    reader.AlignTo4();
    const uint32_t fields[13] = {reader.U32(), reader.U32(), reader.U32(), reader.U32(), reader.U32(),
                                 reader.U32(), reader.U32(), reader.U32(), reader.U32(), reader.U32(),
                                 reader.U32(), reader.U32(), reader.U32()};
    const uint32_t expected[13] = {
        0xFEEF04BD,             // signature
        0x00010000,             // structure version
        13u << 16, 0,           // file version 13.0.0.0
        13u << 16, 0,           // product version 13.0.0.0
        0x3F, 0x1,              // flags mask, flags: debug
        0x40004,                // 32-bit Windows NT
        2, 0,                   // dynamic-link library, no subtype
        0, 0,                   // no date
    };
    for (int i = 0; i < 13; ++i) EXPECT_EQ(fields[i], expected[i]) << "field " << i;
    // Nothing follows the fixed info: no string table, no translation table.
    EXPECT_EQ(reader.Offset(), length);
    EXPECT_EQ(block.size(), length);
}

TEST_P(EachModule, ManifestAsksOnlyToRunAsInvoker) {
    const std::vector<uint8_t> bytes = module.Resource(MAKEINTRESOURCEA(24), MAKEINTRESOURCEA(2));
    ASSERT_FALSE(bytes.empty());
    const std::string manifest(bytes.begin(), bytes.end());

    std::vector<std::string> elements;
    const std::regex tag("<([A-Za-z][A-Za-z0-9]*)");
    for (auto it = std::sregex_iterator(manifest.begin(), manifest.end(), tag); it != std::sregex_iterator(); ++it)
        elements.push_back((*it)[1]);
    EXPECT_EQ(elements, (std::vector<std::string>{"assembly", "trustInfo", "security", "requestedPrivileges",
                                                  "requestedExecutionLevel"}));

    std::smatch level;
    ASSERT_TRUE(std::regex_search(manifest, level, std::regex("<requestedExecutionLevel\\s([^>]*)>")));
    std::map<std::string, std::string> attributes;
    const std::string attributeText = level[1];
    const std::regex attribute("([A-Za-z]+)=[\"']([^\"']*)[\"']");
    for (auto it = std::sregex_iterator(attributeText.begin(), attributeText.end(), attribute);
         it != std::sregex_iterator(); ++it)
        attributes[(*it)[1]] = (*it)[2];
    EXPECT_EQ(attributes, (std::map<std::string, std::string>{{"level", "asInvoker"}, {"uiAccess", "false"}}));
}

struct ExpectedControl {
    uint32_t id;
    std::string itemClass;  // "#128" push button, "#130" static text
    std::string text;
    uint32_t style;
    int16_t x, y, cx, cy;
};

TEST_P(EachModule, AboutDialogTemplate) {
    const std::vector<uint8_t> dialog = module.Resource(MAKEINTRESOURCEA(5), MAKEINTRESOURCEA(16000));
    ASSERT_FALSE(dialog.empty());
    ByteReader reader(dialog);
    EXPECT_EQ(reader.U16(), 1);       // extended template
    EXPECT_EQ(reader.U16(), 0xFFFF);
    EXPECT_EQ(reader.U32(), 0u);      // help id
    EXPECT_EQ(reader.U32(), 0u);      // extended style
    EXPECT_EQ(reader.U32(), 0x80C000C0u);
    ASSERT_EQ(reader.U16(), 3);       // controls
    EXPECT_EQ(reader.I16(), 0);
    EXPECT_EQ(reader.I16(), 0);
    EXPECT_EQ(reader.I16(), 200);
    EXPECT_EQ(reader.I16(), 100);
    EXPECT_EQ(reader.NameOrOrdinal(), "");  // no menu
    EXPECT_EQ(reader.NameOrOrdinal(), "");  // the system's dialog class
    EXPECT_EQ(reader.WideString(), "About...");
    EXPECT_EQ(reader.U16(), 8);       // points
    EXPECT_EQ(reader.U16(), 0);       // weight
    EXPECT_EQ(reader.U8(), 0);        // not italic
    EXPECT_EQ(reader.U8(), 0);        // character set
    EXPECT_EQ(reader.WideString(), "MS Sans Serif");

    const ExpectedControl expected[] = {
        {1, "#128", "OK", 0x50010001, 50, 78, 100, 16},
        {2, "#128", "Cancel", 0x48000000, 176, 78, 10, 16},  // hidden and disabled
        {3, "#130", "Static", 0x50020000, 16, 8, 168, 64},
    };
    for (const ExpectedControl& c : expected) {
        SCOPED_TRACE(c.text);
        reader.AlignTo4();
        EXPECT_EQ(reader.U32(), 0u);  // help id
        EXPECT_EQ(reader.U32(), 0u);  // extended style
        EXPECT_EQ(reader.U32(), c.style);
        EXPECT_EQ(reader.I16(), c.x);
        EXPECT_EQ(reader.I16(), c.y);
        EXPECT_EQ(reader.I16(), c.cx);
        EXPECT_EQ(reader.I16(), c.cy);
        EXPECT_EQ(reader.U32(), c.id);
        EXPECT_EQ(reader.NameOrOrdinal(), c.itemClass);
        EXPECT_EQ(reader.NameOrOrdinal(), c.text);
        EXPECT_EQ(reader.U16(), 0);  // no creation data
    }
    EXPECT_EQ(reader.Remaining(), 0u);
}

std::string LoadAnsiString(HMODULE module, UINT id) {
    char buffer[501] = {};
    LoadStringA(module, id, buffer, 500);
    return buffer;
}

TEST_P(EachModule, AboutTextCarriesTheModulesVersion) {
    ASSERT_EQ(GetACP(), 1252u);  // the ANSI code page these bytes are meant for
    const std::string text = LoadAnsiString(module.Handle(), 16000);
    EXPECT_EQ(text, std::string("Kelvane 4 Plugin (64-Bit) ") + GetParam().version +
                        "\n\n\nAn Export plug-in module for Adobe Photoshop\xAE.");
    // Stored as UTF-16 with the registered sign as U+00AE.
    wchar_t wide[200] = {};
    ASSERT_GT(LoadStringW(module.Handle(), 16000, wide, 200), 0);
    EXPECT_NE(std::wcschr(wide, L'\u00AE'), nullptr);
}

TEST_P(EachModule, VersionAlertText) {
    ASSERT_EQ(GetACP(), 1252u);
    EXPECT_EQ(LoadAnsiString(module.Handle(), 16992),
              "This plug-in requires Adobe Photoshop\xAE ^1 or later functionality.");
}

INSTANTIATE_TEST_SUITE_P(Resources, EachModule, testing::ValuesIn(BuiltModules()),
                         [](const testing::TestParamInfo<ModuleCase>& info) { return std::string(info.param.name); });

// ---- the two modules side by side ----

struct Id {
    const char* type;
    const char* name;
};

// Property list, version block, manifest, dialog, and the string blocks of 16000
// (block 1001) and 16992 (block 1063); nothing else, in both modules.
void ExpectTheSameInventory(const DataModule& first, const DataModule& second) {
    std::vector<std::string> expected = {"PIPL/#16000/1033", "#16/#1/1033", "#24/#2/1033",
                                         "#5/#16000/1033",   "#6/#1001/1033", "#6/#1063/1033"};
    std::vector<std::string> inventory = first.Inventory();
    std::sort(expected.begin(), expected.end());
    std::sort(inventory.begin(), inventory.end());
    EXPECT_EQ(inventory, expected);
    std::vector<std::string> otherInventory = second.Inventory();
    std::sort(otherInventory.begin(), otherInventory.end());
    EXPECT_EQ(otherInventory, expected);
}

void ExpectTheSameResources(const DataModule& first, const DataModule& second, const std::vector<Id>& ids) {
    for (const Id& id : ids) {
        const std::vector<uint8_t> bytes = first.Resource(id.type, id.name);
        EXPECT_FALSE(bytes.empty());
        EXPECT_EQ(bytes, second.Resource(id.type, id.name));
    }
}

#if !defined(__aarch64__)

// The 16 strings of a string-table block, each a length and that many UTF-16 units.
std::vector<std::vector<uint8_t>> StringBlockEntries(const std::vector<uint8_t>& block) {
    ByteReader reader(block);
    std::vector<std::vector<uint8_t>> entries;
    for (int i = 0; i < 16; ++i) entries.push_back(reader.Take(2u * reader.U16()));
    return entries;
}

TEST(BothModules, CarryTheSameResourcesButTheAboutText) {
    DataModule first(ModulePath(Named("Kelvane4_PH6_x64")));
    DataModule second(ModulePath(Named("Kelvane4_PH7_x64")));
    ExpectTheSameInventory(first, second);
    ExpectTheSameResources(first, second,
                           {{"PIPL", MAKEINTRESOURCEA(16000)}, {MAKEINTRESOURCEA(16), MAKEINTRESOURCEA(1)},
                            {MAKEINTRESOURCEA(24), MAKEINTRESOURCEA(2)}, {MAKEINTRESOURCEA(5), MAKEINTRESOURCEA(16000)},
                            {MAKEINTRESOURCEA(6), MAKEINTRESOURCEA(1063)}});

    // In the About text's block only the About text (its first entry) differs.
    std::vector<std::vector<uint8_t>> a = StringBlockEntries(first.Resource(MAKEINTRESOURCEA(6), MAKEINTRESOURCEA(1001)));
    std::vector<std::vector<uint8_t>> b = StringBlockEntries(second.Resource(MAKEINTRESOURCEA(6), MAKEINTRESOURCEA(1001)));
    EXPECT_NE(a[0], b[0]);
    a.erase(a.begin());
    b.erase(b.begin());
    EXPECT_EQ(a, b);
}

#else

// The later generation's modules for x64 and for ARM64, byte for byte: the same
// resources but for the key of the entry point's property.
TEST(BothProcessors, CarryTheSameResourcesButTheEntryPointKey) {
    DataModule arm64(ModulePath(Named("Kelvane4_PH7_arm64")));
    DataModule x64(ModulePath(Named("Kelvane4_PH7_x64"), KELVANE_X64_MODULE_DIR));
    ExpectTheSameInventory(arm64, x64);
    ExpectTheSameResources(arm64, x64,
                           {{MAKEINTRESOURCEA(16), MAKEINTRESOURCEA(1)}, {MAKEINTRESOURCEA(24), MAKEINTRESOURCEA(2)},
                            {MAKEINTRESOURCEA(5), MAKEINTRESOURCEA(16000)}, {MAKEINTRESOURCEA(6), MAKEINTRESOURCEA(1001)},
                            {MAKEINTRESOURCEA(6), MAKEINTRESOURCEA(1063)}});

    const std::vector<uint8_t> armList = arm64.Resource("PIPL", MAKEINTRESOURCEA(16000));
    const std::vector<uint8_t> x64List = x64.Resource("PIPL", MAKEINTRESOURCEA(16000));
    ASSERT_EQ(armList.size(), 234u);
    ASSERT_EQ(x64List.size(), armList.size());
    // The fourth property's key: after the list's header (10 bytes), the kind (20),
    // the name (32) and the version (20), and the property's vendor code (4).
    const size_t key = 10 + 20 + 32 + 20 + 4;
    for (size_t i = 0; i < armList.size(); ++i) {
        if (i < key || i >= key + 4) EXPECT_EQ(armList[i], x64List[i]) << "byte " << i;
    }
    // Stored as 32-bit little-endian numbers: the letters reversed.
    EXPECT_EQ(std::string(armList.begin() + key, armList.begin() + key + 4), "46aw");
    EXPECT_EQ(std::string(x64List.begin() + key, x64List.begin() + key + 4), "4668");
}

// What the host on ARM64 Windows meets: the x64 module does not load into an ARM64
// process, with the error Windows gives for a DLL of another machine.
TEST(BothProcessors, TheX64ModuleDoesNotLoadIntoAnArm64Process) {
    const std::string path = ModulePath(Named("Kelvane4_PH7_x64"), KELVANE_X64_MODULE_DIR);
    ASSERT_EQ(MachineOf(path), IMAGE_FILE_MACHINE_AMD64);
    SetLastError(0);
    const HMODULE module = LoadLibraryA(path.c_str());
    const DWORD error = GetLastError();
    if (module != nullptr) FreeLibrary(module);
    EXPECT_EQ(module, nullptr);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
}

#endif

}  // namespace
