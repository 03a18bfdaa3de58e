/*
 * Keeps the simulated ANSI code page in one file-scope variable: DocumentedGetAcp answers it, and
 * DocumentedWideCharToMultiByte resolves CP_ACP and CP_THREAD_ACP to it before checking.
 * DocumentedSystem sets the variable, hands both functions to its ScopedTextCalls member, and
 * restores the earlier page when destroyed, so nested instances must end in reverse order.
 */
#include "documented/DocumentedTextCalls.h"

namespace test {
namespace {

// The simulated system's ANSI code page; the calls are plain functions.
UINT ansiCodePage = CP_ACP;

UINT WINAPI DocumentedGetAcp() { return ansiCodePage; }

bool IsUnicodeForm(UINT codePage) { return codePage == CP_UTF8 || codePage == CP_UTF7; }

}  // namespace

int WINAPI DocumentedWideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH units, int unitCount, LPSTR text,
                                         int textSize, LPCCH defaultChar, LPBOOL usedDefaultChar) {
    const UINT page = codePage == CP_ACP || codePage == CP_THREAD_ACP ? ansiCodePage : codePage;
    // Only WC_ERR_INVALID_CHARS may be set for UTF-8 and no flag for UTF-7, so CP_UTF8 with
    // WC_NO_BEST_FIT_CHARS fails below.
    const DWORD allowedFlags = page == CP_UTF8 ? WC_ERR_INVALID_CHARS : 0;
    if (IsUnicodeForm(page) && (flags & ~allowedFlags) != 0) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    if (IsUnicodeForm(page) && (defaultChar != nullptr || usedDefaultChar != nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return WideCharToMultiByte(page, flags, units, unitCount, text, textSize, defaultChar, usedDefaultChar);
}

DocumentedSystem::DocumentedSystem(UINT codePage)
    : previousCodePage_(ansiCodePage), calls_(TextCalls{DocumentedGetAcp, DocumentedWideCharToMultiByte}) {
    ansiCodePage = codePage;
}

DocumentedSystem::~DocumentedSystem() { ansiCodePage = previousCodePage_; }

}  // namespace test
