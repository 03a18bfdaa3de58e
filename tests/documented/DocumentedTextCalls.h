// The text calls as Microsoft documents them for a system whose ANSI code page a
// test names, where Wine is more lenient. WideCharToMultiByte checks its flags and
// its default-character arguments against the code page as Windows does, and only
// then lets the system convert, in that code page.
#pragma once

#include <windows.h>

#include "support/ScopedTextCalls.h"

namespace test {

// For code page 65001 (UTF-8) dwFlags must be 0 or WC_ERR_INVALID_CHARS, for 65000
// (UTF-7) 0, else ERROR_INVALID_FLAGS; for both, lpDefaultChar and lpUsedDefaultChar
// must be null, else ERROR_INVALID_PARAMETER. CP_ACP is the simulated system's.
int WINAPI DocumentedWideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH units, int unitCount, LPSTR text,
                                         int textSize, LPCCH defaultChar, LPBOOL usedDefaultChar);

// While it exists, the plug-in's text calls are those of a Windows whose ANSI code
// page is ansiCodePage: GetACP answers it, and WideCharToMultiByte is the one above.
class DocumentedSystem {
public:
    explicit DocumentedSystem(UINT ansiCodePage);
    ~DocumentedSystem();
    DocumentedSystem(const DocumentedSystem&) = delete;
    DocumentedSystem& operator=(const DocumentedSystem&) = delete;

private:
    UINT previousCodePage_;
    ScopedTextCalls calls_;
};

}  // namespace test
