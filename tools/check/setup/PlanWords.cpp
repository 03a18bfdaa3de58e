/*
 * Renders a plan as dry-run text in one of two forms. The first is a single paragraph saying it
 * stops, with its exit code and reason. The second lists the steps it would take, one indented
 * line each, and ends with exit code 0 or with a stop the pages could still mend. Both renderers
 * share Line and Stops, and each step line passes through ShownUtf8 to stay ASCII.
 */
#include "setup/PlanWords.h"

#include "common/SharedNames.h"
#include "setup/Utf.h"

namespace check {

namespace {

// One line, shown in ASCII, indented under the first.
void Line(std::string& text, const std::string& line) { text += "  " + ShownUtf8(line) + "\n"; }

// Example: exit code 5 and the command "setup /S" give "The setup /S would stop before changing
// anything, with exit code 5:", followed by the message indented on the next line.
std::string Stops(const PlanStop& stop, const std::string& command) {
    return "The " + command + " would stop before changing anything, with exit code " +
           std::to_string(stop.exitCode) + ":\n  " + ShownUtf8(stop.message) + "\n";
}

std::string SettingsWords(const InstallPlan& plan) {
    switch (plan.settings) {
        case SettingsOutcome::kAlreadyNamed:
            return "keep your settings file " + plan.settingsFile + ", which names that folder already";
        case SettingsOutcome::kKeepWorking:
            return "keep your settings file " + plan.settingsFile + ", which names a folder that holds " +
                   names::kCompanionFile + ", as the folder above holds none";
        case SettingsOutcome::kWrite: break;
    }
    return "write your settings file " + plan.settingsFile + " naming that folder (an earlier one that names "
                                                             "another is kept as " +
           names::kSettingsFile + ".bak)";
}

}  // namespace

std::string InstallPlanWords(const InstallPlan& plan, const std::string& command) {
    // An empty command gives just "setup"; "/S" gives "setup /S".
    const std::string setup = "setup" + std::string(command.empty() ? "" : " " + command);
    // A silent setup stops at its first stop, and a stop at the start has no later page to mend
    // it, so in either case no steps are listed.
    if (plan.stop.exitCode != 0 && (plan.silent || plan.start.exitCode != 0)) return Stops(plan.stop, setup);
    std::string text = "The " + setup + " would:\n";
    if (plan.downgrade) {
        Line(text, "replace version " + plan.installedVersion + ", a newer one, with " + plan.version +
                       (plan.silent ? " (/DOWNGRADE)" : " (the pages ask first)"));
    } else if (plan.installedVersion == plan.version) {
        Line(text, "repair the installed version " + plan.version);
    } else if (!plan.installedVersion.empty()) {
        Line(text, "replace the installed version " + plan.installedVersion + " with " + plan.version);
    }
    Line(text, "install " + plan.module + " (" + (plan.generation == names::kEarlierGeneration ? "earlier" : "later") +
                   " generation) as " + plan.moduleFile + (plan.replacesModule ? ", replacing the one there" : ""));
    // Details get two more blanks on top of Line's two, so they sit at four under the install
    // line.
    for (const std::string& detail : plan.details) Line(text, "  " + detail);
    if (!plan.makesFolder.empty()) Line(text, "make the folder " + plan.makesFolder);
    for (const std::string& copy : plan.copies) Line(text, "remove the earlier copy " + copy);
    for (const std::string& left : plan.leftovers) Line(text, "remove " + left + ", left by a setup that ended");
    std::string tools;
    // Each tool is followed by a comma and a blank, so the uninstaller's name ends the list: tools
    // a and b give "write a, b, <uninstaller> into <folder>", and no tools give the uninstaller
    // alone.
    for (const std::string& tool : plan.tools) tools += tool + ", ";
    Line(text, "write " + tools + names::kUninstaller + " into " + plan.toolsFolder);
    Line(text, "take the application's folder " + plan.applicationFolder + " (" + plan.applicationSource + (plan.applicationHoldsCompanion ? "" : std::string(", which holds no ") + names::kCompanionFile) + ")");
    Line(text, SettingsWords(plan));
    Line(text, "register " + plan.settingsCommand + " as every user's first-logon step, version " +
                   plan.firstLogonVersion);
    if (!plan.earlierFolder.empty()) Line(text, "leave the earlier plug-in folder " + plan.earlierFolder);
    // Reached only for an interactive setup whose start goes on, so the stop belongs to a later
    // page and is told after the steps.
    if (plan.stop.exitCode != 0) {
        text += "but would stop first, with exit code " + std::to_string(plan.stop.exitCode) + ", unless the pages mend it:\n";
        Line(text, plan.stop.message);
    } else {
        text += "and end with exit code 0.\n";
    }
    return text;
}

std::string UninstallPlanWords(const UninstallPlan& plan, const std::string& command) {
    const std::string uninstaller = "uninstaller" + std::string(command.empty() ? "" : " " + command);
    // Unlike the setup, any stop ends the text at once, silent or not.
    if (plan.stop.exitCode != 0) return Stops(plan.stop, uninstaller);
    std::string text = "The " + uninstaller + " would:\n";
    for (const std::string& module : plan.modules) Line(text, "remove the plug-in " + module);
    for (const std::string& left : plan.leftovers) Line(text, "remove " + left + ", left by a setup that ended");
    if (!plan.moduleFolder.empty()) Line(text, "remove the folder " + plan.moduleFolder + " when it is left empty");
    if (!plan.folderMade.empty()) {
        Line(text, "remove " + plan.pluginFolder + " and the folders above it up to " + plan.folderMade +
                       ", which the setup made, when they are left empty");
    }
    Line(text, std::string("remove ") + names::kCheckFile + ", " + names::kGuideFile + ", " + names::kUninstaller +
                   " and the folder " + plan.toolsFolder);
    Line(text, "remove the uninstall entry and every user's first-logon step");
    // Here details keep the steps' own indent, without the extra blanks the setup's get.
    for (const std::string& detail : plan.details) Line(text, detail);
    text += "and end with exit code 0.\n";
    return text;
}

}  // namespace check
