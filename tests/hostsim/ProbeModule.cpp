// A test module for the host simulator. What it asks for on Start is chosen by the
// document name the host reports, so that one module can make each malformed
// request, or read the whole image and print what it was served:
//   dump              every row in two chunks, all planes; prints each row's samples
//   whole             the whole image in one request
//   grow-max-data     raises the maximum data size in Prepare, then asks for the whole image
//   write-file        writes probe.ppm of 123 bytes into the exchange folder, as an export would
//   outside, below, negative, empty            rectangles the host must refuse
//   planes-high, planes-reversed, planes-negative   plane ranges the host must refuse
// About prints whether the host gave platform data.
// Start answers the first non-zero code the host returned. Lines start with "probe:".
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include <windows.h>

#include "common/SharedNames.h"
#include "host/HostInterface.h"
#include "plugin/PluginMain.h"

namespace {

std::string DocumentName(const host::ExportRecord& record) {
    return std::string(reinterpret_cast<const char*>(record.filename + 1), record.filename[0]);
}

int16_t Ask(host::ExportRecord& record, host::VRect rect, int16_t lo, int16_t hi) {
    record.theRect32 = rect;
    record.loPlane = lo;
    record.hiPlane = hi;
    const int16_t code = record.advanceState();
    std::printf("probe: asked top %d left %d bottom %d right %d planes %d..%d, answered %d\n", rect.top, rect.left,
                rect.bottom, rect.right, lo, hi, code);
    return code;
}

void PrintSamples(const host::ExportRecord& record, int32_t pixels, int planes) {
    const auto* bytes = static_cast<const uint8_t*>(record.data);
    for (int32_t i = 0; i < pixels * planes; ++i) {
        if (record.depth == 8) {
            std::printf(" %u", bytes[i]);
        } else if (record.depth == 16) {
            uint16_t value;
            std::memcpy(&value, bytes + 2 * i, sizeof value);
            std::printf(" %u", value);
        } else {
            float value;
            std::memcpy(&value, bytes + 4 * i, sizeof value);
            std::printf(" %.9g", value);
        }
    }
}

int16_t Dump(host::ExportRecord& record) {
    const int32_t rows = record.imageSize32.v;
    const int32_t columns = record.imageSize32.h;
    const int16_t hi = static_cast<int16_t>(record.planes - 1);
    const int32_t middle = columns / 2;
    for (int32_t y = 0; y < rows; ++y) {
        std::printf("probe: row %d:", y);
        for (const auto& [left, right] : {std::pair<int32_t, int32_t>{0, middle}, {middle, columns}}) {
            if (left == right) continue;
            record.theRect32 = host::VRect{y, left, y + 1, right};
            record.loPlane = 0;
            record.hiPlane = hi;
            const int16_t code = record.advanceState();
            if (code != 0) {
                std::printf(" answered %d\n", code);
                return code;
            }
            PrintSamples(record, right - left, record.planes);
            if (record.abortProc()) {
                std::printf(" stopped\n");
                return -128;
            }
        }
        std::printf("\n");
        record.progressProc(y, rows);
    }
    return 0;
}

int16_t WriteExchangeFile() {
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    const std::string folder = std::string(temp) + names::kExchangeFolder;
    CreateDirectoryA(folder.c_str(), nullptr);
    std::FILE* file = std::fopen((folder + "\\probe.ppm").c_str(), "wb");
    if (file == nullptr) return -23;
    const bool written = std::fwrite(std::string(123, 'p').data(), 1, 123, file) == 123;
    return std::fclose(file) == 0 && written ? 0 : -20;
}

int16_t Start(host::ExportRecord& record) {
    const std::string name = DocumentName(record);
    const int32_t rows = record.imageSize32.v;
    const int32_t columns = record.imageSize32.h;
    const int16_t planes = record.planes;
    const int16_t last = static_cast<int16_t>(planes - 1);
    if (name == "dump") return Dump(record);
    if (name == "write-file") return WriteExchangeFile();
    if (name == "whole" || name == "grow-max-data") return Ask(record, {0, 0, rows, columns}, 0, last);
    if (name == "outside") return Ask(record, {0, 0, 1, columns + 1}, 0, last);
    if (name == "below") return Ask(record, {rows, 0, rows + 1, 1}, 0, last);
    if (name == "negative") return Ask(record, {-1, 0, 1, 1}, 0, last);
    if (name == "empty") return Ask(record, {0, 1, 1, 1}, 0, last);
    if (name == "planes-high") return Ask(record, {0, 0, 1, 1}, 0, planes);
    if (name == "planes-reversed") return Ask(record, {0, 0, 1, 1}, 1, 0);
    if (name == "planes-negative") return Ask(record, {0, 0, 1, 1}, -1, 0);
    std::printf("probe: no behaviour named \"%s\"\n", name.c_str());
    return -50;
}

}  // namespace

extern "C" void PluginMain(int16_t selector, void* record, intptr_t* /*data*/, int16_t* result) {
    auto& exportRecord = *static_cast<host::ExportRecord*>(record);
    *result = 0;
    switch (selector) {
        case host::kSelectorAbout:
            std::printf("probe: about %s\n", static_cast<host::AboutRecord*>(record)->platformData != nullptr
                                                  ? "with platform data"
                                                  : "without platform data");
            break;
        case host::kSelectorPrepare:
            std::printf("probe: mode %d depth %d planes %d rows %d columns %d name \"%s\" maxData %d coordinates %d\n",
                        exportRecord.imageMode, exportRecord.depth, exportRecord.planes, exportRecord.imageSize32.v,
                        exportRecord.imageSize32.h, DocumentName(exportRecord).c_str(), exportRecord.maxData,
                        exportRecord.HostSupports32BitCoordinates);
            exportRecord.PluginUsing32BitCoordinates = 1;
            if (DocumentName(exportRecord) == "grow-max-data") exportRecord.maxData = std::numeric_limits<int32_t>::max();
            break;
        case host::kSelectorStart:
            *result = Start(exportRecord);
            exportRecord.theRect32 = host::VRect{0, 0, 0, 0};  // no more data
            break;
        default: break;
    }
    std::fflush(stdout);
}
