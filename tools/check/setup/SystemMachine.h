// The computer as the system shows it to the planner and to the check's step 5:
// files through the wide (Unicode) functions, so that a folder of any name is seen,
// and the facts of the registry, the user and the processes.
#pragma once

#include <string>
#include <vector>

#include "setup/SetupFacts.h"

namespace check {

class SystemMachine : public SetupMachine {
public:
    PathKind KindOf(const std::string& path) const override;
    ModuleFile ModuleAt(const std::string& path) const override;
    std::vector<std::string> ModuleFilesIn(const std::string& folder) const override;
    uint16_t MachineOf(const std::string& path) const override;
    bool SameBytes(const std::string& a, const std::string& b) const override;
};

// The registered installations of the host, below its key in the 64-bit view.
std::vector<RegisteredHost> RegisteredHosts();

// The 64-bit Common Files folder.
std::string CommonFilesFolder();

// The install that the uninstall entry records.
RecordedInstall RecordedInstallation();

SetupFacts GatherSetupFacts(const std::string& payload);

}  // namespace check
