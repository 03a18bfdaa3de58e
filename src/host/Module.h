// What the module keeps between calls besides the state block: its own instance
// handle (for its resources) and the host's suite-access pointer of the latest call.
#pragma once

// The module's instance handle (an HINSTANCE), recorded by the load-time entry.
void* ModuleInstance();
void SetModuleInstance(void* instance);

void SetSuiteAccess(void* suiteAccess);
