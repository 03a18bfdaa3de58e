/*
 * Builds the starting test computer: setup facts with fixed folders, a version, Latin-1 text
 * conversion and a short-name lookup taken from the caller's map, plus a fake machine holding the
 * base folders. Started and Uninstalling turn an option string into a request, splitting it with
 * Words. SettingsName and Recorded then change given facts so a test can add a settings file or an
 * earlier install. Recorded also places files, so it must get the same machine the plan later runs
 * against.
 */
#include "setup/Computer.h"

#include "exchange/PathUtils.h"
#include "setup/SetupPaths.h"
#include "setup/Utf.h"
#include "support/FakeSpelling.h"

namespace test {

namespace {

// Splits at blanks outside quotation marks and drops the marks, so `/S "/APPDIR=Kelvane 4"` gives
// "/S" and "/APPDIR=Kelvane 4"; runs of blanks give no empty words.
std::vector<std::string> Words(const std::string& options) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool any = false;
    for (const char c : options) {
        if (c == '"') {
            quoted = !quoted;
            // A quotation mark alone marks the word as present, so `""` becomes one empty
            // argument.
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any) words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) words.push_back(word);
    return words;
}

}  // namespace

check::SetupFacts Computer(const ShortNames& shortNames) {
    check::SetupFacts facts;
    facts.programFiles = kProgramFiles;
    facts.commonFiles = "C:\\Program Files\\Common Files";
    facts.version = "1.0.0";
    facts.settings.path = kSettingsFile;
    facts.text.toAnsi = Latin1;
    // The map is captured by value, so the lookup still works after the caller's map is gone; it
    // is keyed by the UTF-8 spelling and answers false for any folder not listed.
    facts.text.shortName = [shortNames](const std::u16string& path, std::u16string& shortPath) {
        const auto found = shortNames.find(check::Utf8(path));
        if (found == shortNames.end()) return false;
        shortPath = check::Utf16(found->second);
        return true;
    };
    return facts;
}

FakeMachine Machine() {
    FakeMachine machine;
    machine.Folder("C:\\Program Files\\Common Files").Folder("C:\\Users\\Ann");
    return machine;
}

check::SetupRequest Started(const std::string& options) {
    check::SetupRequest request;
    // The command line keeps the quoted setup path in front, while the arguments hold only the
    // options.
    request.line = "\"C:\\Users\\Ann\\Downloads\\setup.exe\" " + options;
    request.arguments = Words(options);
    return request;
}

check::SetupRequest Uninstalling(const std::string& options, const std::string& folder) {
    check::SetupRequest request = Started(options);
    request.action = check::SetupAction::kUninstall;
    request.uninstallerFolder = folder;
    return request;
}

void SettingsName(check::SetupFacts& facts, const std::string& folder) {
    facts.settings.exists = true;
    facts.settings.read = true;
    facts.settings.folder = check::CleanFolder(folder);
    std::string ansi;
    Latin1(check::Utf16(facts.settings.folder), ansi);
    // The ANSI form is the Latin-1 spelling of the cleaned folder, with a trailing separator
    // ensured.
    facts.settings.ansiFolder = EnsureTrailingSeparator(ansi, LeadBytes());
}

void Recorded(check::SetupFacts& facts, FakeMachine& machine, const std::string& version, const std::string& module) {
    check::RecordedInstall& recorded = facts.recorded;
    recorded.registered = true;
    recorded.displayVersion = version;
    recorded.pluginFolder = kShared;
    recorded.installLocation = std::string(kShared) + "\\Kelvane 4";
    recorded.pluginModule = recorded.installLocation + "\\" + module;
    recorded.uninstallString = std::string("\"") + kTools + "\\Uninstall.exe\"";
    // The module is placed as a plug-in copy with Copy's default version and x64 machine; both
    // tools are plain files.
    machine.Copy(recorded.pluginModule);
    machine.File(std::string(kTools) + "\\Uninstall.exe").File(std::string(kTools) + "\\Kelvane4-Check.exe");
}

}  // namespace test
