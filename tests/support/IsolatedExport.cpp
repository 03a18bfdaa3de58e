#include "support/IsolatedExport.h"

#include <windows.h>

#include <stdexcept>

namespace test {

bool IsolatedExport::Activate() {
    if (active_ || !profile_.Activate()) return false;
    char saved[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA("TMP", saved, MAX_PATH);
    hadTmp_ = length > 0 && length < MAX_PATH;
    savedTmp_ = hadTmp_ ? saved : "";
    // Set before the steps that can throw, so the destructor still restores TMP.
    active_ = true;

    tempRoot_ = root_.File("temp of a user");
    appFolder_ = profile_.Folder() + "Program Files\\Kelvane 4 app";
    // Fails if the folder already exists, as well as when it cannot be made.
    if (!CreateDirectoryA(tempRoot_.c_str(), nullptr)) throw std::runtime_error("cannot create " + tempRoot_);
    InstallStandIn(appFolder_);
    // A run that died may have left a log in a folder of the same name.
    DeleteFileA((appFolder_ + "\\received.log").c_str());
    RestoreSettings();
    RestoreTmp();
    return true;
}

IsolatedExport::~IsolatedExport() {
    if (!active_) return;
    WaitForStandInsToEnd();
    SetEnvironmentVariableA("TMP", hadTmp_ ? savedTmp_.c_str() : nullptr);
}

void IsolatedExport::PointTmpAt(const std::string& path) const {
    if (!SetEnvironmentVariableA("TMP", path.c_str())) throw std::runtime_error("cannot set TMP");
}

void IsolatedExport::RestoreSettings() const {
    profile_.WriteSettings("[General]\r\nApplicationPath=" + appFolder_ + "\r\n");
}

void IsolatedExport::WaitForStandInsToEnd() const {
    for (const StandInRecord& record : Launches()) {
        // A process that cannot be opened, such as one already gone, is skipped. Each remaining
        // process is waited on for at most 30 seconds before the loop moves on.
        const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, record.processId);
        if (process == nullptr) continue;
        WaitForSingleObject(process, 30000);
        CloseHandle(process);
    }
}

}  // namespace test
