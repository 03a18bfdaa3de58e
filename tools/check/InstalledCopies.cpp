/*
 * Gathers the facts for step 5 from the system. One CopyFinder searches the shared plug-in folder
 * first and then each registered host's plug-in folders. It keeps a single list of copies, so a
 * file reached through several folders has one index. For each host it also records its program's
 * machine. It records the module that the setup installed, with its kind and whether a host reads
 * its folder.
 */
#include "InstalledCopies.h"

#include <algorithm>

#include "common/SharedNames.h"
#include "setup/HostFolders.h"
#include "setup/SetupPaths.h"
#include "setup/SystemMachine.h"
#include "setup/Utf.h"

namespace check {

namespace {

bool HasModuleName(const std::string& path) {
    const std::string name = LastName(path);
    // The file's last path component is compared with each module name plus its suffix using
    // SamePath, as a path and not as bytes.
    for (const char* module : {names::kEarlierModule, names::kLaterModule, names::kLaterArm64Module}) {
        if (SamePath(name, std::string(module) + names::kModuleSuffix)) return true;
    }
    return false;
}

// Its lists persist across Search calls, so copies found by later searches are matched against
// earlier ones.
class CopyFinder {
public:
    CopyFinder(CopiesFacts& facts, const SetupMachine& machine) : facts_(facts), machine_(machine) {}

    // The copies below folder, as indices into the facts' list.
    std::vector<size_t> Search(const std::string& folder) {
        std::vector<size_t> found;
        for (const std::string& file : machine_.ModuleFilesIn(folder)) Add(file, found);
        return found;
    }

private:
    void Add(const std::string& path, std::vector<size_t>& found) {
        const auto same = [&path](const std::string& known) { return SamePath(known, path); };
        const ModuleFile module = machine_.ModuleAt(path);
        if (module.kind == ModuleKind::kCopy) {
            const auto known = std::find_if(copyPaths_.begin(), copyPaths_.end(), same);
            // A new copy is appended to copyPaths_ and to facts_.copies together, which keeps
            // their indices the same.
            if (known == copyPaths_.end()) {
                copyPaths_.push_back(path);
                facts_.copies.push_back(FoundCopy{ShownUtf8(path), module.version, module.machine});
            }
            // The second search returns the index of an existing entry or of the one just
            // appended, so a file found twice gives the same index.
            found.push_back(static_cast<size_t>(std::find_if(copyPaths_.begin(), copyPaths_.end(), same) -
                                                copyPaths_.begin()));
        } else if (HasModuleName(path) && std::none_of(oddPaths_.begin(), oddPaths_.end(), same)) {
            // Another maker's plug-in is none of our business; a file of our name is.
            oddPaths_.push_back(path);
            facts_.odd.push_back(OddFile{ShownUtf8(path), module.kind == ModuleKind::kEmpty});
        }
    }

    CopiesFacts& facts_;
    const SetupMachine& machine_;
    std::vector<std::string> copyPaths_;  // in the order of the facts' copies
    std::vector<std::string> oddPaths_;
};

}  // namespace

CopiesFacts GatherCopies() {
    const SystemMachine machine;
    CopiesFacts facts;
    CopyFinder finder(facts, machine);
    const std::string common = CommonFilesFolder();
    const std::vector<RegisteredHost> hosts = RegisteredHosts();
    const std::vector<std::string> folders = FoldersHostsRead(common, hosts);
    for (const std::string& folder : folders) facts.folders.push_back(ShownUtf8(folder));
    const std::string shared = SharedPluginFolder(common);
    facts.sharedFolder = ShownUtf8(shared);
    // Searching the shared folder first gives its copies the lowest indices.
    facts.shared = finder.Search(shared);
    for (const RegisteredHost& host : hosts) {
        Installation installation;
        installation.name = ShownUtf8(host.key);
        for (const std::string& folder : PluginFoldersOf(host)) {
            for (const size_t copy : finder.Search(folder)) {
                // Overlapping or repeated plug-in folders of one host still list a copy once.
                if (std::find(installation.copies.begin(), installation.copies.end(), copy) == installation.copies.end()) {
                    installation.copies.push_back(copy);
                }
            }
        }
        // Without an application path the machine stays 0, which HostMachine takes as x64.
        if (!host.applicationPath.empty()) {
            installation.machine = machine.MachineOf(InFolder(host.applicationPath, names::kHostProcess));
        }
        facts.installations.push_back(installation);
    }
    const std::string recorded = RecordedInstallation().pluginModule;
    if (!recorded.empty()) {
        facts.recorded = ShownUtf8(recorded);
        facts.recordedKind = machine.ModuleAt(recorded).kind;
        // The check compares the paths as gathered, not their shown forms.
        facts.recordedWhereHostsRead = std::any_of(folders.begin(), folders.end(),
                                                   [&](const std::string& folder) { return IsAtOrBelow(recorded, folder); });
    }
    return facts;
}

}  // namespace check
