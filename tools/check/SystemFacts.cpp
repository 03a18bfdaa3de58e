#include "SystemFacts.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "AsciiForm.h"
#include "ConsoleText.h"
#include "CopiesStep.h"
#include "common/SharedNames.h"
#include "exchange/AbsolutePath.h"
#include "exchange/AppLocation.h"
#include "exchange/CompanionCommand.h"
#include "exchange/ExchangeFolder.h"
#include "exchange/OutputName.h"
#include "exchange/PathUtils.h"
#include "exchange/SettingsFileRead.h"
#include "exchange/SystemText.h"
#include "exchange/TextEncoding.h"
#include "plugin/ExportState.h"

namespace check {

namespace {

// Larger files are only measured: the plug-in reads none above its limit.
constexpr uint64_t kLargestRead = 64 * 1024;

// name inside folder, by the module's path rule.
std::string In(const std::string& folder, const std::string& name) { return JoinPath(folder, name, SystemLeadBytes()); }

bool VariableSet(const char* name) { return GetEnvironmentVariableA(name, nullptr, 0) > 0; }

DWORD Attributes(const std::string& path) { return GetFileAttributesA(path.c_str()); }

PathState StateOf(const std::string& path) {
    const DWORD attributes = Attributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathState::kMissing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathState::kFolder : PathState::kFile;
}

// A probe's name: no export makes a name with "~", and the process id keeps two
// checks apart. The folder probe is as long as the exchange folder's name and the
// file probe as the shortest exported file's ("_.ppm"), so that a long path gives
// the export's verdict whatever the process.
std::string ProbeName(size_t length) {
    char id[16];
    std::snprintf(id, sizeof id, "%08lX", static_cast<unsigned long>(GetCurrentProcessId()));
    // The last digits, which differ between processes; "~" first and to fill.
    const std::string digits = id;
    const size_t kept = std::min(digits.size(), length - 1);
    std::string name = "~" + digits.substr(digits.size() - kept);
    name.resize(length, '~');
    return name;
}

const size_t kShortestFileName = std::string("_.ppm").size();

// A folder can be made in parent: one is made and removed again.
bool CanMakeFolderIn(const std::string& parent) {
    const std::string probe = In(parent, ProbeName(std::string(names::kExchangeFolder).size()));
    if (!CreateDirectoryA(probe.c_str(), nullptr)) return false;
    RemoveDirectoryA(probe.c_str());
    return true;
}

// A new file can be made in folder: one is made that the system deletes when it is closed.
bool CanMakeFileIn(const std::string& folder) {
    const std::string probe = In(folder, ProbeName(kShortestFileName));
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
    // A program that has it open at all, even sharing its deletion, keeps its name
    // taken until it lets go: the export cannot make the file afresh then. Opening
    // it shared with no one asks exactly that.
    const HANDLE alone = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (alone == INVALID_HANDLE_VALUE) {
        held.deletable = false;
        return held;
    }
    CloseHandle(alone);
    // A mapping of it (a viewer's) holds no handle that this meets, but refuses its
    // deletion: the deletion is asked for on a handle of the check's own and taken
    // back at once. No other program has the file open (above), so none sees it.
    const HANDLE file = CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        held.deletable = false;
        return held;
    }
    FILE_DISPOSITION_INFO disposition = {TRUE};
    if (SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition)) {
        disposition.DeleteFile = FALSE;
        SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
    } else {
        held.deletable = false;
    }
    CloseHandle(file);
    return held;
}

// Why the plug-in cannot open the file for reading, in words; empty when it can.
std::string ReadError(const std::string& path) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return std::string();
    }
    switch (const DWORD error = GetLastError()) {
        case ERROR_SHARING_VIOLATION: return "another program has it open and lets no one read it";
        case ERROR_ACCESS_DENIED: return "this user has no right to read it";
        default: return "the system refuses with error " + std::to_string(error);
    }
}

uint64_t FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

// The first bytes of a file, enough for a program's file header.
std::string ReadHead(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string head(4096, '\0');
    file.read(&head[0], static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(file.gcount()));
    return head;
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
// text as its code units, with everything above ASCII as one '?'; of UTF-16 whose
// last byte has no pair, the units before it.
std::string LineEndView(const std::string& bytes, TextEncoding encoding) {
    const bool utf16 = encoding == TextEncoding::kUtf16Le || encoding == TextEncoding::kUtf16Be;
    const size_t paired = utf16 ? bytes.size() / 2 * 2 : bytes.size();
    std::u16string units(bytes.size(), u'\0');
    size_t count = 0;
    if (encoding == TextEncoding::kAnsi ||
        !DecodeToUtf16(bytes.data(), paired, encoding, &units[0], units.size(), count)) {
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

// The names of the folders directly inside folder.
std::vector<std::string> FoldersIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry;
    const HANDLE search = FindFirstFileA(In(folder, "*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = entry.cFileName;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && name != "." && name != "..") {
            names.push_back(Shown(name));
        }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return names;
}

// The files that exporting document makes in the exchange folder: for the file kind
// of bits, or for both when no depth is given.
std::vector<NextFile> NextFiles(const std::string& exchangeFolder, const std::string& document, int bits) {
    std::vector<NextFile> files;
    const LeadBytes lead = SystemLeadBytes();
    std::vector<FileKind> kinds;
    if (bits != 32) kinds.push_back(kFilePpm);
    if (bits == 32 || bits == 0) kinds.push_back(kFilePfm);
    for (const FileKind kind : kinds) {
        std::string name;
        std::string path;
        if (!OutputFileNameFor(document, kind, lead, name) ||
            !FitOutputPath(exchangeFolder, name, kOutputPathSize - 1, lead, path)) {
            continue;
        }
        NextFile next;
        const std::string fileName = path.substr(exchangeFolder.size() + 1);
        next.name = Shown(fileName);
        const PathState state = StateOf(path);
        if (state == PathState::kFolder) next.state = NextFileState::kFolder;
        if (state == PathState::kFile && !LookAt(exchangeFolder, fileName).deletable) next.state = NextFileState::kHeld;
        files.push_back(next);
    }
    return files;
}

}  // namespace

TemporaryFolderFacts GatherTemporaryFolder(std::string& exchangeFolder, const std::string& document, int bits) {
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
            facts.folders = FoldersIn(exchangeFolder);
            break;
    }
    facts.fileNameFits = exchangeFolder.size() + 1 + kShortestFileName <= kOutputPathSize - 1;
    if (!document.empty()) {
        facts.document = Shown(document);
        facts.nextFiles = NextFiles(exchangeFolder, document, bits);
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
    facts.readError = ReadError(path);
    const std::string bytes = ReadStart(path, facts.size);
    const TextEncoding encoding = DetectTextEncoding(bytes.data(), bytes.size());
    facts.encoding = EncodingName(encoding);
    facts.lineEnds = LineEndView(bytes, encoding);
    facts.unmarkedUtf16 = encoding == TextEncoding::kAnsi && LooksLikeUnmarkedUtf16(bytes);
    if (facts.unmarkedUtf16) {
        facts.encoding = "UTF-16 without a byte-order mark";
        // Its characters as the line ends take them: the bytes that are not zero.
        facts.lineEnds.clear();
        for (const char c : bytes) {
            if (c != '\0') facts.lineEnds += c;
        }
    }
    // The plug-in's own reading, once: its verdict, and the text it parsed.
    const SettingsReading reading = ReadSettingsFile(path.c_str());
    facts.status = reading.status;
    facts.parsedText = reading.text;
    facts.valueSpelling = reading.spelling;
    facts.unspellableLine = reading.line;
    ApplicationFolderOf(reading, folder, value);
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
    facts.executableLength = executable.size();
    facts.companionFound = StateOf(executable) == PathState::kFile;
    if (facts.companionFound) {
        const std::string head = ReadHead(executable);
        facts.companionSize = FileSize(executable);
        const uint16_t machine = MachineOf(head);
        facts.companionIsProgram = machine == kMachineX64 || machine == kMachineX86;
    }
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
