// The system calls by which the Windows edge turns UTF-16 text into the ANSI code
// page (SystemText.cpp), reached through one table so that a test can answer as
// Windows documents where Wine answers otherwise (tests/documented/). The module
// itself never changes the table.
#pragma once

#include <windows.h>

struct TextCalls {
    UINT(WINAPI* getAcp)();
    int(WINAPI* wideCharToMultiByte)(UINT codePage, DWORD flags, LPCWCH units, int unitCount, LPSTR text, int textSize,
                                     LPCCH defaultChar, LPBOOL usedDefaultChar);
};

// The calls in force: the system's own, unless a test put others in their place.
TextCalls& SystemTextCalls();
