/*
 * Shows the planner the real computer. SystemMachine answers the file questions of SetupMachine
 * through the wide file functions: what a path is, whether a file is a copy of the plug-in, which
 * module files a folder holds, a file's machine, and whether two files match byte for byte.
 * GatherSetupFacts reads in one pass everything else the planner weighs: the caller's
 * administrator membership, the host process, the processor, shell folders, the registry's 64-bit
 * view and the user's settings file. It bundles all of it into SetupFacts.
 */
#include "setup/SystemMachine.h"

#include <windows.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <memory>

#include "CopiesStep.h"
#include "common/SharedNames.h"
#include "exchange/AppLocation.h"
#include "exchange/SystemText.h"
#include "resources/ResourceIds.h"
#include "setup/SetupPaths.h"
#include "setup/Utf.h"
#include "setup/WideText.h"

namespace check {

namespace {

// Plug-in folders hold subfolders of their own; the host looks into them too.
constexpr int kDeepestFolder = 8;
// The start of a file that check::MachineOf is given to read a module's machine from.
constexpr size_t kHeaderBytes = 4096;
// SameBytes reads both files in pieces of this size.
constexpr size_t kCompareChunk = 64 * 1024;
// Registry key prefixes, each completed with a name from SharedNames.
constexpr char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr char kActiveSetupKey[] = "SOFTWARE\\Microsoft\\Active Setup\\Installed Components\\";
constexpr char kAppPathsKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

// Compares the end of name, lower-cased in ASCII, with names::kModuleSuffix as written; a name no
// longer than the suffix never matches.
bool EndsWithModuleExtension(const std::string& name) {
    const std::string extension = names::kModuleSuffix;
    if (name.size() <= extension.size()) return false;
    std::string end = name.substr(name.size() - extension.size());
    for (char& c : end) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return end == extension;
}

// Deleter for OwnedHandle; unique_ptr never calls it for null, which is why OpenToRead stores null
// in place of INVALID_HANDLE_VALUE.
struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

OwnedHandle OpenToRead(const std::string& path) {
    // Sharing read, write and delete lets a file that another process holds open still be read.
    const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return OwnedHandle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

// One ReadFile call: fewer bytes than size near the end of a file, and none at its end or on
// failure.
std::string ReadUpTo(HANDLE file, size_t size) {
    std::string bytes(size, '\0');
    DWORD read = 0;
    if (!ReadFile(file, &bytes[0], static_cast<DWORD>(size), &read, nullptr)) read = 0;
    bytes.resize(read);
    return bytes;
}

uint64_t SizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    // A missing or unreadable file has size 0, like an empty one; ModuleAt asks KindOf first, so 0
    // there means an empty file.
    if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data)) return 0;
    return (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

// As data only: a module built for another machine still gives its resources.
std::string AboutTextOf(const std::string& path) {
    const HMODULE module = LoadLibraryExW(Wide(path).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) return std::string();
    wchar_t text[512] = {};
    // The buffer takes 511 characters and a terminator; when the string is absent, the zeroed
    // buffer gives "".
    LoadStringW(module, IDS_ABOUT_TEXT, text, static_cast<int>(sizeof text / sizeof text[0]));
    FreeLibrary(module);
    return FromWide(text);
}

// Collects module files depth first. The folder itself is depth 0, and a subfolder is entered only
// below depth 8, so files up to eight levels down are listed and folders deeper than that are not
// searched.
void Walk(const std::string& folder, int depth, std::vector<std::string>& files) {
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW(Wide(InFolder(folder, "*")).c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = FromWide(entry.cFileName);
        // The . and .. entries would walk the same folder or its parent again.
        if (name == "." || name == "..") continue;
        const std::string path = InFolder(folder, name);
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            if (depth < kDeepestFolder) Walk(path, depth + 1, files);
        } else if (EndsWithModuleExtension(name)) {
            files.push_back(path);
        }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

// A text value of a key; "" when absent. RRF_RT_REG_SZ takes a REG_EXPAND_SZ value
// too, expanded (asking for REG_EXPAND_SZ itself would need RRF_NOEXPAND).
std::string RegistryText(HKEY root, const std::string& key, const char* name, REGSAM view = KEY_WOW64_64KEY) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, Wide(key).c_str(), 0, KEY_READ | view, &opened) != ERROR_SUCCESS) return std::string();
    // 2048 wide characters; a longer value fails with ERROR_MORE_DATA and reads as "". A null name
    // reads the key's default value.
    wchar_t buffer[2048] = {};
    DWORD size = sizeof buffer;
    // Kept in a variable so that its c_str stays valid through the call.
    const std::wstring value = name == nullptr ? std::wstring() : Wide(name);
    const LSTATUS status = RegGetValueW(opened, nullptr, name == nullptr ? nullptr : value.c_str(),
                                        RRF_RT_REG_SZ, nullptr, buffer, &size);
    RegCloseKey(opened);
    return status == ERROR_SUCCESS ? FromWide(buffer) : std::string();
}

bool KeyExists(HKEY root, const std::string& key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, Wide(key).c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &opened) != ERROR_SUCCESS) return false;
    RegCloseKey(opened);
    return true;
}

// An installation's value: named name, or the default value of its subkey name.
std::string HostValue(const std::string& key, const char* name) {
    const std::string value = RegistryText(HKEY_LOCAL_MACHINE, key, name);
    // An empty value falls back just as an absent one does: for key ...\K and name PluginPath, the
    // default value of ...\K\PluginPath is read.
    return value.empty() ? RegistryText(HKEY_LOCAL_MACHINE, key + "\\" + name, nullptr) : value;
}

AppPathsEntry AppPaths(HKEY root, const char* program) {
    const std::string key = std::string(kAppPathsKey) + program;
    // The key's default value and its Path value, both "" when the key for program is absent.
    return AppPathsEntry{RegistryText(root, key, nullptr), RegistryText(root, key, "Path")};
}

// The 64-bit folder, as this 64-bit program sees it.
std::string ShellFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    // SHGFP_TYPE_CURRENT asks for the folder's present location; failure gives "".
    return SUCCEEDED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)) ? FromWide(path)
                                                                                          : std::string();
}

bool IsAdministrator() {
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    // The SID of the built-in Administrators group; the null token below means the caller's own
    // token.
    if (!AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                  &administrators)) {
        return false;
    }
    // A token that holds the group for denial only (an administrator without
    // elevation) is not a member here.
    BOOL member = FALSE;
    if (!CheckTokenMembership(nullptr, administrators, &member)) member = FALSE;
    FreeSid(administrators);
    return member != FALSE;
}

// Scans the process list for the host's file name, ignoring case, and stops at the first match; a
// failed snapshot counts as not running.
bool HostRunning() {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    const std::wstring host = Wide(names::kHostProcess);
    PROCESSENTRY32W entry;
    entry.dwSize = sizeof entry;
    bool running = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !running; more = Process32NextW(snapshot, &entry)) {
        running = CompareStringOrdinal(entry.szExeFile, -1, host.c_str(), -1, TRUE) == CSTR_EQUAL;
    }
    CloseHandle(snapshot);
    return running;
}

bool WindowsOnArm() {
    using IsWow64Process2Function = BOOL(WINAPI*)(HANDLE, USHORT*, USHORT*);
    // IsWow64Process2 is looked up at run time, since older Windows lacks it; without it, the
    // native processor architecture answers.
    const auto isWow64Process2 = reinterpret_cast<IsWow64Process2Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "IsWow64Process2")));
    USHORT process = 0;
    USHORT native = 0;
    if (isWow64Process2 != nullptr && isWow64Process2(GetCurrentProcess(), &process, &native)) {
        return native == IMAGE_FILE_MACHINE_ARM64;
    }
    SYSTEM_INFO info;
    GetNativeSystemInfo(&info);
    return info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_ARM64;
}

// Without a profile folder, the settings keep their defaults. The settings file is named by an
// ANSI path: it is converted to UTF-8 for KindOf, while ReadApplicationFolder is given the ANSI
// path itself. The folder found goes through the same conversion and is then cleaned.
UserSettings ReadUserSettings(const SetupMachine& machine) {
    UserSettings settings;
    std::string profile;
    if (!GetProfileFolder(profile)) return settings;
    const std::string path = SettingsFilePath(profile);
    settings.path = Utf8(AnsiToUnicode(path));
    settings.exists = machine.KindOf(settings.path) == PathKind::kFile;
    std::string value;
    settings.read = ReadApplicationFolder(path, settings.ansiFolder, value);
    settings.folder = CleanFolder(Utf8(AnsiToUnicode(settings.ansiFolder)));
    return settings;
}

}  // namespace

PathKind SystemMachine::KindOf(const std::string& path) const {
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    // A path whose attributes cannot be read, for any reason, counts as missing; everything that
    // is not a folder counts as a file.
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::kMissing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::kFolder : PathKind::kFile;
}

// Decides in order: missing or a folder from KindOf, then an empty file, then a copy when the
// about text yields a version and foreign otherwise; only the last two read the file's machine.
ModuleFile SystemMachine::ModuleAt(const std::string& path) const {
    ModuleFile module;
    switch (KindOf(path)) {
        case PathKind::kMissing: return module;
        case PathKind::kFolder: module.kind = ModuleKind::kFolder; return module;
        case PathKind::kFile: break;
    }
    if (SizeOf(path) == 0) {
        module.kind = ModuleKind::kEmpty;
        return module;
    }
    module.version = AboutVersion(AboutTextOf(path));
    module.kind = module.version.empty() ? ModuleKind::kForeign : ModuleKind::kCopy;
    module.machine = MachineOf(path);
    return module;
}

std::vector<std::string> SystemMachine::ModuleFilesIn(const std::string& folder) const {
    std::vector<std::string> files;
    // An empty folder gives no files.
    if (!folder.empty()) Walk(folder, 0, files);
    return files;
}

uint16_t SystemMachine::MachineOf(const std::string& path) const {
    const OwnedHandle file = OpenToRead(path);
    // 0 when the file cannot be opened.
    return file ? check::MachineOf(ReadUpTo(file.get(), kHeaderBytes)) : 0;
}

bool SystemMachine::SameBytes(const std::string& a, const std::string& b) const {
    // Unequal sizes fail before any byte is read.
    if (KindOf(a) != PathKind::kFile || KindOf(b) != PathKind::kFile || SizeOf(a) != SizeOf(b)) return false;
    const OwnedHandle first = OpenToRead(a);
    const OwnedHandle second = OpenToRead(b);
    if (!first || !second) return false;
    for (;;) {
        const std::string chunk = ReadUpTo(first.get(), kCompareChunk);
        if (chunk != ReadUpTo(second.get(), kCompareChunk)) return false;
        // Two equal, empty chunks mean both files ended together with every byte matched.
        if (chunk.empty()) return true;
    }
}

std::vector<RegisteredHost> RegisteredHosts() {
    std::vector<RegisteredHost> hosts;
    HKEY host = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(names::kHostRegistryKey).c_str(), 0, KEY_READ | KEY_WOW64_64KEY,
                      &host) != ERROR_SUCCESS) {
        return hosts;
    }
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        DWORD length = sizeof name / sizeof name[0];
        // Enumeration ends at the first failure, which is ERROR_NO_MORE_ITEMS after the last
        // subkey; registry key names are at most 255 characters, which the buffer fits.
        if (RegEnumKeyExW(host, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        RegisteredHost registered;
        registered.key = FromWide(name);
        const std::string key = std::string(names::kHostRegistryKey) + "\\" + registered.key;
        registered.applicationPath = HostValue(key, "ApplicationPath");
        registered.pluginPath = HostValue(key, "PluginPath");
        hosts.push_back(registered);
    }
    RegCloseKey(host);
    return hosts;
}

std::string CommonFilesFolder() { return ShellFolder(CSIDL_PROGRAM_FILES_COMMON); }

RecordedInstall RecordedInstallation() {
    const std::string key = std::string(kUninstallKey) + names::kSetupKey;
    RecordedInstall recorded;
    // registered tells whether the key exists, apart from its values, each of which is "" when
    // absent.
    recorded.registered = KeyExists(HKEY_LOCAL_MACHINE, key);
    recorded.displayVersion = RegistryText(HKEY_LOCAL_MACHINE, key, "DisplayVersion");
    recorded.pluginModule = RegistryText(HKEY_LOCAL_MACHINE, key, "PluginModule");
    recorded.pluginFolder = RegistryText(HKEY_LOCAL_MACHINE, key, "PluginFolder");
    recorded.pluginFolderMade = RegistryText(HKEY_LOCAL_MACHINE, key, "PluginFolderMade");
    recorded.installLocation = RegistryText(HKEY_LOCAL_MACHINE, key, "InstallLocation");
    recorded.uninstallString = RegistryText(HKEY_LOCAL_MACHINE, key, "UninstallString");
    return recorded;
}

SetupFacts GatherSetupFacts(const std::string& payload) {
    const SystemMachine machine;
    SetupFacts facts;
    facts.administrator = IsAdministrator();
    facts.hostRunning = HostRunning();
    facts.nativeArm64 = WindowsOnArm();
    facts.programFiles = ShellFolder(CSIDL_PROGRAM_FILES);
    facts.commonFiles = CommonFilesFolder();
    facts.hosts = RegisteredHosts();
    facts.hostProgram = AppPaths(HKEY_LOCAL_MACHINE, names::kHostProcess);
    facts.userCompanion = AppPaths(HKEY_CURRENT_USER, names::kCompanionFile);
    facts.machineCompanion = AppPaths(HKEY_LOCAL_MACHINE, names::kCompanionFile);
    facts.recorded = RecordedInstallation();
    const std::string activeSetup = std::string(kActiveSetupKey) + names::kSetupKey;
    facts.firstLogon.version = RegistryText(HKEY_LOCAL_MACHINE, activeSetup, "Version");
    facts.firstLogon.command = RegistryText(HKEY_LOCAL_MACHINE, activeSetup, "StubPath");
    // The user's settings file is checked through this same SystemMachine.
    facts.settings = ReadUserSettings(machine);
    facts.version = names::kPackageVersion;
    facts.payload = payload;
    // The system's lead bytes with UnicodeToAnsiText and ShortPathName, as the planner's text
    // rules.
    facts.text = TextRules{SystemLeadBytes(), UnicodeToAnsiText, ShortPathName};
    return facts;
}

}  // namespace check
