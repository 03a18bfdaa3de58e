// The About selector's modal dialog.
#pragma once

#include <windows.h>

#include "common/ResultCode.h"
#include "host/HostInterface.h"

// Runs the About dialog over the host's window; returns once it has ended.
// 0 also when the dialog could not be shown; kParamErr without platform data.
ResultCode ShowAboutBox(const host::AboutRecord* record);

// The dialog procedure: fills in the About text, and OK or Cancel end it.
INT_PTR CALLBACK AboutBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Moves a dialog over its owner's client area (the desktop's when it has none).
void CenterOnParent(HWND window);
