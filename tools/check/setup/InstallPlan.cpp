/*
 * Plans an installation from gathered facts, with only queries through machine. PlanInstall parses
 * the options and fills one InstallPlan through PlanModule, PlanCopies, PlanTools, PlanApplication
 * and PlanDetails, in that order. The order matters: PlanCopies needs the module folder and file
 * that PlanModule sets, and each step relies on the generation, module name and tools folder set
 * before them. Problems are recorded as PlanStop values at the point the setup would show them,
 * and StopAt keeps only the first reason at each point.
 */
#include "setup/InstallPlan.h"

#include "ExitCodes.h"
#include "common/SharedNames.h"
#include "setup/ApplicationFolder.h"
#include "setup/SetupOptions.h"
#include "setup/SetupPaths.h"
#include "setup/SetupVersion.h"

namespace check {

namespace {

// At most this many host installations are listed on the page; the rest are only counted in
// others.
constexpr size_t kHostChoices = 4;
const std::string kNothingChanged = "Nothing was changed.";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The first reason to stop at a point is the one given.
void StopAt(PlanStop& stop, int exitCode, const std::string& message) {
    // A stop whose exitCode is 0 counts as unset and may be filled. Once it holds a non-zero code,
    // later calls leave it unchanged.
    if (stop.exitCode == 0) stop = PlanStop{exitCode, message};
}

// Unlike the AddOnce in HostFolders, this one keeps the path as given and does not skip empty
// paths.
void AddOnce(std::vector<std::string>& paths, const std::string& path) {
    for (const std::string& known : paths) {
        if (SamePath(known, path)) return;
    }
    paths.push_back(path);
}

std::string Generation(const SetupRequest& request, const SetupOptions& options, const RecordedInstall& recorded) {
    // The request's choice comes first, then the option, then the generation already installed.
    if (!request.generation.empty()) return request.generation;
    if (!options.generation.empty()) return options.generation;
    // An upgrade keeps the generation installed.
    const std::string earlier = std::string(names::kEarlierModule) + names::kModuleSuffix;
    // A recorded module named like the earlier generation's module keeps the earlier generation.
    // Any other module, or none recorded, gives the later generation.
    return SamePath(LastName(recorded.pluginModule), earlier) ? names::kEarlierGeneration : names::kLaterGeneration;
}

// The highest level of folder that does not exist yet: what making it makes.
std::string FirstMissingFolder(const std::string& folder, const SetupMachine& machine) {
    // The loop walks up while each level is missing. For C:\A\B\C with only C:\A present, it
    // visits C:\A\B\C, then C:\A\B, stops at C:\A and returns C:\A\B. A folder that exists gives
    // "".
    std::string missing;
    for (std::string level = folder; !level.empty() && machine.KindOf(level) == PathKind::kMissing;
         level = ParentFolder(level)) {
        missing = level;
    }
    return missing;
}

// The plug-in folder and the module in it. Stops where they cannot work: at the
// start for /D=, on the page for the folder chosen there or by default.
void PlanModule(const SetupRequest& request, const SetupOptions& options, const SetupFacts& facts,
                const SetupMachine& machine, InstallPlan& plan) {
    std::string folder;
    std::string named = "The plug-in folder ";
    PlanStop* stop = &plan.pluginFolderPage;
    // Order of precedence: the page's choice, then /D=, then the recorded folder when its drive
    // root still exists, then the shared folder.
    if (request.pluginChosen) {
        folder = request.pluginFolder;
    } else if (options.pluginGiven) {
        folder = options.pluginFolder;
        named = "/D= names ";
        stop = &plan.start;
    } else if (IsFullPath(facts.recorded.pluginFolder) &&
               machine.KindOf(InFolder(PathRoot(facts.recorded.pluginFolder), "")) == PathKind::kFolder) {
        // An upgrade installs where the earlier version did.
        folder = facts.recorded.pluginFolder;
    } else {
        folder = SharedPluginFolder(facts.commonFiles);
    }
    plan.pluginFolder = CleanFolder(folder);
    plan.moduleFolder = InFolder(plan.pluginFolder, names::kPluginSubfolder);
    plan.moduleFile = InFolder(plan.moduleFolder, plan.module);
    const std::string shown = Quoted(plan.pluginFolder);
    // Checks go from the form of the path, to a reachable root, to the folder and the module's
    // folder not being files. The first failure returns before makesFolder or the earlier folder
    // is set.
    if (plan.pluginFolder.find('"') != std::string::npos || !IsFullPath(plan.pluginFolder)) {
        StopAt(*stop, kSetupBadOption,
               named + shown + ", which is no full path of a folder (C:\\... or \\\\server\\share\\...) without "
                               "quotation marks.");
        return;
    }
    const std::string root = PathRoot(plan.pluginFolder);
    if (machine.KindOf(InFolder(root, "")) != PathKind::kFolder) {
        StopAt(*stop, kSetupBadOption, named + shown + ", on " + root + ", which cannot be reached.");
        return;
    }
    if (machine.KindOf(plan.pluginFolder) == PathKind::kFile) {
        StopAt(*stop, kSetupBadOption, named + shown + ", which is a file, not a folder.");
        return;
    }
    if (machine.KindOf(plan.moduleFolder) == PathKind::kFile) {
        StopAt(*stop, kSetupBadOption,
               named + shown + ", where the module's folder " + plan.moduleFolder + " is a file, not a folder.");
        return;
    }
    switch (machine.ModuleAt(plan.moduleFile).kind) {
        case ModuleKind::kFolder:
            StopAt(*stop, kSetupBadOption, named + shown + ", where " + plan.moduleFile + " is a folder.");
            return;
        // A foreign file always stops on the plug-in folder page, not at *stop, even when the
        // folder came from /D=.
        case ModuleKind::kForeign:
            StopAt(plan.pluginFolderPage, kSetupForeignFile,
                   plan.moduleFile +
                       " is a file of the module's name that is not this plug-in, another maker's perhaps. The setup "
                       "neither replaces nor removes it: choose another plug-in folder, or move that file away first.");
            return;
        case ModuleKind::kCopy:
        // A copy of the plug-in or an empty file at the module's name marks the plan as replacing
        // the module. A missing file needs nothing more.
        case ModuleKind::kEmpty: plan.replacesModule = true; break;
        case ModuleKind::kMissing: break;
    }
    plan.makesFolder = FirstMissingFolder(plan.pluginFolder, machine);
    const RecordedInstall& recorded = facts.recorded;
    // When the folder moves away from the recorded one, the earlier folder is recorded, along with
    // whether the earlier install made it.
    if (!recorded.pluginFolder.empty() && !SamePath(recorded.pluginFolder, plan.pluginFolder)) {
        plan.earlierFolder = CleanFolder(recorded.pluginFolder);
        plan.earlierFolderMade = recorded.pluginFolderMade;
    }
    // folderMade is the folder this install makes. Otherwise, when the plug-in folder is
    // unchanged, it is the folder the earlier install made. When moving into a folder that already
    // exists, it is "".
    plan.folderMade = !plan.makesFolder.empty() ? plan.makesFolder
                      : plan.earlierFolder.empty() ? recorded.pluginFolderMade
                                                   : std::string();
}

// Every copy of the plug-in that a host would load besides the new module: in the
// folders the hosts read (with their subfolders), the module the earlier install
// recorded, and the chosen folder's own subfolder. A file of another maker is none.
void PlanCopies(const SetupFacts& facts, const SetupMachine& machine, InstallPlan& plan) {
    std::vector<std::string> folders = FoldersHostsRead(facts.commonFiles, facts.hosts);
    folders.push_back(plan.moduleFolder);
    std::vector<std::string> candidates;
    for (const std::string& folder : folders) {
        for (const std::string& file : machine.ModuleFilesIn(folder)) candidates.push_back(file);
    }
    if (!facts.recorded.pluginModule.empty()) candidates.push_back(facts.recorded.pluginModule);
    for (const std::string& file : candidates) {
        // plan.moduleFile is the file being installed, so it is never counted as an extra copy.
        // Duplicates are dropped by SamePath.
        if (SamePath(file, plan.moduleFile)) continue;
        if (machine.ModuleAt(file).kind == ModuleKind::kCopy) AddOnce(plan.copies, file);
    }
    // Stray .new files are looked for in the module folder and the tools folder.
    plan.leftovers = Leftovers(plan.moduleFolder, plan.toolsFolder, machine);
}

// The tools the setup writes: those whose installed file differs from its own. A file
// that is the same stays untouched, even while a program holds it open.
void PlanTools(const SetupFacts& facts, const SetupMachine& machine, InstallPlan& plan) {
    for (const char* tool : {names::kCheckFile, names::kGuideFile}) {
        const std::string installed = InFolder(plan.toolsFolder, tool);
        // With no payload folder known, every tool is written; otherwise only those whose bytes
        // differ.
        if (facts.payload.empty() || !machine.SameBytes(InFolder(facts.payload, tool), installed)) {
            plan.tools.push_back(tool);
        }
    }
}

void PlanApplication(const SetupRequest& request, const SetupOptions& options, const SetupFacts& facts,
                     const SetupMachine& machine, InstallPlan& plan) {
    FolderUse use;
    // A folder chosen on the page beats /APPDIR=, and either one bypasses the default search.
    // holdsCompanion is tested only for a usable folder.
    if (request.applicationChosen || options.applicationGiven) {
        use = UseApplicationFolder(request.applicationChosen ? request.applicationFolder : options.applicationFolder,
                                   facts.text);
        plan.applicationSource = request.applicationChosen ? "chosen on the page" : "given by /APPDIR=";
        plan.applicationHoldsCompanion = use.usable && HoldsCompanion(use.folder, machine);
    } else {
        const ApplicationChoice choice = DefaultApplicationFolder(facts, machine);
        use = choice.use;
        plan.applicationSource = choice.source;
        plan.applicationHoldsCompanion = choice.holdsCompanion;
    }
    plan.applicationFolder = use.folder;
    if (!use.usable) {
        // An unusable folder stops on the page when it was chosen there or found by default. Only
        // an /APPDIR= folder that no page choice replaced stops at the start.
        if (request.applicationChosen || !options.applicationGiven) {
            StopAt(plan.applicationFolderPage, kSetupBadOption,
                   Quoted(use.folder) + " " + use.problem + ". Choose a folder with its full path, such as " +
                       InFolder(facts.programFiles, names::kApplicationFolderName) + ".");
        } else {
            StopAt(plan.start, kSetupBadOption, "/APPDIR= names " + Quoted(use.folder) + ", which " + use.problem + ".");
        }
        return;
    }
    // This is not a stop: only a question is prepared, and the plan goes on.
    if (!plan.applicationHoldsCompanion) {
        plan.noCompanionQuestion = use.folder + " does not hold " + names::kCompanionFile +
                                   " (yet). The plug-in starts the application from this folder. Use it anyway, for "
                                   "an application that you install there later?";
    }
    const UserSettings& settings = facts.settings;
    plan.settingsFile = settings.path;
    // The folders are compared in use.ansi form, the form the plug-in will use, not as typed.
    if (settings.read && settings.ansiFolder == use.ansi) {
        plan.settings = SettingsOutcome::kAlreadyNamed;
    } else if (settings.read && !plan.applicationHoldsCompanion && HoldsCompanion(settings.folder, machine)) {
        plan.settings = SettingsOutcome::kKeepWorking;
    }
    // --keep-working: the check program, not the setup, keeps a working file, so
    // that every user's first-logon step keeps theirs too.
    plan.settingsCommand = Quoted(InFolder(plan.toolsFolder, names::kCheckFile)) + " --write-settings " +
                           QuotedArgument(use.folder) + " --force --keep-working";
    plan.firstLogonVersion =
        FirstLogonVersion(facts.version, facts.firstLogon.version, facts.firstLogon.command, plan.settingsCommand);
}

void PlanDetails(InstallPlan& plan) {
    const std::string host = names::kHostName;
    // Gives at most two lines: one about the host's machine, and a warning when the earlier
    // generation is planned for an ARM64 host.
    if (!plan.hostProgram.empty()) {
        plan.details.push_back(plan.hostArm64 ? host + " here is an ARM64 program, which loads only ARM64 modules: " +
                                                    plan.hostProgram
                                              : host + " here loads x64 modules: " + plan.hostProgram);
    } else if (plan.hostArm64) {
        plan.details.push_back("No " + host + " is registered; on this Windows on ARM it runs as an ARM64 program.");
    }
    if (plan.generation == names::kEarlierGeneration && plan.hostArm64) {
        plan.details.push_back(std::string("The earlier generation has no ARM64 module: ") + plan.module +
                               " loads only in an x64 " + host + ".");
    }
}

}  // namespace

// Lists files named after a module or tool with the new-file suffix that exist in the module or
// tools folder. An empty folder name adds nothing.
std::vector<std::string> Leftovers(const std::string& moduleFolder, const std::string& toolsFolder,
                                   const SetupMachine& machine) {
    std::vector<std::string> left;
    const auto add = [&](const std::string& folder, const std::string& name) {
        const std::string path = InFolder(folder, name + names::kNewSuffix);
        if (!folder.empty() && machine.KindOf(path) == PathKind::kFile) left.push_back(path);
    };
    for (const char* module : {names::kEarlierModule, names::kLaterModule, names::kLaterArm64Module}) {
        add(moduleFolder, std::string(module) + names::kModuleSuffix);
    }
    for (const char* tool : {names::kCheckFile, names::kGuideFile, names::kUninstaller}) add(toolsFolder, tool);
    return left;
}

std::string ModuleFileName(const std::string& generation, bool arm64) {
    // The earlier generation has one module whatever the machine; the later generation picks its
    // ARM64 or x64 module.
    if (generation == names::kEarlierGeneration) return std::string(names::kEarlierModule) + names::kModuleSuffix;
    return std::string(arm64 ? names::kLaterArm64Module : names::kLaterModule) + names::kModuleSuffix;
}

std::string QuotedArgument(const std::string& folder) {
    return Quoted(!folder.empty() && folder.back() == '\\' ? folder + "\\" : folder);
}

InstallPlan PlanInstall(const SetupRequest& request, const SetupFacts& facts, const SetupMachine& machine) {
    InstallPlan plan;
    const SetupOptions options = ParseSetupOptions(request.arguments, request.line);
    plan.silent = options.silent;
    plan.version = facts.version;
    // An option error ends planning at once: plan.stop is set directly and no other part of the
    // plan is filled in.
    if (!options.error.empty()) {
        StopAt(plan.start, kSetupBadOption, options.error + " " + SetupUsage() + " " + kNothingChanged);
        plan.stop = plan.start;
        return plan;
    }
    // The function does not return here. The rest of the plan is still filled, and this start stop
    // comes first when plan.stop is chosen at the end.
    if (!facts.administrator) {
        StopAt(plan.start, kSetupNotAdministrator,
               "Run this with administrator rights: it writes below Program Files. " + kNothingChanged);
    }

    // downgrade is local. It takes part in choosing plan.stop at the end but is not kept as a
    // field of the plan.
    PlanStop downgrade;
    if (facts.recorded.registered) plan.installedVersion = facts.recorded.displayVersion;
    // installedVersion stays empty when no earlier install is registered.
    plan.downgrade = IsNewerVersion(plan.installedVersion, facts.version);
    // Either /DOWNGRADE or a choice on the page lets a downgrade go ahead. Otherwise both a
    // question and a stop are prepared.
    if (plan.downgrade && !options.downgrade && !request.downgradeChosen) {
        plan.downgradeQuestion = "Version " + plan.installedVersion + " of the " + names::kSetupProduct +
                                 " is installed, a newer one than this setup's " + facts.version + ". Replace it with " +
                                 facts.version + "?";
        StopAt(downgrade, kSetupNewerInstalled,
               "Version " + plan.installedVersion + " is installed, a newer one than this setup's " + facts.version +
                   "; /DOWNGRADE replaces it. " + kNothingChanged);
    }

    plan.generation = Generation(request, options, facts.recorded);
    const HostMachineChoice host = ChooseHostMachine(facts.hostProgram, facts.nativeArm64, machine);
    plan.hostArm64 = host.arm64;
    plan.hostProgram = host.program;
    plan.module = ModuleFileName(plan.generation, host.arm64);
    // laterModule is named for the host's machine whatever generation is planned.
    plan.laterModule = ModuleFileName(names::kLaterGeneration, host.arm64);
    plan.sharedFolder = SharedPluginFolder(facts.commonFiles);
    plan.hosts = ChooseHostsToOffer(facts.hosts, kHostChoices);
    plan.toolsFolder = InFolder(facts.programFiles, names::kToolsFolder);
    PlanModule(request, options, facts, machine, plan);
    PlanCopies(facts, machine, plan);
    PlanTools(facts, machine, plan);
    PlanApplication(request, options, facts, machine, plan);
    PlanDetails(plan);

    // A running host stops only at the files step, which is checked after the start, the downgrade
    // and both pages.
    if (facts.hostRunning) {
        StopAt(plan.files, kSetupHostRunning,
               std::string(names::kHostName) + " is running (\"" + names::kHostProcess + "\"). Save your work, quit " +
                   names::kHostName + ", then try again.");
    }
    for (const PlanStop* stop : {&plan.start, &downgrade, &plan.pluginFolderPage, &plan.applicationFolderPage,
                                 &plan.files}) {
        StopAt(plan.stop, stop->exitCode, stop->message);
    }
    return plan;
}

}  // namespace check
