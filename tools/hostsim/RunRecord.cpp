/*
 * Builds one line of JSON for each run from a RunRecord and appends it to the --summary file. An
 * About record stops after module, selectors, result and owner. An export record adds the image,
 * limits, deletion, file, request counts, times and memory, with absent optional parts written as
 * null. Text fields pass through Utf8 first, and ordered_json keeps the keys in the order they are
 * set.
 */
#include "RunRecord.h"

#include <stdexcept>

#include <windows.h>

#include <nlohmann/json.hpp>

namespace hostsim {

namespace {

using Json = nlohmann::ordered_json;

// JSON text is UTF-8; the simulator's paths and names are in the system's code page.
std::string Utf8(const std::string& text) {
    // Empty text is returned as it is, without calling the conversions.
    if (text.empty()) return text;
    const int length = static_cast<int>(text.size());
    // Each conversion runs twice: first with no buffer to get the length, then into a buffer of
    // that size. The length is passed explicitly, so no terminating null is counted or written.
    const int wide = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    std::wstring utf16(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), length, utf16.data(), wide);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), wide, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

template <typename T, typename Make>
Json OrNull(const std::optional<T>& value, Make make) {
    return value ? make(*value) : Json(nullptr);
}

Json ImageJson(const RecordedImage& image) {
    const ImageFormat& f = image.format;
    return Json{{"columns", f.columns}, {"rows", f.rows},   {"mode", f.mode},
                {"depth", f.depth},     {"planes", f.planes}, {"gray", f.gray},
                {"alpha", f.alpha},     {"source", Utf8(image.source)}, {"document", Utf8(image.document)}};
}

Json MemoryJson(const RecordedMemory& memory) {
    return Json{{"peak_working_set", memory.peaks.peakWorkingSet},
                {"peak_pagefile", memory.peaks.peakPagefile},
                {"image_held", memory.imageHeld},
                {"peak_working_set_less_image", PeakLessImage(memory.peaks, memory.imageHeld)}};
}

}  // namespace

std::string RecordJson(const RunRecord& record) {
    Json selectors = Json::object();
    // A name repeated in selectors keeps its first position and takes its last result.
    for (const auto& [name, result] : record.selectors) selectors[name] = result;
    Json json{{"module", Utf8(record.module)}, {"selectors", selectors}, {"result", record.result}};
    // A non-empty owner marks an About record, which carries none of the export fields.
    if (!record.owner.empty()) {
        json["owner"] = Utf8(record.owner);
        return json.dump();
    }
    const RecordedRequests& r = record.requests;
    const RecordedTimes& s = record.seconds;
    json["image"] = OrNull(record.image, ImageJson);
    json["max_data"] = Json{{"offered", record.maxDataOffered}, {"after_prepare", record.maxDataAfterPrepare}};
    json["coordinates_32bit"] = record.coordinates32;
    json["previous_deleted"] = OrNull(record.previous, [](const Deletion& d) {
        return Json{{"files", d.files}, {"bytes", d.bytes}, {"failed", d.failed}, {"seconds", d.seconds}};
    });
    json["file"] = OrNull(record.file, [](const RecordedFile& f) {
        return Json{{"path", Utf8(f.path)}, {"bytes", f.bytes}};
    });
    json["requests"] = Json{{"served", r.served},           {"served_bytes", r.servedBytes},
                            {"refused", r.refused},         {"buffer_bytes", r.bufferBytes},
                            {"progress_calls", r.progressCalls}, {"abort_calls", r.abortCalls}};
    json["seconds"] = Json{{"calls", s.calls},         {"start", s.start},
                           {"serving", s.serving},     {"progress", s.progress},
                           {"module", s.Module()}, {"whole", s.whole}};
    json["memory"] = OrNull(record.memory, MemoryJson);
    // dump without an indent gives one line, because newlines inside strings are escaped.
    return json.dump();
}

// "wb" creates the file or empties an existing one.
CSummaryFile::CSummaryFile(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
    if (file_ == nullptr) throw std::runtime_error("--summary: cannot create " + path);
}

CSummaryFile::~CSummaryFile() { std::fclose(file_); }

void CSummaryFile::Write(const RunRecord& record) {
    const std::string line = RecordJson(record) + "\n";
    // Binary mode keeps the line end a single \n, with no translation.
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

}  // namespace hostsim
