/*
 * Thin wrappers over the C runtime's low-level descriptor calls, each turning the runtime's -1 or
 * nonzero result into true or false. A descriptor comes from OpenDescriptor and goes back through
 * CloseDescriptor, which resets it to -1 so a second close does nothing. The read, write and
 * length calls Require a descriptor other than -1 in between.
 */
#include "exchange/FileAccess.h"

#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <string>

#include "common/EError.h"

namespace {
bool IsEmpty(const char* path) { return path == nullptr || path[0] == '\0'; }
}  // namespace

bool OpenDescriptor(int32_t& descriptor, const char* path, bool create, bool writeOnly) {
    Require(!IsEmpty(path));
    int flags = _O_BINARY;
    if (create) flags |= _O_CREAT | _O_TRUNC;
    flags |= writeOnly ? _O_WRONLY : _O_RDONLY;
    // The permission only matters when _O_CREAT may make a new file, so 0 is passed otherwise.
    const int permission = create ? (_S_IREAD | _S_IWRITE) : 0;
    descriptor = _sopen(path, flags, _SH_DENYNO, permission);
    return descriptor != -1;
}

bool CloseDescriptor(int32_t& descriptor) {
    if (descriptor == -1) return true;
    const int status = _close(descriptor);
    descriptor = -1;
    return status == 0;
}

bool WriteAll(int32_t descriptor, const void* data, uint32_t count) {
    Require(descriptor != -1 && data != nullptr && count != 0);
    const int written = _write(descriptor, data, count);
    return written > 0 && static_cast<uint32_t>(written) == count;
}

bool ReadAll(int32_t descriptor, void* data, uint32_t count) {
    Require(descriptor != -1 && data != nullptr && count != 0);
    const int read = _read(descriptor, data, count);
    return read > 0 && static_cast<uint32_t>(read) == count;
}

int64_t GetFileLength(int32_t descriptor) {
    Require(descriptor != -1);
    const __int64 length = _filelengthi64(descriptor);
    // _filelengthi64 answers -1 on failure; the clamp makes that and an empty file both 0.
    return length > 0 ? length : 0;
}

bool PathExists(const char* path) {
    Require(!IsEmpty(path));
    std::string text(path);
    if (text.back() == '\\') text.pop_back();
    struct _stat64 status;
    return _stat64(text.c_str(), &status) == 0;
}

bool CreateFolder(const char* path) {
    Require(!IsEmpty(path));
    return _mkdir(path) == 0;
}
