// The uninstaller's plan: only the registered uninstaller removes anything, and it
// removes only what is ours.
#include "setup/UninstallPlan.h"

#include <gtest/gtest.h>

#include "setup/Computer.h"

namespace {

using check::ModuleKind;
using check::UninstallPlan;
using test::FakeMachine;
using test::kShared;
using test::kTools;

// The path of the PH7 module as test::Recorded records it, in the Kelvane 4 folder below the
// shared folder.
const std::string kModule = std::string(kShared) + "\\Kelvane 4\\Kelvane4_PH7_x64.8be";

TEST(UninstallPlan, RemovesWhatTheSetupRecorded) {
    check::SetupFacts facts = test::Computer();
    FakeMachine machine = test::Machine();
    test::Recorded(facts, machine);
    // The folder the setup made is passed through to folderMade as recorded.
    facts.recorded.pluginFolderMade = "C:\\Program Files\\Common Files\\Adobe";
    // A ".new" file beside the module is not taken as a module. It is reported in leftovers
    // instead.
    machine.File(std::string(kShared) + "\\Kelvane 4\\Kelvane4_PH7_x64.8be.new");
    const UninstallPlan plan = check::PlanUninstall(test::Uninstalling("/S"), facts, machine);
    // The stop message is streamed so that a refusal shows its reason.
    EXPECT_EQ(plan.stop.exitCode, 0) << plan.stop.message;
    EXPECT_EQ(plan.modules, (std::vector<std::string>{kModule}));
    EXPECT_EQ(plan.moduleFolder, std::string(kShared) + "\\Kelvane 4");
    EXPECT_EQ(plan.folderMade, "C:\\Program Files\\Common Files\\Adobe");
    EXPECT_EQ(plan.toolsFolder, kTools);
    EXPECT_EQ(plan.leftovers, (std::vector<std::string>{kModule + ".new"}));
    // The confirmation names the module path and the tools folder, and says the per-user settings
    // stay.
    EXPECT_EQ(plan.confirmation, "This removes the plug-in " + kModule +
                                     ", and Kelvane4-Check.exe, INSTALL.txt and the uninstaller from " + kTools +
                                     ". Every user's settings file Plugin.ini stays.");
    EXPECT_EQ(plan.details.back(), "Every user's Plugin.ini (and its .bak) and exported files stay.");
}

TEST(UninstallPlan, OnlyOurs) {
    check::SetupFacts facts = test::Computer();
    FakeMachine machine = test::Machine();
    test::Recorded(facts, machine);
    // Another maker's file where ours was: it stays, and the details say why.
    machine.Module(kModule, ModuleKind::kForeign);
    UninstallPlan plan = check::PlanUninstall(test::Uninstalling("/S"), facts, machine);
    EXPECT_EQ(plan.stop.exitCode, 0);
    EXPECT_TRUE(plan.modules.empty());
    EXPECT_EQ(plan.details.front(), "Left " + kModule + ": it is not this plug-in, but a file of another maker of its name.");
    // An empty module, as a setup that ended while writing it left, goes.
    machine.Module(kModule, ModuleKind::kEmpty);
    EXPECT_EQ(check::PlanUninstall(test::Uninstalling("/S"), facts, machine).modules,
              (std::vector<std::string>{kModule}));
    // An entry written before the module was recorded: the copies in its own folder.
    facts.recorded.pluginModule.clear();
    machine.Copy(kModule).Copy(std::string(kShared) + "\\Kelvane 4\\Kelvane4_PH6_x64.8be", "v1.61")
        .Module(std::string(kShared) + "\\Kelvane 4\\Other.8be", ModuleKind::kForeign);
    plan = check::PlanUninstall(test::Uninstalling("/S"), facts, machine);
    // The order of modules is not fixed, so a sorted copy is compared.
    std::vector<std::string> modules = plan.modules;
    std::sort(modules.begin(), modules.end());
    EXPECT_EQ(modules, (std::vector<std::string>{std::string(kShared) + "\\Kelvane 4\\Kelvane4_PH6_x64.8be", kModule}));
}

// Each row gives the uninstaller's own folder, a way to prepare the computer, and the stop
// expected. The exit codes are 9 for the wrong uninstaller or none registered, 4 for an unknown
// option, 3 without administrator rights, 2 while the host runs, and 0 to go ahead with an empty
// message.
TEST(UninstallPlan, Refusals) {
    const struct {
        const char* name;
        const char* options;
        const char* folder;  // the uninstaller's
        // When this is null, nothing is recorded, so no installation is registered.
        void (*computer)(check::SetupFacts&, FakeMachine&);
        int exitCode;
        const char* message;
    } rows[] = {
        {"a copy of the uninstaller elsewhere", "/S", "D:\\Backup\\Kelvane 4 Export Plug-in",
         [](check::SetupFacts& f, FakeMachine& m) { test::Recorded(f, m); }, 9,
         "This uninstaller, in D:\\Backup\\Kelvane 4 Export Plug-in, is not the one registered for the "
         "installation, which is in C:\\Program Files\\Kelvane 4 Export Plug-in. Remove the plug-in from Settings > "
         "Apps, or run C:\\Program Files\\Kelvane 4 Export Plug-in\\Uninstall.exe. Nothing was removed."},
        {"no installation registered", "/S", kTools, nullptr, 9,
         "No installation of the Kelvane 4 export plug-in is registered on this computer. Nothing was removed."},
        {"the registered one, in another letter case", "/S", "c:\\program files\\KELVANE 4 EXPORT PLUG-IN\\",
         [](check::SetupFacts& f, FakeMachine& m) { test::Recorded(f, m); }, 0, ""},
        {"an unknown option", "/X", kTools, [](check::SetupFacts& f, FakeMachine& m) { test::Recorded(f, m); }, 4,
         "\"/X\" is not an option of this uninstaller, which takes /S. Nothing was removed."},
        {"no rights", "/S", kTools,
         [](check::SetupFacts& f, FakeMachine& m) {
             test::Recorded(f, m);
             // Everything else is recorded, so the missing rights alone give exit code 3.
             f.administrator = false;
         },
         3, "Run this with administrator rights: it removes files below Program Files. Nothing was removed."},
        {"the host runs", "/S", kTools,
         [](check::SetupFacts& f, FakeMachine& m) {
             test::Recorded(f, m);
             // The host running alone gives exit code 2, and its process name is quoted in the
             // message.
             f.hostRunning = true;
         },
         2, "Adobe Photoshop is running (\"Photoshop.exe\"): save your work and quit it, then try again. Nothing was "
            "removed."},
    };
    for (const auto& row : rows) {
        check::SetupFacts facts = test::Computer();
        FakeMachine machine = test::Machine();
        // Each row starts from a fresh computer and machine, so no row's changes reach the next.
        if (row.computer != nullptr) row.computer(facts, machine);
        // The second argument to Uninstalling is the uninstaller's folder. In the third row it
        // differs from the registered folder only in letter case and a trailing backslash, and it
        // still passes with 0.
        const UninstallPlan plan = check::PlanUninstall(test::Uninstalling(row.options, row.folder), facts, machine);
        EXPECT_EQ(plan.stop.exitCode, row.exitCode) << row.name;
        // The message is compared whole, so rows with exit code 0 also prove that no message is
        // given.
        EXPECT_EQ(plan.stop.message, row.message) << row.name;
    }
}

}  // namespace
