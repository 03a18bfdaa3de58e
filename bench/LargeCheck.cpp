// kelvane4-largecheck: checks a 16-bit RGB export of the simulator's test chart, as
// the benchmark's large export writes it: the file's exact length and header, and
// every sample of whole rows (the first and the last, one in each band of the
// chart, and the rows around the file's first 4 GiB) against the chart's own
// definition. The file's samples are worked out from the host's 16-bit values by
// the file format's rule, written down here apart from the module's converter.
//
//   kelvane4-largecheck FILE COLUMNS ROWS
//
// Prints one line per check; exit status 0 when all hold, 1 otherwise.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "TestChart.h"

namespace {

// Host 16-bit samples run from 0 to 32768; the file's from 0 to 65535, truncating:
// 0 stays 0, v becomes 2v - 1, and 32768 or more becomes 65535.
uint16_t FileSample(uint16_t host) {
    if (host == 0) return 0;
    if (host >= 32768) return 65535;
    return static_cast<uint16_t>(2 * host - 1);
}

struct File {
    explicit File(const char* path) : handle(std::fopen(path, "rb")) {}
    ~File() {
        if (handle != nullptr) std::fclose(handle);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Read(uint64_t offset, void* data, size_t bytes) {
        return _fseeki64(handle, static_cast<int64_t>(offset), SEEK_SET) == 0 &&
               std::fread(data, 1, bytes, handle) == bytes;
    }
    uint64_t Length() {
        if (_fseeki64(handle, 0, SEEK_END) != 0) return 0;
        const int64_t end = _ftelli64(handle);
        return end > 0 ? static_cast<uint64_t>(end) : 0;
    }

    std::FILE* handle;
};

// Every pixel of row y against the chart; the first difference, if any, in detail.
bool CheckRow(File& file, uint64_t header, int32_t columns, int32_t rows, int32_t y) {
    const uint64_t offset = header + static_cast<uint64_t>(y) * static_cast<uint64_t>(columns) * 6;
    std::vector<uint8_t> bytes(static_cast<size_t>(columns) * 6);
    if (!file.Read(offset, bytes.data(), bytes.size())) {
        std::printf("row       %5d at byte %10" PRIu64 ": cannot be read: WRONG\n", y, offset);
        return false;
    }
    for (int32_t x = 0; x < columns; ++x) {
        const hostsim::Rgb16 c = hostsim::ChartColor(x, y, columns, rows);
        const uint16_t want[3] = {FileSample(c.red), FileSample(c.green), FileSample(c.blue)};
        const uint8_t* p = bytes.data() + static_cast<size_t>(x) * 6;
        const uint16_t got[3] = {static_cast<uint16_t>(p[0] << 8 | p[1]), static_cast<uint16_t>(p[2] << 8 | p[3]),
                                 static_cast<uint16_t>(p[4] << 8 | p[5])};
        if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2]) {
            std::printf("row       %5d at byte %10" PRIu64 ": pixel %d is %u %u %u, expected %u %u %u: WRONG\n", y,
                        offset, x, got[0], got[1], got[2], want[0], want[1], want[2]);
            return false;
        }
    }
    std::printf("row       %5d at byte %10" PRIu64 ": all %d pixels as expected\n", y, offset, columns);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int32_t columns = argc == 4 ? std::atoi(argv[2]) : 0;
    const int32_t rows = argc == 4 ? std::atoi(argv[3]) : 0;
    if (columns <= 0 || rows <= 0) {
        std::fputs("usage: kelvane4-largecheck FILE COLUMNS ROWS\n", stderr);
        return 2;
    }
    File file(argv[1]);
    if (file.handle == nullptr) {
        std::fprintf(stderr, "kelvane4-largecheck: cannot open %s\n", argv[1]);
        return 2;
    }
    const std::string header = "P6\n" + std::to_string(columns) + "\n" + std::to_string(rows) + "\n65535\n";
    const uint64_t expected = header.size() + static_cast<uint64_t>(columns) * static_cast<uint64_t>(rows) * 6;
    bool ok = true;

    const uint64_t length = file.Length();
    ok &= length == expected;
    std::printf("length    %" PRIu64 " bytes, expected %" PRIu64 ": %s\n", length, expected,
                length == expected ? "as expected" : "WRONG");
    std::string head(header.size(), '\0');
    const bool headerOk = file.Read(0, &head[0], head.size()) && head == header;
    ok &= headerOk;
    std::printf("header    P6 %d %d 65535: %s\n", columns, rows, headerOk ? "as expected" : "WRONG");

    // The first and last rows, one in the middle of each band, and the two rows
    // around the first byte beyond 4 GiB (when the file reaches that far).
    std::vector<int32_t> checked = {0, rows - 1};
    for (int band = 0; band < 4; ++band) checked.push_back(static_cast<int32_t>((2 * band + 1) * int64_t{rows} / 8));
    const uint64_t rowBytes = static_cast<uint64_t>(columns) * 6;
    const uint64_t beyond = (uint64_t{1} << 32) - header.size();
    if (beyond / rowBytes + 1 < static_cast<uint64_t>(rows)) {
        checked.push_back(static_cast<int32_t>(beyond / rowBytes));
        checked.push_back(static_cast<int32_t>(beyond / rowBytes + 1));
    }
    for (const int32_t y : checked) ok &= CheckRow(file, header.size(), columns, rows, y);
    return ok ? 0 : 1;
}
