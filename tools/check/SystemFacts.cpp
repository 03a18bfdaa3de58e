#include "SystemFacts.h"

#include <windows.h>

#include <fstream>
#include <iterator>

#include "AsciiForm.h"
#include "ConsoleText.h"
#include "common/SharedNames.h"
#include "exchange/AbsolutePath.h"
#include "exchange/AppLocation.h"
#include "exchange/CompanionCommand.h"
#include "exchange/ExchangeFolder.h"
#include "exchange/PathUtils.h"
#include "exchange/SettingsFile.h"
#include "exchange/StoredSettings.h"
#include "exchange/SystemText.h"
#include "exchange/TextEncoding.h"
#include "plugin/ExportState.h"

namespace check {

namespace {

// Larger files are only measured: the plug-in reads none above its limit.
constexpr uint64_t kLargestRead = 64 * 1024;
// A probe's name: no export makes a name with "~", and the process id keeps two
// checks apart.
const std::string kProbePrefix = "~kelvane4-check-";

// name inside folder, by the module's path rule.
std::string In(const std::string& folder, const std::string& name) { return JoinPath(folder, name, SystemLeadBytes()); }

bool VariableSet(const char* name) { return GetEnvironmentVariableA(name, nullptr, 0) > 0; }

DWORD Attributes(const std::string& path) { return GetFileAttributesA(path.c_str()); }

PathState StateOf(const std::string& path) {
    const DWORD attributes = Attributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathState::kMissing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathState::kFolder : PathState::kFile;
}

std::string ProbeName() { return kProbePrefix + std::to_string(GetCurrentProcessId()); }

// A folder can be made in parent: one is made and removed again.
bool CanMakeFolderIn(const std::string& parent) {
    const std::string probe = In(parent, ProbeName());
    if (!CreateDirectoryA(probe.c_str(), nullptr)) return false;
    RemoveDirectoryA(probe.c_str());
    return true;
}

// A new file can be made in folder: one is made that the system deletes when it is closed.
bool CanMakeFileIn(const std::string& folder) {
    const std::string probe = In(folder, ProbeName() + ".tmp");
    const HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

// Whether the export's deletion would remove the file: not read-only, and not held
// open by a program that denies deletion. Asking for delete access deletes nothing.
HeldFile LookAt(const std::string& folder, const std::string& name) {
    HeldFile held;
    held.name = Shown(name);
    const std::string path = In(folder, name);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        held.size = (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
        held.deletable = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0;
    }
    const HANDLE file = CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        held.deletable = false;
    } else {
        CloseHandle(file);
    }
    return held;
}

std::string ReadStart(const std::string& path, uint64_t size) {
    if (size > kLargestRead) return std::string();
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

const char* EncodingName(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::kAnsi: return "ANSI";
        case TextEncoding::kUtf8: return "UTF-8";
        case TextEncoding::kUtf8WithMark: return "UTF-8 with byte-order mark";
        case TextEncoding::kUtf16Le: return "UTF-16 little-endian (Unicode)";
        case TextEncoding::kUtf16Be: return "UTF-16 big-endian";
    }
    return "";
}

// The text's characters narrowed to bytes, for telling its line ends apart: Unicode
// text as its code units, with everything above ASCII as one '?'.
std::string LineEndView(const std::string& bytes, TextEncoding encoding) {
    std::u16string units(bytes.size(), u'\0');
    size_t count = 0;
    if (encoding == TextEncoding::kAnsi ||
        !DecodeToUtf16(bytes.data(), bytes.size(), encoding, &units[0], units.size(), count)) {
        return bytes;
    }
    std::string view;
    for (size_t i = 0; i < count; ++i) view += units[i] < 0x80 ? static_cast<char>(units[i]) : '?';
    return view;
}

void AddNearMiss(std::vector<NearMiss>& misses, NearMissKind kind, const std::string& path) {
    if (StateOf(path) == PathState::kFile) misses.push_back(NearMiss{kind, Shown(path)});
}

// Files that look meant as the settings file: with a second extension, directly in
// the profile folder, or in a folder whose name looks meant.
std::vector<NearMiss> FindNearMisses(const std::string& profileFolder, const std::string& settingsPath) {
    std::vector<NearMiss> misses;
    const std::string text = std::string(names::kSettingsFile) + ".txt";
    AddNearMiss(misses, NearMissKind::kTextExtension, settingsPath + ".txt");
    AddNearMiss(misses, NearMissKind::kInProfileFolder, In(profileFolder, names::kSettingsFile));
    AddNearMiss(misses, NearMissKind::kInProfileFolder, In(profileFolder, text));
    WIN32_FIND_DATAA entry;
    const HANDLE search = FindFirstFileA(In(profileFolder, "*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return misses;
    do {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || !LooksLikeSettingsFolder(entry.cFileName)) {
            continue;
        }
        const std::string folder = In(profileFolder, entry.cFileName);
        AddNearMiss(misses, NearMissKind::kOtherFolderName, In(folder, names::kSettingsFile));
        AddNearMiss(misses, NearMissKind::kOtherFolderName, In(folder, text));
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return misses;
}

}  // namespace

TemporaryFolderFacts GatherTemporaryFolder(std::string& exchangeFolder) {
    TemporaryFolderFacts facts;
    exchangeFolder.clear();
    const SystemFolder system = QueryTempFolder();
    std::string temp;
    const bool usable = GetTempFolder(temp);
    facts.tempGiven = usable || (system.given && system.spelled.spelling == FolderSpelling::kNoShortName);
    facts.tempSpelling = system.spelled.spelling;
    facts.tempGivenFolder = AsciiForm(system.unicode);
    if (!usable) return facts;
    facts.tempFolder = Shown(temp);
    facts.tempSource = TempFolderSource(VariableSet("TMP"), VariableSet("TEMP"), VariableSet("USERPROFILE"));
    facts.tempExists = StateOf(temp) == PathState::kFolder;
    exchangeFolder = ExchangeFolderPath(temp);
    facts.exchangeFolder = Shown(exchangeFolder);
    switch (StateOf(exchangeFolder)) {
        case PathState::kMissing:
            facts.exchange = FolderState::kMissing;
            facts.creatable = facts.tempExists && CanMakeFolderIn(temp);
            break;
        case PathState::kFile: facts.exchange = FolderState::kNotAFolder; break;
        case PathState::kFolder:
            facts.exchange = FolderState::kFolder;
            facts.writable = CanMakeFileIn(exchangeFolder);
            for (const std::string& name : ListFiles(exchangeFolder))
                facts.files.push_back(LookAt(exchangeFolder, name));
            break;
    }
    ULARGE_INTEGER available;
    const std::string volume = facts.exchange == FolderState::kFolder ? exchangeFolder : temp;
    facts.freeKnown = facts.tempExists && GetDiskFreeSpaceExA(volume.c_str(), &available, nullptr, nullptr);
    if (facts.freeKnown) facts.freeBytes = available.QuadPart;
    return facts;
}

SettingsFacts GatherSettings(const std::string& profileFolder, std::string& value, std::string& folder) {
    SettingsFacts facts;
    const std::string path = SettingsFilePath(profileFolder);
    facts.path = Shown(path);
    const PathState state = StateOf(path);
    facts.exists = state != PathState::kMissing;
    facts.isFolder = state == PathState::kFolder;
    if (!facts.exists) facts.nearMisses = FindNearMisses(profileFolder, path);
    if (state != PathState::kFile) return facts;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        facts.size = (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    }
    const std::string bytes = ReadStart(path, facts.size);
    const TextEncoding encoding = DetectTextEncoding(bytes.data(), bytes.size());
    facts.encoding = EncodingName(encoding);
    facts.lineEnds = LineEndView(bytes, encoding);
    if (facts.size <= SettingsFile::kMaxLength) {
        // The stored text as the plug-in converts it.
        const SpelledSettings text = StoredSettingsToAnsi(bytes.data(), bytes.size());
        facts.converted = text.spelling != FolderSpelling::kNoShortName;
        facts.parsedText = text.text;
        facts.valueSpelling = text.spelling;
        facts.unspellableLine = text.unspellableLine;
    }
    facts.moduleReads = ReadApplicationFolder(path, folder, value);
    return facts;
}

ApplicationFacts GatherApplication(const std::string& value, const std::string& folder,
                                   const std::string& exchangeFolder) {
    const LeadBytes lead = SystemLeadBytes();
    ApplicationFacts facts;
    facts.value = Shown(value);
    facts.valueHasVariable = HoldsVariable(value);
    facts.folderQuoted = folder.find('"') != std::string::npos;
    facts.folder = Shown(folder);
    facts.folderEmpty = folder.empty();
    facts.absolute = IsAbsolutePath(folder, lead);
    facts.folderState = StateOf(folder);
    const std::string executable = JoinPath(folder, names::kCompanionFile, lead);
    facts.executable = Shown(executable);
    facts.companionFound = StateOf(executable) == PathState::kFile;
    // The exported file's path is the exchange folder, a backslash and a name of
    // at least one character and the extension; the export keeps it within its buffer.
    facts.exportedPathLimit = kOutputPathSize - 1;
    facts.shortestFilePath = exchangeFolder.size() + std::string("\\_.ppm").size();
    std::string command;
    std::string made;
    for (size_t length = facts.exportedPathLimit; length >= facts.shortestFilePath; --length) {
        if (MakeCompanionCommand(folder, std::string(length, '_'), lead, made, command)) {
            facts.longestFilePath = length;
            break;
        }
    }
    return facts;
}

}  // namespace check
