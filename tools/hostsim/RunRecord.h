// The machine-readable record of a run (--summary FILE): the same facts as the
// report's lines, as one line of JSON with numbers in plain units, for the programs
// that read figures (the benchmark, the round trips, the simulator's tests). The
// report for people stays as it is; nothing needs to read its wording.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "HostImage.h"
#include "PreviousExports.h"
#include "ProcessMemory.h"

namespace hostsim {

struct RecordedImage {
    ImageFormat format;
    std::string source;    // "from <path>", or how the chart is made
    std::string document;  // the document name the host reports
};

struct RecordedFile {
    std::string path;
    uint64_t bytes = 0;
};

struct RecordedRequests {
    uint64_t served = 0;
    uint64_t servedBytes = 0;
    uint64_t refused = 0;
    int64_t bufferBytes = 0;
    uint64_t progressCalls = 0;
    uint64_t abortCalls = 0;
};

// Seconds on the steady clock.
struct RecordedTimes {
    double calls = 0;     // the selector calls alone
    double start = 0;     // Start alone
    double serving = 0;   // inside the advance-state callback during Start
    double progress = 0;  // inside the progress callback during Start
    double whole = 0;     // from Prepare to the end of the export

    // What the module spent of Start on its own: Start less the host's callbacks.
    double Module() const { return start - serving - progress; }
};

struct RecordedMemory {
    ProcessMemory peaks;
    uint64_t imageHeld = 0;
};

// One export, or one About call (then only module, selectors, result and owner).
struct RunRecord {
    std::string module;
    std::vector<std::pair<std::string, int16_t>> selectors;  // in call order
    int16_t result = 0;
    std::string owner;  // About: which window owned the dialog
    std::optional<RecordedImage> image;
    int32_t maxDataOffered = 0;
    int32_t maxDataAfterPrepare = 0;
    bool coordinates32 = false;  // the module declared 32-bit coordinates in Prepare
    std::optional<Deletion> previous;  // --delete-previous
    std::optional<RecordedFile> file;
    RecordedRequests requests;
    RecordedTimes seconds;
    std::optional<RecordedMemory> memory;  // --report-memory
};

// The record as one line of JSON, without line end. Text in the system's code page
// is written as UTF-8.
std::string RecordJson(const RunRecord& record);

// The file that --summary names: created empty, then one line for each run.
class CSummaryFile {
public:
    // Throws std::runtime_error when the file cannot be created.
    explicit CSummaryFile(const std::string& path);
    ~CSummaryFile();
    CSummaryFile(const CSummaryFile&) = delete;
    CSummaryFile& operator=(const CSummaryFile&) = delete;

    // Appends the record and its line end, and flushes, so that a reader waiting
    // for the line sees it whole.
    void Write(const RunRecord& record);

private:
    std::FILE* file_;
};

}  // namespace hostsim
