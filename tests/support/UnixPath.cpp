/*
 * Asks Wine's kernel32 export for the Linux path of a Windows path. Outside Wine the export is
 * missing and the result is empty.
 */
#include "support/UnixPath.h"

#include <windows.h>

#include "support/AnsiText.h"

namespace test {

std::string UnixPathOf(const std::string& path) {
    using UnixFileName = char*(CDECL*)(const wchar_t*);
    const auto convert = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (convert == nullptr) return std::string();
    char* unixPath = convert(WideFromAnsi(path).c_str());
    if (unixPath == nullptr) return std::string();
    std::string result(unixPath);
    // The buffer comes from the process heap and is freed only after it has been copied into
    // result.
    HeapFree(GetProcessHeap(), 0, unixPath);
    return result;
}

}  // namespace test
