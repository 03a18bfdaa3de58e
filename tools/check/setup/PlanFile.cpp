/*
 * Turns an install or uninstall plan into the INI text the setup's script reads. IniText appends
 * sections and name=value lines to one string, and a value belongs to the last section opened. So
 * the plan's own values, written right after the Plan stop, land inside the Plan section. Each
 * page's stop becomes a section of Exit, Message and Ask, and each list becomes a section numbered
 * from 1.
 */
#include "setup/PlanFile.h"

#include <vector>

namespace check {

namespace {

class IniText {
public:
    void Section(const std::string& name) { text_ += "[" + name + "]\r\n"; }

    // The profile functions take away one pair of quotation marks around a value and
    // end it at a line end: a second pair keeps the first, and a line end is a blank.
    void Value(const std::string& name, std::string value) {
        for (char& c : value) {
            if (c == '\r' || c == '\n') c = ' ';
        }
        // Example: a value "C:\Apps" that arrives with its quotation marks is written as
        // ""C:\Apps"", and the reader's removal of one pair gives back the quoted text; a lone
        // quotation mark is too short to be wrapped.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = "\"" + value + "\"";
        text_ += name + "=" + value + "\r\n";
    }

    void Value(const std::string& name, bool value) { Value(name, std::string(value ? "1" : "0")); }

    // Every stop section gets all three keys, so a stop without a question still writes an empty
    // Ask= line, and Exit=0 means that point goes on.
    void Stop(const std::string& section, const PlanStop& stop, const std::string& question = std::string()) {
        Section(section);
        Value("Exit", std::to_string(stop.exitCode));
        Value("Message", stop.message);
        Value("Ask", question);
    }

    void List(const std::string& section, const std::vector<std::string>& items) {
        Section(section);
        // Keys run from 1 to n with no gap, since the reader ends a list at the first missing
        // number; an empty list leaves a section with no keys.
        for (size_t i = 0; i < items.size(); ++i) Value(std::to_string(i + 1), items[i]);
    }

    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

}  // namespace

std::string InstallPlanFile(const InstallPlan& p) {
    IniText ini;
    ini.Stop("Plan", p.stop);
    ini.Value("Silent", p.silent);
    ini.Value("Generation", p.generation);
    ini.Value("Module", p.module);
    ini.Value("LaterModule", p.laterModule);
    ini.Value("HostArm64", p.hostArm64);
    ini.Value("PluginFolder", p.pluginFolder);
    ini.Value("ModuleFolder", p.moduleFolder);
    ini.Value("ModuleFile", p.moduleFile);
    ini.Value("ReplacesModule", p.replacesModule);
    ini.Value("MakesFolder", p.makesFolder);
    ini.Value("FolderMade", p.folderMade);
    ini.Value("EarlierFolder", p.earlierFolder);
    ini.Value("EarlierFolderMade", p.earlierFolderMade);
    ini.Value("ToolsFolder", p.toolsFolder);
    ini.Value("ApplicationFolder", p.applicationFolder);
    ini.Value("SettingsCommand", p.settingsCommand);
    ini.Value("FirstLogonVersion", p.firstLogonVersion);
    ini.Stop("Start", p.start, p.downgradeQuestion);
    ini.Stop("PluginFolderPage", p.pluginFolderPage);
    ini.Stop("ApplicationFolderPage", p.applicationFolderPage, p.noCompanionQuestion);
    ini.Stop("Files", p.files);
    ini.Section("Hosts");
    ini.Value("Shared", p.sharedFolder);
    // Each offered installation takes two keys with the same number, its name as N and its folder
    // as FolderN, so the numbered run still ends at the first missing N.
    for (size_t i = 0; i < p.hosts.shown.size(); ++i) {
        ini.Value(std::to_string(i + 1), p.hosts.shown[i].name);
        ini.Value("Folder" + std::to_string(i + 1), p.hosts.shown[i].folder);
    }
    ini.Value("Others", std::to_string(p.hosts.others));
    ini.List("Copies", p.copies);
    ini.List("Leftovers", p.leftovers);
    ini.List("Tools", p.tools);
    ini.List("Details", p.details);
    return ini.Text();
}

std::string UninstallPlanFile(const UninstallPlan& p) {
    IniText ini;
    ini.Stop("Plan", p.stop);
    ini.Value("Silent", p.silent);
    ini.Value("ModuleFolder", p.moduleFolder);
    ini.Value("PluginFolder", p.pluginFolder);
    ini.Value("FolderMade", p.folderMade);
    ini.Value("ToolsFolder", p.toolsFolder);
    ini.Value("Confirmation", p.confirmation);
    ini.Stop("Start", p.start);
    ini.Stop("Files", p.files);
    ini.List("Modules", p.modules);
    ini.List("Leftovers", p.leftovers);
    ini.List("Details", p.details);
    return ini.Text();
}

}  // namespace check
