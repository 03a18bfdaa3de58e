// Holds a file as another program does while the check and an export run beside it:
// open for reading with the sharing a viewer gives, open for reading and shared with
// no one (as an editor may hold a file), or mapped into memory. It says
// that it holds the file by making READY, and lets go when STOP appears (at most
// after two minutes).
//
//   kelvane4-hold-file.exe read-delete|read|exclusive|map FILE READY STOP
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s read-delete|read|exclusive|map FILE READY STOP\n", argv[0]);
        return 2;
    }
    const char* mode = argv[1];
    const DWORD sharing = std::strcmp(mode, "read-delete") == 0 ? FILE_SHARE_READ | FILE_SHARE_DELETE
                          : std::strcmp(mode, "read") == 0      ? FILE_SHARE_READ
                          : std::strcmp(mode, "exclusive") == 0 ? 0
                                                                 : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE file = CreateFileA(argv[2], GENERIC_READ, sharing, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "cannot open %s: %lu\n", argv[2], GetLastError());
        return 1;
    }
    HANDLE mapping = nullptr;
    const void* view = nullptr;
    if (std::strcmp(mode, "map") == 0) {
        // As a viewer maps a file: only the view is kept.
        mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        view = mapping != nullptr ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
        CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
        if (mapping != nullptr) CloseHandle(mapping);
        if (view == nullptr) {
            std::fprintf(stderr, "cannot map %s: %lu\n", argv[2], GetLastError());
            return 1;
        }
    }
    const HANDLE ready = CreateFileA(argv[3], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (ready != INVALID_HANDLE_VALUE) CloseHandle(ready);
    for (int tenths = 0; tenths < 1200 && GetFileAttributesA(argv[4]) == INVALID_FILE_ATTRIBUTES; ++tenths) Sleep(100);
    if (view != nullptr) UnmapViewOfFile(view);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return 0;
}
