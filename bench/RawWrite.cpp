// kelvane4-rawwrite: the write limit an export is measured against. It writes the
// export's byte count, in the export's write sizes, from one ready buffer, through
// the very file functions the module uses (so the same runtime calls with the same
// flags), and prints the time from open to close.
//
//   kelvane4-rawwrite FILE TOTAL CHUNK [HEADER]
//
// HEADER bytes are written first in one call (default 0), then CHUNK bytes per call
// until TOTAL bytes are in the file; the last call may be shorter.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "exchange/FileAccess.h"

namespace {

bool ParseCount(const char* text, uint64_t* value) {
    char* end = nullptr;
    const unsigned long long number = std::strtoull(text, &end, 10);
    if (end == text || *end != '\0') return false;
    *value = number;
    return true;
}

int Usage() {
    std::fputs("usage: kelvane4-rawwrite FILE TOTAL CHUNK [HEADER]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t total = 0, chunk = 0, header = 0;
    if (argc < 4 || argc > 5 || !ParseCount(argv[2], &total) || !ParseCount(argv[3], &chunk) ||
        (argc == 5 && !ParseCount(argv[4], &header))) {
        return Usage();
    }
    if (chunk == 0 || chunk > UINT32_MAX || header > chunk || header >= total) return Usage();

    // Written before the clock starts: the module's converter output is just as ready.
    std::vector<uint8_t> buffer(static_cast<size_t>(chunk));
    for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<uint8_t>(i * 131u + 7u);

    const auto began = std::chrono::steady_clock::now();
    int32_t descriptor = -1;
    if (!OpenDescriptor(descriptor, argv[1], true, true)) {
        std::fprintf(stderr, "kelvane4-rawwrite: cannot create %s\n", argv[1]);
        return 1;
    }
    bool written = header == 0 || WriteAll(descriptor, buffer.data(), static_cast<uint32_t>(header));
    for (uint64_t done = header; written && done < total;) {
        const uint32_t count = static_cast<uint32_t>(total - done < chunk ? total - done : chunk);
        written = WriteAll(descriptor, buffer.data(), count);
        done += count;
    }
    const bool closed = CloseDescriptor(descriptor);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (!written || !closed) {
        std::fprintf(stderr, "kelvane4-rawwrite: writing %s failed\n", argv[1]);
        return 1;
    }
    std::printf("rawwrite  %llu bytes in calls of %llu bytes: %.6f s\n", static_cast<unsigned long long>(total),
                static_cast<unsigned long long>(chunk), seconds);
    return 0;
}
