#include "support/TestProfile.h"

#include <windows.h>
#include <shlobj.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "common/SharedNames.h"
#include "support/AnsiText.h"

namespace test {

namespace {

constexpr const char* kUserVariable = "WINEUSERNAME";

std::string QueryProfileFolder() {
    char buffer[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, buffer))) return std::string();
    return buffer;
}

}  // namespace

bool RunsUnderWine() {
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool TestProfile::Activate(const std::string& nameEnding) {
    if (active_ || !RunsUnderWine()) return false;
    const std::string original = QueryProfileFolder();
    const size_t cut = original.find_last_of('\\');
    if (cut == std::string::npos) return false;

    // A name with spaces, unique per process and per fixture. The system converts it
    // from the ANSI code page, as it does all narrow text.
    static int serial = 0;
    const std::string user =
        "kelvane test " + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++serial) + nameEnding;
    const std::string folder = original.substr(0, cut + 1) + user;
    // Process ids come round again: a folder an earlier process could not remove
    // must not hand its files to this one.
    std::error_code ignored;
    std::filesystem::remove_all(WideFromAnsi(folder), ignored);
    std::filesystem::create_directories(WideFromAnsi(folder));

    char previous[256] = {};
    const DWORD length = GetEnvironmentVariableA(kUserVariable, previous, sizeof previous);
    hadPreviousUser_ = length > 0 && length < sizeof previous;
    previousUser_ = hadPreviousUser_ ? previous : "";
    SetEnvironmentVariableA(kUserVariable, user.c_str());
    folder_ = folder + "\\";
    active_ = true;
    return QueryProfileFolder() == folder;
}

TestProfile::~TestProfile() {
    if (!active_) return;
    SetEnvironmentVariableA(kUserVariable, hadPreviousUser_ ? previousUser_.c_str() : nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(WideFromAnsi(folder_), ignored);
}

bool TestProfile::HideProfileFolder() const {
    // Wine refuses a user name with a backslash in it.
    SetEnvironmentVariableA(kUserVariable, "no\\profile");
    return active_ && QueryProfileFolder().empty();
}

std::string TestProfile::SettingsPath() const {
    return folder_ + names::kSettingsFolder + "\\" + names::kSettingsFile;
}

void TestProfile::WriteSettings(const std::string& bytes) const { WriteFileBytes(SettingsPath(), bytes); }

void TestProfile::RemoveSettings() const {
    std::error_code ignored;
    std::filesystem::remove(WideFromAnsi(SettingsPath()), ignored);
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    const std::filesystem::path target(WideFromAnsi(path));
    std::filesystem::create_directories(target.parent_path());
    std::ofstream file(target, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace test
