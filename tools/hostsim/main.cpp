// kelvane4-host: loads a module and plays the host's side of an export or of the
// About call, then reports what the module answered and what it wrote.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Console.h"
#include "ExchangeFolder.h"
#include "HostSession.h"
#include "ImageDecoder.h"
#include "ImagePresentation.h"
#include "PreviousExports.h"
#include "ProcessMemory.h"
#include "ProgressDisplay.h"
#include "ResultCodes.h"
#include "RunRecord.h"
#include "TestChart.h"

using namespace hostsim;

namespace {

constexpr int kExitFailed = 1;  // a selector answered an error, or a request was refused
// Returned by main when the command line cannot be parsed, or when any exception escapes the About
// call or the export, such as the --temp check failing or the image not fitting in memory.
constexpr int kExitUnusable = 2;

// Pads the label to ten characters so the texts line up, as in "file      C:\out\a.tif"; a longer
// label is not cut and pushes its text right.
void Line(const char* label, const std::string& text) { std::printf("%-10s%s\n", label, text.c_str()); }

// Keeps what follows the last backslash or slash, so "C:\img\a.tif" gives "a.tif"; a path with
// neither comes back whole, and one ending in a separator gives an empty name.
std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The default gives "0.41 s" for 0.4123; the timing lines pass 6 decimals to show short selector
// calls.
std::string Seconds(double seconds, int decimals = 2) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f s", decimals, seconds);
    return text;
}

// The selector calls alone, for the timing line: what the host waits for. Each
// call's result goes into the run's record.
class SelectorTimes {
public:
    // Keeps a reference, so the RunRecord must outlive this object; ExportOnce declares both in
    // the same scope.
    explicit SelectorTimes(RunRecord& run) : run_(run) {}

    // Only the session's Call is timed, not the printing around it. Start's time is also kept
    // apart so ExportOnce can derive a served rate from it, and each selector is appended in call
    // order, which is the order Describe joins the names in.
    int16_t Call(CHostSession& session, int16_t selector, const char* name) {
        const auto began = std::chrono::steady_clock::now();
        const int16_t result = session.Call(selector);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        run_.seconds.calls += seconds;
        if (selector == host::kSelectorStart) run_.seconds.start = seconds;
        run_.selectors.emplace_back(name, result);
        return result;
    }
    // For example "Prepare+Start+Finish 0.412345 s (Start 0.412301 s)".
    std::string Describe() const {
        std::string names;
        for (const auto& called : run_.selectors) names += (names.empty() ? "" : "+") + called.first;
        return names + " " + Seconds(run_.seconds.calls, 6) + " (Start " + Seconds(run_.seconds.start, 6) + ")";
    }

private:
    RunRecord& run_;
};

// The source owns the pixels for every export in the run; origin feeds the image line, and
// documentName is what the module is given through HostSettings.
struct Image {
    std::unique_ptr<IImageSource> source;
    std::string origin;
    std::string documentName;
};

// An image file takes priority over the chart. The chart uses the requested columns and rows, gray
// only when gray is chosen, no alpha, and depth 16 when the presentation leaves depth at 0. A
// given name replaces the default name in both cases.
Image LoadImage(const Options& options) {
    Image image;
    if (!options.image.empty()) {
        image.source = PresentImage(DecodeImageFile(options.image), options.presentation);
        image.origin = "from " + options.image;
        image.documentName = FileNameOf(options.image);
    } else {
        const Presentation& p = options.presentation;
        const ImageFormat format = MakeFormat(options.chartColumns, options.chartRows, p.color == ColorChoice::Gray,
                                              false, p.depth != 0 ? p.depth : 16);
        if (options.rowsOnTheFly) {
            image.source = std::make_unique<CChartRows>(format);
            image.origin = "test chart, rows generated on request";
        } else {
            image.source = RenderChart(format);
            image.origin = "test chart, in memory";
        }
        image.documentName = "TestChart";
    }
    if (options.nameGiven) image.documentName = options.documentName;
    return image;
}

// Loads the module and makes only the About call; the summary record then holds just that
// selector, its result and the owner window. Any nonzero result gives exit code 1.
int ShowAbout(const Options& options, CSummaryFile* summary) {
    CModule module(options.module);
    Line("module", module.Path());
    const AboutOutcome about = CallAbout(module.Entry());
    Line("About", DescribeResult(about.result) + "; owner window: " + about.owner);
    if (summary != nullptr) {
        RunRecord run;
        run.module = module.Path();
        run.selectors.emplace_back("About", about.result);
        run.result = about.result;
        run.owner = about.owner;
        summary->Write(run);
    }
    return about.result == 0 ? 0 : kExitFailed;
}

// Compares the listing taken before Start with one taken now. Returns nothing both when the system
// gives no folder and when nothing new or changed is found, so the record then has no file.
std::optional<RecordedFile> ReportExportedFile(const std::string& folder, const std::vector<FolderEntry>& before) {
    if (folder.empty()) {
        Line("file", "unknown: the system gives no temporary folder");
        return std::nullopt;
    }
    const std::vector<FolderEntry> after = ListFiles(folder);
    const FolderEntry* file = NewestWritten(before, after);
    if (file == nullptr) {
        Line("file", "none: nothing appeared or changed in " + folder + " during Start");
        return std::nullopt;
    }
    // The folder and name are joined with a backslash, whatever separator the folder path ends
    // with.
    const RecordedFile written{folder + "\\" + file->name, file->size};
    Line("file", written.path + ", " + std::to_string(written.bytes) +
                     " bytes (the newest file written into the exchange folder during Start)");
    return written;
}

// One export of the image through the loaded module: Prepare, Start and Finish with
// a fresh export record, and the lines that report it, up to the result line; then
// its record, when one is asked for.
int ExportOnce(const CModule& module, const Image& image, const Options& options, CSummaryFile* summary) {
    ProgressDisplay progress(stdout, StdoutIsConsole());
    const HostSettings settings{options.maxData, options.offerHandleProcs, image.documentName};
    CHostSession session(module.Entry(), *image.source, settings, progress);
    const auto began = std::chrono::steady_clock::now();
    RunRecord run;
    run.module = module.Path();
    run.image = RecordedImage{image.source->Format(), image.origin, image.documentName};
    run.maxDataOffered = options.maxData;
    SelectorTimes times(run);

    int16_t result = times.Call(session, host::kSelectorPrepare, "Prepare");
    // A reference, so reading theRect32 after Start sees what Start left in the record, not what
    // Prepare left.
    const host::ExportRecord& record = session.Record();
    run.maxDataAfterPrepare = record.maxData;
    run.coordinates32 = record.PluginUsing32BitCoordinates == 1;
    Line("Prepare", DescribeResult(result) + "; maximum data size " + std::to_string(options.maxData) + " -> " +
                        std::to_string(record.maxData) + "; 32-bit coordinates " +
                        (run.coordinates32 ? "used" : "not declared"));
    // Start and Finish run only when Prepare answered 0; otherwise the requests and file stay
    // unrecorded and the report goes straight to the timing lines.
    if (result == 0) {
        const std::string folder = ExchangeFolderPath();
        // Deleting before taking the listing means a file Start writes under an old name still
        // counts as newly written.
        if (options.deletePrevious && !folder.empty()) {
            run.previous = DeleteFilesIn(folder);
            Line("previous", DescribeDeletion(*run.previous));
        }
        // With no folder the listing stays empty, and ReportExportedFile then reports the file as
        // unknown.
        const std::vector<FolderEntry> before = folder.empty() ? std::vector<FolderEntry>() : ListFiles(folder);
        result = times.Call(session, host::kSelectorStart, "Start");
        const double startSeconds = run.seconds.start;
        std::string rate;
        // For example, 120,000,000 bytes served during a 0.5 s Start gives "(240.0 MB/s served)".
        // The check skips the rate when nothing was served or no time was measured, so it never
        // divides by zero.
        if (session.ServedBytes() > 0 && startSeconds > 0) {
            char text[48];
            std::snprintf(text, sizeof text, " (%.1f MB/s served)", session.ServedBytes() / startSeconds / 1e6);
            rate = text;
        }
        Line("Start", DescribeResult(result) + " after " + Seconds(startSeconds) + rate);
        const host::VRect& r = record.theRect32;
        // Any nonzero edge means the module still wants data; this only warns and leaves the
        // result as Start answered it.
        if (r.top != 0 || r.left != 0 || r.bottom != 0 || r.right != 0) {
            std::fputs("host: Start left a requested rectangle; the simulator does not go on with Continue\n", stderr);
        }
        if (result == 0) {
            result = times.Call(session, host::kSelectorFinish, "Finish");
            Line("Finish", DescribeResult(result));
        } else {
            Line("Finish", "not called, since Start failed");
        }
        run.requests = RecordedRequests{session.ServedRequests(), session.ServedBytes(), session.RefusedRequests(),
                                        session.BufferBytes(),    progress.Calls(),      session.AbortCalls()};
        const RecordedRequests& q = run.requests;
        char served[160];
        std::snprintf(served, sizeof served,
                      "%llu served (%llu bytes), %llu refused; buffer %lld bytes; %llu progress and %llu abort calls",
                      static_cast<unsigned long long>(q.served), static_cast<unsigned long long>(q.servedBytes),
                      static_cast<unsigned long long>(q.refused), static_cast<long long>(q.bufferBytes),
                      static_cast<unsigned long long>(q.progressCalls), static_cast<unsigned long long>(q.abortCalls));
        Line("requests", served);
        run.seconds.serving = session.ServingSeconds();
        run.seconds.progress = session.ProgressSeconds();
        Line("host time", Seconds(run.seconds.serving, 6) + " serving requests, " + Seconds(run.seconds.progress, 6) +
                              " showing progress; module alone " + Seconds(run.seconds.Module(), 6) + " of Start");
        run.file = ReportExportedFile(folder, before);
    }
    // Measured from just before Prepare, so it includes the host's own printing and the folder
    // listings as well as the selector calls.
    run.seconds.whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    Line("timing", times.Describe());
    Line("time", Seconds(run.seconds.whole) + " from Prepare to the end");
    if (options.reportMemory) {
        // Queried after the export, so the process peaks include everything the export allocated.
        run.memory = RecordedMemory{QueryProcessMemory(), image.source->HeldBytes()};
        Line("memory", DescribeMemory(run.memory->peaks, run.memory->imageHeld));
    }
    Line("result", DescribeResult(result));
    std::fflush(stdout);
    run.result = result;
    if (summary != nullptr) summary->Write(run);
    // A refused request makes the run fail even when every selector answered 0.
    return result == 0 && session.RefusedRequests() == 0 ? 0 : kExitFailed;
}

int Export(const Options& options, CSummaryFile* summary) {
    // The folder is checked before the module is loaded or the image built, so a bad --temp costs
    // no load.
    if (!options.tempFolder.empty() && !UseTempFolder(options.tempFolder)) {
        throw std::runtime_error("--temp: " + options.tempFolder + " is not an existing folder");
    }
    CModule module(options.module);
    const Image image = LoadImage(options);
    Line("module", module.Path());
    Line("image", DescribeFormat(image.source->Format()) + ", " + image.origin);
    Line("document", "\"" + image.documentName + "\"");
    // Only a warning; the name itself is passed on uncut.
    if (image.documentName.size() > 255) std::fputs("host: the document name is cut to 255 characters\n", stderr);

    InstallCancelHandler();
    int status = ExportOnce(module, image, options, summary);
    // The image is made once and stays in memory, so that repeated exports each find
    // it as the first did.
    std::string line;
    while (options.repeatOnInput && std::getline(std::cin, line)) status = ExportOnce(module, image, options, summary);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // The program name in argv[0] is left out of what is parsed.
    const ParsedCommandLine parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "kelvane4-host: %s\nRun kelvane4-host --help for the usage.\n", parsed.error.c_str());
        return kExitUnusable;
    }
    if (parsed.options.help) {
        std::fputs(HelpText(), stdout);
        return 0;
    }
    // The summary file is opened inside the try, so an exception while opening it ends the same
    // way as a failed export, with exit code 2.
    try {
        std::unique_ptr<CSummaryFile> summary;
        if (!parsed.options.summary.empty()) summary = std::make_unique<CSummaryFile>(parsed.options.summary);
        return parsed.options.about ? ShowAbout(parsed.options, summary.get()) : Export(parsed.options, summary.get());
    } catch (const std::bad_alloc&) {
        std::fputs("kelvane4-host: not enough memory for the image (--rows-on-the-fly holds no chart in memory)\n",
                   stderr);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kelvane4-host: %s\n", error.what());
    }
    return kExitUnusable;
}
