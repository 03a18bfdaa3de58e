// The setup's plan on computers written as tables: where it stops and with which
// exit code, which module goes where, which copies go, which folder the settings
// name. Each finding of the administrators' trials is a row here.
#include "setup/InstallPlan.h"

#include <gtest/gtest.h>

#include "setup/Computer.h"

namespace {

using check::InstallPlan;
using check::ModuleKind;
using check::SettingsOutcome;
using test::FakeMachine;
using test::kShared;
using test::kTools;

const std::string kModuleFolder = std::string(kShared) + "\\Kelvane 4";
const std::string kStandIn = "C:\\Program Files\\Kelvane 4";  // the application's usual folder

// A computer with the application installed where the setup looks first.
FakeMachine WithApplication() {
    FakeMachine machine = test::Machine();
    machine.File(kStandIn + "\\Kelvane 4.exe", test::kX64);
    return machine;
}

InstallPlan Plan(const std::string& options, const check::SetupFacts& facts, const FakeMachine& machine) {
    return check::PlanInstall(test::Started(options), facts, machine);
}

TEST(InstallPlan, ByDefault) {
    const FakeMachine machine = WithApplication();
    const InstallPlan plan = Plan("/S", test::Computer(), machine);
    EXPECT_EQ(plan.stop.exitCode, 0) << plan.stop.message;
    EXPECT_EQ(plan.module, "Kelvane4_PH7_x64.8be");
    EXPECT_EQ(plan.moduleFile, kModuleFolder + "\\Kelvane4_PH7_x64.8be");
    EXPECT_FALSE(plan.replacesModule);
    // The shared folder is made down from Adobe, which the uninstaller may remove again.
    EXPECT_EQ(plan.makesFolder, "C:\\Program Files\\Common Files\\Adobe");
    EXPECT_EQ(plan.folderMade, "C:\\Program Files\\Common Files\\Adobe");
    EXPECT_EQ(plan.toolsFolder, kTools);
    EXPECT_EQ(plan.tools, (std::vector<std::string>{"Kelvane4-Check.exe", "INSTALL.txt"}));
    EXPECT_EQ(plan.applicationFolder, kStandIn);
    EXPECT_EQ(plan.settingsCommand, "\"" + std::string(kTools) +
                                        "\\Kelvane4-Check.exe\" --write-settings \"C:\\Program Files\\Kelvane 4\" "
                                        "--force --keep-working");
    EXPECT_EQ(plan.firstLogonVersion, "1,0,0,0");
    EXPECT_EQ(plan.settings, SettingsOutcome::kWrite);
}

// Every stop before anything changes, with its exit code, in the order a silent setup
// meets them.
TEST(InstallPlan, StopsBeforeAnythingChanges) {
    const struct {
        const char* name;
        const char* options;
        void (*computer)(check::SetupFacts&, FakeMachine&);
        int exitCode;
        const char* message;  // its beginning
    } rows[] = {
        {"an unknown option", "/S /FOO", nullptr, 4, "\"/FOO\" is not an option of this setup."},
        {"/APPDIR= relative", "/S \"/APPDIR=Kelvane 4\"", nullptr, 4, "/APPDIR= names \"Kelvane 4\", which is no full path"},
        {"/APPDIR= that the code page cannot spell, no short name", "/S /APPDIR=C:\\Программы\\Kelvane",
         nullptr, 4, "/APPDIR= names \"C:\\Программы\\Kelvane\", which has characters that this computer's language"},
        {"/D= relative", "/S /D=Plugins", nullptr, 4, "/D= names \"Plugins\", which is no full path"},
        {"/D= on a drive that is not there", "/S /D=Q:\\Plugins", nullptr, 4,
         "/D= names \"Q:\\Plugins\", on Q:, which cannot be reached."},
        {"/D= on a share that is not there", "/S /D=\\\\nohost\\noshare\\Plugins", nullptr, 4,
         "/D= names \"\\\\nohost\\noshare\\Plugins\", on \\\\nohost\\noshare, which cannot be reached."},
        {"/D= names a file", "/S /D=C:\\Tools\\notes.txt",
         [](check::SetupFacts&, FakeMachine& m) { m.File("C:\\Tools\\notes.txt"); }, 4,
         "/D= names \"C:\\Tools\\notes.txt\", which is a file, not a folder."},
        {"the module's folder is a file", "/S /D=C:\\Blocked",
         [](check::SetupFacts&, FakeMachine& m) { m.File("C:\\Blocked\\Kelvane 4"); }, 4,
         "/D= names \"C:\\Blocked\", where the module's folder C:\\Blocked\\Kelvane 4 is a file"},
        {"not an administrator", "/S",
         [](check::SetupFacts& f, FakeMachine&) { f.administrator = false; }, 3,
         "Run this with administrator rights"},
        {"another maker's file where the module goes", "/S",
         [](check::SetupFacts&, FakeMachine& m) {
             m.Module(std::string(kShared) + "\\Kelvane 4\\Kelvane4_PH7_x64.8be", ModuleKind::kForeign);
         },
         7, "C:\\Program Files\\Common Files\\Adobe\\Plug-Ins\\CC\\Kelvane 4\\Kelvane4_PH7_x64.8be is a file of the "
            "module's name that is not this plug-in"},
        {"a folder where the module goes", "/S",
         [](check::SetupFacts&, FakeMachine& m) {
             m.Folder(std::string(kShared) + "\\Kelvane 4\\Kelvane4_PH7_x64.8be");
         },
         4, "The plug-in folder \"C:\\Program Files\\Common Files\\Adobe\\Plug-Ins\\CC\", where"},
        {"a newer version installed", "/S",
         [](check::SetupFacts& f, FakeMachine& m) { test::Recorded(f, m, "9.1.0"); }, 8,
         "Version 9.1.0 is installed, a newer one than this setup's 1.0.0; /DOWNGRADE replaces it."},
        {"the host runs", "/S", [](check::SetupFacts& f, FakeMachine&) { f.hostRunning = true; }, 2,
         "Adobe Photoshop is running (\"Photoshop.exe\")"},
        // The first reason wins: options, then rights, then the version, the folder, the host.
        {"a wrong option beside everything", "/S /FOO",
         [](check::SetupFacts& f, FakeMachine&) {
             f.administrator = false;
             f.hostRunning = true;
         },
         4, "\"/FOO\""},
        {"no rights and the host runs", "/S",
         [](check::SetupFacts& f, FakeMachine&) {
             f.administrator = false;
             f.hostRunning = true;
         },
         3, "Run this"},
        {"a newer version and the host runs", "/S",
         [](check::SetupFacts& f, FakeMachine& m) {
             test::Recorded(f, m, "9.1.0");
             f.hostRunning = true;
         },
         8, "Version 9.1.0"},
    };
    for (const auto& row : rows) {
        check::SetupFacts facts = test::Computer();
        FakeMachine machine = WithApplication();
        if (row.computer != nullptr) row.computer(facts, machine);
        const InstallPlan plan = Plan(row.options, facts, machine);
        EXPECT_EQ(plan.stop.exitCode, row.exitCode) << row.name << ": " << plan.stop.message;
        EXPECT_EQ(plan.stop.message.substr(0, std::string(row.message).size()), row.message) << row.name;
    }
}

// The pages ask at their own points: a wrong option or missing rights end the setup at
// the start; a newer version is a question there; the folders are judged as each page
// is left; the host just before the files.
TEST(InstallPlan, EachPageItsOwnStop) {
    check::SetupFacts facts = test::Computer();
    FakeMachine machine = WithApplication();
    test::Recorded(facts, machine, "9.1.0");
    machine.Module(std::string(kShared) + "\\Kelvane 4\\Kelvane4_PH7_x64.8be", ModuleKind::kForeign);
    facts.hostRunning = true;
    const InstallPlan pages = Plan("", facts, machine);
    EXPECT_EQ(pages.start.exitCode, 0);
    EXPECT_EQ(pages.downgradeQuestion,
              "Version 9.1.0 of the Kelvane 4 export plug-in is installed, a newer one than this setup's 1.0.0. "
              "Replace it with 1.0.0?");
    EXPECT_EQ(pages.pluginFolderPage.exitCode, 7);
    EXPECT_EQ(pages.applicationFolderPage.exitCode, 0);
    EXPECT_EQ(pages.files.exitCode, 2);

    // The user agreed to the downgrade and chose another plug-in folder and an
    // application folder of their own.
    check::SetupRequest chosen = test::Started("");
    chosen.downgradeChosen = true;
    chosen.pluginChosen = true;
    chosen.pluginFolder = "C:\\Program Files\\Adobe\\Adobe Photoshop 2022\\Plug-ins\\";
    chosen.applicationChosen = true;
    chosen.applicationFolder = "C:\\Later";
    machine.Folder("C:\\Program Files\\Adobe\\Adobe Photoshop 2022\\Plug-ins");
    const InstallPlan again = check::PlanInstall(chosen, facts, machine);
    EXPECT_EQ(again.downgradeQuestion, "");
    EXPECT_EQ(again.pluginFolderPage.exitCode, 0) << again.pluginFolderPage.message;
    EXPECT_EQ(again.pluginFolder, "C:\\Program Files\\Adobe\\Adobe Photoshop 2022\\Plug-ins");
    EXPECT_EQ(again.applicationFolder, "C:\\Later");
    EXPECT_EQ(again.noCompanionQuestion,
              "C:\\Later does not hold Kelvane 4.exe (yet). The plug-in starts the application from this folder. "
              "Use it anyway, for an application that you install there later?");
    // A downgrade keeps the first-logon step's version from going down.
    facts.firstLogon = {"9,1,0,0", "earlier command"};
    EXPECT_EQ(check::PlanInstall(chosen, facts, machine).firstLogonVersion, "9,1,0,1");

    // A folder typed on the page that cannot work stops there, not at the start.
    chosen.applicationFolder = "Kelvane 4";
    const InstallPlan typed = check::PlanInstall(chosen, facts, machine);
    EXPECT_EQ(typed.start.exitCode, 0);
    EXPECT_EQ(typed.applicationFolderPage.exitCode, 4);
    EXPECT_EQ(typed.applicationFolderPage.message,
              "\"Kelvane 4\" is no full path of a folder (C:\\... or \\\\server\\share\\...) "
              "without quotation marks inside. Choose a folder with its full path, such as "
              "C:\\Program Files\\Kelvane 4.");
    // One pair of quotation marks around it is no part of the folder; one inside it is.
    chosen.applicationFolder = "\"C:\\Later\"";
    EXPECT_EQ(check::PlanInstall(chosen, facts, machine).applicationFolder, "C:\\Later");
    chosen.applicationFolder = "C:\\La\"ter";
    EXPECT_EQ(check::PlanInstall(chosen, facts, machine).applicationFolderPage.exitCode, 4);
}

// The folder rules are the plug-in's own: forward slashes, and a folder the code page
// cannot spell by its short name, as --write-settings writes it.
TEST(InstallPlan, ApplicationFolderByThePluginsRules) {
    check::SetupFacts facts = test::Computer({{"C:\\Программы", "C:\\PROGRA~2"}});
    FakeMachine machine = WithApplication();
    machine.File("C:\\Программы\\Kelvane\\Kelvane 4.exe");
    const InstallPlan slashes = Plan("/S /APPDIR=C:/Apps/Kelvane", facts, machine);
    EXPECT_EQ(slashes.stop.exitCode, 0) << slashes.stop.message;
    EXPECT_EQ(slashes.applicationFolder, "C:\\Apps\\Kelvane");
    const InstallPlan shortName = Plan("/S /APPDIR=C:\\Программы\\Kelvane", facts, machine);
    EXPECT_EQ(shortName.stop.exitCode, 0) << shortName.stop.message;
    EXPECT_EQ(shortName.applicationFolder, "C:\\Программы\\Kelvane");
    EXPECT_TRUE(shortName.applicationHoldsCompanion);
    // The companion's own path, as "Copy as path" gives it, stands for its folder.
    const InstallPlan pasted = Plan("/S /APPDIR=C:\\Programs\\Kelvane 4.exe", facts, machine);
    EXPECT_EQ(pasted.applicationFolder, "C:\\Programs");
}

// Where the settings file will point when nobody says: a working settings file, then
// the first App Paths entry whose folder holds the application, then the first usable
// one, then the usual folder.
TEST(InstallPlan, ApplicationFolderByDefault) {
    const struct {
        const char* name;
        void (*computer)(check::SetupFacts&, FakeMachine&);
        const char* folder;
        SettingsOutcome settings;
    } rows[] = {
        {"nothing registered", nullptr, "C:\\Program Files\\Kelvane 4", SettingsOutcome::kWrite},
        {"App Paths of the computer",
         [](check::SetupFacts& f, FakeMachine& m) {
             f.machineCompanion.program = "\"C:\\Apps\\Kelvane 4\\Kelvane 4.exe\"";
             m.File("C:\\Apps\\Kelvane 4\\Kelvane 4.exe");
         },
         "C:\\Apps\\Kelvane 4", SettingsOutcome::kWrite},
        {"App Paths of the user before the computer's",
         [](check::SetupFacts& f, FakeMachine& m) {
             f.machineCompanion.program = "C:\\Apps\\Kelvane 4\\Kelvane 4.exe";
             f.userCompanion.folder = "C:\\Users\\Ann\\Apps\\Kelvane\\";
             m.File("C:\\Apps\\Kelvane 4\\Kelvane 4.exe").File("C:\\Users\\Ann\\Apps\\Kelvane\\Kelvane 4.exe");
         },
         "C:\\Users\\Ann\\Apps\\Kelvane", SettingsOutcome::kWrite},
        {"an entry whose folder holds the application before a stale one",
         [](check::SetupFacts& f, FakeMachine& m) {
             f.userCompanion.program = "C:\\Gone\\Kelvane 4.exe";
             f.machineCompanion.program = "C:\\Apps\\Kelvane 4\\Kelvane 4.exe";
             m.File("C:\\Apps\\Kelvane 4\\Kelvane 4.exe");
         },
         "C:\\Apps\\Kelvane 4", SettingsOutcome::kWrite},
        {"only a stale entry", [](check::SetupFacts& f, FakeMachine&) { f.userCompanion.program = "C:\\Gone\\Kelvane 4.exe"; },
         "C:\\Gone", SettingsOutcome::kWrite},
        {"a relative entry is skipped",
         [](check::SetupFacts& f, FakeMachine&) { f.machineCompanion.folder = "Kelvane 4"; },
         "C:\\Program Files\\Kelvane 4", SettingsOutcome::kWrite},
        {"a working settings file (UTF-8, read as the plug-in reads it) before App Paths",
         [](check::SetupFacts& f, FakeMachine& m) {
             test::SettingsName(f, "C:\\Outils\\Kelvane é");
             m.File("C:\\Outils\\Kelvane é\\Kelvane 4.exe");
             f.machineCompanion.program = "C:\\Apps\\Kelvane 4\\Kelvane 4.exe";
             m.File("C:\\Apps\\Kelvane 4\\Kelvane 4.exe");
         },
         "C:\\Outils\\Kelvane é", SettingsOutcome::kAlreadyNamed},
        {"a settings file whose folder holds a folder named Kelvane 4.exe does not work",
         [](check::SetupFacts& f, FakeMachine& m) {
             test::SettingsName(f, "C:\\Outils\\Kelvane é");
             m.Folder("C:\\Outils\\Kelvane é\\Kelvane 4.exe");
             f.machineCompanion.program = "C:\\Apps\\Kelvane 4\\Kelvane 4.exe";
             m.File("C:\\Apps\\Kelvane 4\\Kelvane 4.exe");
         },
         "C:\\Apps\\Kelvane 4", SettingsOutcome::kWrite},
    };
    for (const auto& row : rows) {
        check::SetupFacts facts = test::Computer();
        FakeMachine machine = test::Machine();
        if (row.computer != nullptr) row.computer(facts, machine);
        const InstallPlan plan = Plan("/S", facts, machine);
        EXPECT_EQ(plan.stop.exitCode, 0) << row.name << ": " << plan.stop.message;
        EXPECT_EQ(plan.applicationFolder, row.folder) << row.name;
        EXPECT_EQ(plan.settings, row.settings) << row.name;
    }
}

// A working settings file is kept when the folder given holds no application; one
// that names the folder already is left alone.
TEST(InstallPlan, SettingsKeptOrWritten) {
    check::SetupFacts facts = test::Computer();
    FakeMachine machine = WithApplication();
    test::SettingsName(facts, "C:\\Program Files\\Kelvane 4");
    EXPECT_EQ(Plan("/S", facts, machine).settings, SettingsOutcome::kAlreadyNamed);
    EXPECT_EQ(Plan("/S /APPDIR=C:\\Elsewhere", facts, machine).settings, SettingsOutcome::kKeepWorking);
    machine.File("C:\\Elsewhere\\Kelvane 4.exe");
    EXPECT_EQ(Plan("/S /APPDIR=C:\\Elsewhere", facts, machine).settings, SettingsOutcome::kWrite);
    // A drive's root is passed with its backslash doubled, so that it ends no argument.
    EXPECT_EQ(Plan("/S /APPDIR=D:\\", facts, machine).settingsCommand,
              "\"" + std::string(kTools) + "\\Kelvane4-Check.exe\" --write-settings \"D:\\\\\" --force --keep-working");
}

// Which module: the generation asked for, else the one installed, else the later;
// the later generation's for the machine of the host program that App Paths registers,
// else of the system.
TEST(InstallPlan, ModuleForTheGenerationAndTheHostsMachine) {
    const std::string program = "C:\\Program Files\\Adobe\\Adobe Photoshop 2025\\Photoshop.exe";
    const struct {
        const char* name;
        const char* options;
        const char* installed;  // the recorded module; "" for none
        uint16_t host;          // the registered program's machine; 0: none registered
        bool registeredByFolder;
        bool nativeArm64;
        const char* module;
        const char* detail;  // the first detail line; "" for none
    } rows[] = {
        {"fresh, x64", "/S", "", 0, false, false, "Kelvane4_PH7_x64.8be", ""},
        {"fresh, Windows on ARM without a registered host", "/S", "", 0, false, true, "Kelvane4_PH7_arm64.8be",
         "No Adobe Photoshop is registered; on this Windows on ARM it runs as an ARM64 program."},
        {"an ARM64 host program", "/S", "", test::kArm64, false, false, "Kelvane4_PH7_arm64.8be",
         "Adobe Photoshop here is an ARM64 program, which loads only ARM64 modules: "
         "C:\\Program Files\\Adobe\\Adobe Photoshop 2025\\Photoshop.exe"},
        {"an ARM64 host program registered by its folder", "/S", "", test::kArm64, true, false,
         "Kelvane4_PH7_arm64.8be", "Adobe Photoshop here is an ARM64 program"},
        {"an x64 host on Windows on ARM", "/S", "", test::kX64, false, true, "Kelvane4_PH7_x64.8be",
         "Adobe Photoshop here loads x64 modules"},
        {"an unreadable host program is taken as x64", "/S", "", 1, false, true, "Kelvane4_PH7_x64.8be",
         "Adobe Photoshop here loads x64 modules"},
        {"an upgrade keeps the earlier generation", "/S", "Kelvane4_PH6_x64.8be", 0, false, false,
         "Kelvane4_PH6_x64.8be", ""},
        {"/MODULE= over the installed one", "/S /MODULE=PH7", "Kelvane4_PH6_x64.8be", 0, false, false,
         "Kelvane4_PH7_x64.8be", ""},
        {"the earlier generation has no ARM64 module", "/S /MODULE=PH6", "", test::kArm64, false, false,
         "Kelvane4_PH6_x64.8be", "Adobe Photoshop here is an ARM64 program"},
        {"an upgrade of the later one moves to the host's machine", "/S", "Kelvane4_PH7_x64.8be", test::kArm64,
         false, false, "Kelvane4_PH7_arm64.8be", "Adobe Photoshop here is an ARM64 program"},
    };
    for (const auto& row : rows) {
        check::SetupFacts facts = test::Computer();
        FakeMachine machine = WithApplication();
        if (*row.installed != '\0') test::Recorded(facts, machine, "1.0.0", row.installed);
        if (row.host != 0) {
            machine.File(program, row.host == 1 ? 0 : row.host);
            if (row.registeredByFolder) {
                facts.hostProgram.folder = "C:\\Program Files\\Adobe\\Adobe Photoshop 2025\\";
            } else {
                facts.hostProgram.program = "\"" + program + "\"";
            }
        }
        facts.nativeArm64 = row.nativeArm64;
        const InstallPlan plan = Plan(row.options, facts, machine);
        EXPECT_EQ(plan.module, row.module) << row.name;
        const std::string first = plan.details.empty() ? "" : plan.details[0];
        EXPECT_EQ(first.substr(0, std::string(row.detail).size()), row.detail) << row.name;
    }
    check::SetupFacts facts = test::Computer();
    FakeMachine machine = WithApplication();
    machine.File(program, test::kArm64);
    facts.hostProgram.program = program;
    EXPECT_EQ(Plan("/S /MODULE=PH6", facts, machine).details.back(),
              "The earlier generation has no ARM64 module: Kelvane4_PH6_x64.8be loads only in an x64 Adobe Photoshop.");
}

// The earlier copies: every copy of ours where a host loads plug-ins, renamed or deep
// in a subfolder, and the module the earlier install recorded wherever it is; never a
// file of another maker, never a copy where no host looks, never the file that the new
// module replaces in place.
TEST(InstallPlan, EarlierCopies) {
    check::SetupFacts facts = test::Computer();
    FakeMachine machine = WithApplication();
    facts.hosts = {{"120.0", "C:\\Program Files\\Adobe\\Adobe Photoshop 2019\\", ""},
                   {"130.0", "C:\\Program Files\\Adobe\\Adobe Photoshop 2022", "D:\\PS Plug-ins"}};
    const std::string renamed = std::string(kShared) + "\\Kelvane4_PH7_x64 - Copy.8be";
    const std::string deep = "C:\\Program Files\\Adobe\\Adobe Photoshop 2019\\Plug-ins\\a\\b\\c\\Kelvane4_PH6_x64.8be";
    const std::string arm64 = "D:\\PS Plug-ins\\Export\\Kelvane4_PH7_arm64.8be";
    const std::string inPlace = kModuleFolder + "\\Kelvane4_PH7_x64.8be";
    const std::string byHand = "C:\\Users\\Ann\\Downloads\\Kelvane4_PH7_x64.8be";
    const std::string recorded = "C:\\Users\\Kelvane 4\\Kelvane4_PH7_x64.8be";
    machine.Copy(renamed).Copy(deep, "v1.61").Copy(arm64, "v1.71", test::kArm64).Copy(inPlace).Copy(byHand)
        .Module(std::string(kShared) + "\\Other maker.8be", ModuleKind::kForeign)
        .Module(std::string(kShared) + "\\Empty.8be", ModuleKind::kEmpty)
        .File("C:\\Program Files\\Adobe\\Adobe Photoshop 2022\\Plug-ins\\notes.txt");
    test::Recorded(facts, machine);
    facts.recorded.pluginModule = recorded;
    machine.Copy(recorded);
    const InstallPlan plan = Plan("/S", facts, machine);
    EXPECT_EQ(plan.stop.exitCode, 0) << plan.stop.message;
    EXPECT_TRUE(plan.replacesModule);
    std::vector<std::string> copies = plan.copies;
    std::sort(copies.begin(), copies.end());
    std::vector<std::string> expected = {renamed, deep, arm64, recorded};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(copies, expected);
    // An empty file where the module goes holds nothing of anyone's: it is replaced.
    machine.Module(inPlace, ModuleKind::kEmpty);
    EXPECT_EQ(Plan("/S", facts, machine).stop.exitCode, 0);
}

// An upgrade installs where the earlier version did and keeps what it recorded as
// made; an install elsewhere leaves the earlier folder's made levels to be removed.
TEST(InstallPlan, FoldersMadeAndMoved) {
    check::SetupFacts facts = test::Computer();
    FakeMachine machine = WithApplication();
    test::Recorded(facts, machine);
    facts.recorded.pluginFolderMade = "C:\\Program Files\\Common Files\\Adobe";
    const InstallPlan upgrade = Plan("/S", facts, machine);
    EXPECT_EQ(upgrade.pluginFolder, kShared);
    EXPECT_EQ(upgrade.makesFolder, "");
    EXPECT_EQ(upgrade.folderMade, "C:\\Program Files\\Common Files\\Adobe");
    EXPECT_EQ(upgrade.earlierFolder, "");

    const InstallPlan moved = Plan("/S /D=C:\\Plug-ins\\Mine", facts, machine);
    EXPECT_EQ(moved.pluginFolder, "C:\\Plug-ins\\Mine");
    EXPECT_EQ(moved.makesFolder, "C:\\Plug-ins");
    EXPECT_EQ(moved.folderMade, "C:\\Plug-ins");
    EXPECT_EQ(moved.earlierFolder, kShared);
    EXPECT_EQ(moved.earlierFolderMade, "C:\\Program Files\\Common Files\\Adobe");
    EXPECT_EQ(moved.copies, (std::vector<std::string>{kModuleFolder + "\\Kelvane4_PH7_x64.8be"}));

    // A recorded folder on a drive that is gone: the shared folder again.
    facts.recorded.pluginFolder = "Q:\\Plug-ins";
    EXPECT_EQ(Plan("/S", facts, machine).pluginFolder, kShared);
}

// A repair writes only the tools that differ, so that one held open stays as it is;
// files an ended setup left beside their names go.
TEST(InstallPlan, ToolsAndLeftovers) {
    check::SetupFacts facts = test::Computer();
    facts.payload = "C:\\Temp\\ns1.tmp\\payload";
    FakeMachine machine = WithApplication();
    test::Recorded(facts, machine);
    machine.File("C:\\Temp\\ns1.tmp\\payload\\Kelvane4-Check.exe").File("C:\\Temp\\ns1.tmp\\payload\\INSTALL.txt")
        .File(std::string(kTools) + "\\INSTALL.txt")
        .Same("C:\\Temp\\ns1.tmp\\payload\\Kelvane4-Check.exe", std::string(kTools) + "\\Kelvane4-Check.exe")
        .File(kModuleFolder + "\\Kelvane4_PH7_x64.8be.new").File(std::string(kTools) + "\\Kelvane4-Check.exe.new");
    const InstallPlan plan = Plan("/S", facts, machine);
    EXPECT_EQ(plan.tools, (std::vector<std::string>{"INSTALL.txt"}));
    EXPECT_EQ(plan.leftovers, (std::vector<std::string>{kModuleFolder + "\\Kelvane4_PH7_x64.8be.new",
                                                        std::string(kTools) + "\\Kelvane4-Check.exe.new"}));
}

// The plug-in folder page: the installations that name a folder, newest first, four
// of them, and how many more.
TEST(InstallPlan, HostsOffered) {
    check::SetupFacts facts = test::Computer();
    facts.hosts = {{"70.0", "C:\\Adobe\\Adobe Photoshop CS6", ""},
                   {"100.0", "", ""},  // names no folder: left out
                   {"130.0", "", "D:\\PS Plug-ins\\"},
                   {"160.0", "C:\\Adobe\\Adobe Photoshop 2025", ""},
                   {"120.0", "C:\\Adobe\\Adobe Photoshop 2019\\", ""},
                   {"110.0", "C:\\Adobe\\Adobe Photoshop CC 2017", ""},
                   {"140.0", "C:\\Adobe\\Adobe Photoshop 2023", "C:\\Adobe\\Extra"}};
    const InstallPlan plan = Plan("", facts, WithApplication());
    ASSERT_EQ(plan.hosts.shown.size(), 4u);
    EXPECT_EQ(plan.hosts.shown[0].name, "Adobe Photoshop 2025");
    EXPECT_EQ(plan.hosts.shown[0].folder, "C:\\Adobe\\Adobe Photoshop 2025\\Plug-ins");
    EXPECT_EQ(plan.hosts.shown[1].name, "Adobe Photoshop 2023");
    EXPECT_EQ(plan.hosts.shown[1].folder, "C:\\Adobe\\Extra");
    EXPECT_EQ(plan.hosts.shown[2].name, "Adobe Photoshop 130.0");
    EXPECT_EQ(plan.hosts.shown[2].folder, "D:\\PS Plug-ins");
    EXPECT_EQ(plan.hosts.shown[3].name, "Adobe Photoshop 2019");
    EXPECT_EQ(plan.hosts.others, 2u);
}

}  // namespace
