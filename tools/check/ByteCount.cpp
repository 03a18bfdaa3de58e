/*
 * Formats a byte count for reports in decimal units, with one decimal that is truncated rather
 * than rounded.
 */
#include "ByteCount.h"

#include <cstdio>

namespace check {

std::string ByteCount(uint64_t bytes) {
    if (bytes < 10000) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    const char* const units[] = {"kB", "MB", "GB", "TB"};
    uint64_t scale = 1000;
    size_t unit = 0;
    // The loop stops at TB, so larger sizes stay in TB. 5432100000 bytes climbs to GB, where
    // tenths is 54, which prints as 5.4 GB.
    while (unit + 1 < sizeof units / sizeof units[0] && bytes / scale >= 1000) {
        scale *= 1000;
        ++unit;
    }
    const uint64_t tenths = bytes / (scale / 10);
    char text[48];
    std::snprintf(text, sizeof text, "%llu.%llu %s", static_cast<unsigned long long>(tenths / 10),
                  static_cast<unsigned long long>(tenths % 10), units[unit]);
    return text;
}

}  // namespace check
