// Descriptor-based file access over the C runtime's low-level functions. Each
// operation answers plain success or failure; callers turn that into codes.
// Descriptors are -1 when no file is open.
#pragma once

#include <cstdint>

// Opens in binary mode, sharing nothing denied. create: create or truncate, read and
// write permission; writeOnly: write access, otherwise read access.
bool OpenDescriptor(int32_t& descriptor, const char* path, bool create, bool writeOnly);

// True when nothing was open or the close succeeded; the descriptor is -1 afterwards.
bool CloseDescriptor(int32_t& descriptor);

// One runtime call each; true only when every byte moved.
bool WriteAll(int32_t descriptor, const void* data, uint32_t count);
bool ReadAll(int32_t descriptor, void* data, uint32_t count);

// Length of the open file, or 0 when it is empty or cannot be asked.
int64_t GetFileLength(int32_t descriptor);

// True when a file or folder exists at the path; one trailing backslash is ignored.
bool PathExists(const char* path);

// Creates one folder; its parent must exist.
bool CreateFolder(const char* path);
