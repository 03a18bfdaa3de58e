#include "host/Module.h"

#include <windows.h>

namespace {
void* gInstance = nullptr;
void* gSuiteAccess = nullptr;  // kept for the host utilities; the export does not use it
}  // namespace

void* ModuleInstance() { return gInstance; }
void SetModuleInstance(void* instance) { gInstance = instance; }
void SetSuiteAccess(void* suiteAccess) { gSuiteAccess = suiteAccess; }

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD /*reason*/, LPVOID /*reserved*/) {
    SetModuleInstance(instance);
    return TRUE;
}
