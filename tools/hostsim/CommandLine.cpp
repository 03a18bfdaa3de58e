/*
 * Turns the simulator's arguments into Options in one pass, then checks how they combine once all
 * are known. Options that take a value get it from the next argument or, for long options, after
 * '='. Anything not starting with '-', and a lone "-", is positional: the first is MODULE and an
 * optional second is IMAGE. Each error returns at once, with its message in error and the options
 * only partly filled. HelpText builds its text once and hands out a pointer to it.
 */
#include "CommandLine.h"

#include <limits>

#include "RequestServer.h"
#include "TestChart.h"
#include "common/SharedNames.h"

namespace hostsim {

namespace {

// A positive decimal number that fits in 32 bits, digits only.
bool ParsePositive(const std::string& text, int32_t* value) {
    // Ten digits at most keeps the 64-bit sum from overflowing, and the range test then refuses 0
    // and anything above 2147483647; leading zeros pass, e.g. "007" gives 7.
    if (text.empty() || text.size() > 10) return false;
    int64_t number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    if (number < 1 || number > std::numeric_limits<int32_t>::max()) return false;
    *value = static_cast<int32_t>(number);
    return true;
}

bool ParseSize(const std::string& text, int32_t* columns, int32_t* rows) {
    // The first x or X splits the text: "30000x30000" gives 30000 columns and 30000 rows, "30000x"
    // fails on the empty height, and "3x4x5" fails on "4x5".
    const size_t x = text.find_first_of("xX");
    return x != std::string::npos && ParsePositive(text.substr(0, x), columns) &&
           ParsePositive(text.substr(x + 1), rows);
}

bool ParseKind(const std::string& text, Presentation* presentation) {
    // Each kind sets colour and depth together, with the float kinds at depth 32.
    static const struct {
        const char* name;
        ColorChoice color;
        int depth;
    } kKinds[] = {{"rgb8", ColorChoice::Rgb, 8},    {"rgb16", ColorChoice::Rgb, 16},   {"rgbf", ColorChoice::Rgb, 32},
                  {"gray8", ColorChoice::Gray, 8}, {"gray16", ColorChoice::Gray, 16}, {"grayf", ColorChoice::Gray, 32}};
    for (const auto& kind : kKinds) {
        if (text == kind.name) {
            presentation->color = kind.color;
            presentation->depth = kind.depth;
            return true;
        }
    }
    // Names match exactly and case-sensitively, so "RGB8" is refused.
    return false;
}

// This list decides both whether "--opt=value" is allowed and whether the next argument is
// consumed, so every option with a value must appear here as well as in the dispatch below.
bool TakesValue(const std::string& option) {
    return option == "--name" || option == "--depth" || option == "--synthetic" || option == "--kind" ||
           option == "--max-data" || option == "--temp" || option == "--summary";
}

}  // namespace

// The chart size and the maximum data size start at their named defaults.
Options::Options() : chartColumns(kDefaultChartColumns), chartRows(kDefaultChartRows), maxData(kDefaultMaxData) {}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    Options& o = parsed.options;
    std::vector<std::string> positional;
    // These flags are remembered so that conflicts are judged after every argument is read, in
    // whatever order the arguments came.
    bool kindGiven = false, depthGiven = false, grayGiven = false, rgbGiven = false;
    // fail stores the message and yields parsed as it stands, so the options returned with an
    // error may be partly set.
    auto fail = [&parsed](const std::string& error) {
        parsed.error = error;
        return parsed;
    };

    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string option = arguments[i];
        // Anything shorter than two characters or not starting with '-' is positional, a lone "-"
        // included.
        if (option.size() < 2 || option[0] != '-') {
            positional.push_back(option);
            continue;
        }
        std::string value;
        const size_t equals = option.find('=');
        // Only long options split at '=': "--depth=16" gives option "--depth" and value "16",
        // "--gray=1" is refused, and "-h=1" stays whole and fails as unknown.
        if (option.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            value = option.substr(equals + 1);
            option.resize(equals);
            if (!TakesValue(option)) return fail(option + " takes no value");
        } else if (TakesValue(option)) {
            if (i + 1 == arguments.size()) return fail(option + " needs a value");
            value = arguments[++i];
        }

        // Help returns at once, so later arguments are not read and no combination is checked.
        if (option == "-h" || option == "--help") {
            o.help = true;
            return parsed;
        } else if (option == "--about") {
            o.about = true;
        } else if (option == "--name") {
            o.nameGiven = true;
            o.documentName = value;
        } else if (option == "--depth") {
            // Only these three spellings pass, so std::stoi always gets a number it can read.
            if (value != "8" && value != "16" && value != "32") return fail("--depth takes 8, 16 or 32");
            o.presentation.depth = std::stoi(value);
            depthGiven = true;
        } else if (option == "--gray") {
            o.presentation.color = ColorChoice::Gray;
            grayGiven = true;
        } else if (option == "--rgb") {
            o.presentation.color = ColorChoice::Rgb;
            rgbGiven = true;
        } else if (option == "--synthetic") {
            // ParseSize may set the columns before the rows fail, but the error return ends
            // parsing anyway.
            if (!ParseSize(value, &o.chartColumns, &o.chartRows)) return fail("--synthetic takes WxH, e.g. 30000x30000");
            o.synthetic = true;
        } else if (option == "--kind") {
            if (!ParseKind(value, &o.presentation)) return fail("--kind takes rgb8, rgb16, rgbf, gray8, gray16 or grayf");
            kindGiven = true;
        } else if (option == "--rows-on-the-fly") {
            o.rowsOnTheFly = true;
        } else if (option == "--max-data") {
            // ParsePositive refuses 0, so the offered maximum is at least 1 byte.
            if (!ParsePositive(value, &o.maxData)) return fail("--max-data takes a number of bytes from 1 to 2147483647");
        } else if (option == "--no-handle-procs") {
            o.offerHandleProcs = false;
        } else if (option == "--temp") {
            o.tempFolder = value;
        } else if (option == "--report-memory") {
            o.reportMemory = true;
        } else if (option == "--delete-previous") {
            o.deletePrevious = true;
        } else if (option == "--repeat-on-input") {
            o.repeatOnInput = true;
        } else if (option == "--summary") {
            // "--summary=" gives an empty value, and so does an empty next argument; both are
            // refused.
            if (value.empty()) return fail("--summary needs a file name");
            o.summary = value;
        } else {
            // Any other argument starting with '-' is an error, so a MODULE or IMAGE whose name
            // starts with '-' cannot be given.
            return fail("unknown option " + option);
        }
    }

    // Positional arguments may come before, between or after options; a third one is named in the
    // error.
    if (positional.empty()) return fail("no MODULE given");
    if (positional.size() > 2) return fail("too many arguments: " + positional[2]);
    o.module = positional[0];
    if (positional.size() == 2) o.image = positional[1];
    // These checks run only after the whole line is read, so "--kind rgb8 --depth 16" and "--depth
    // 16 --kind rgb8" fail alike.
    if (o.about && !o.image.empty()) return fail("--about takes no IMAGE");
    if (o.about && (o.deletePrevious || o.repeatOnInput)) {
        return fail("--delete-previous and --repeat-on-input are for exports, not for --about");
    }
    if (grayGiven && rgbGiven) return fail("--gray and --rgb exclude each other");
    if (kindGiven && (depthGiven || grayGiven || rgbGiven)) {
        return fail("--kind cannot be combined with --depth, --gray or --rgb");
    }
    // With an IMAGE the chart's options are refused, while --depth, --gray and --rgb stay allowed
    // because they change how IMAGE is presented.
    if (!o.image.empty() && (o.synthetic || kindGiven || o.rowsOnTheFly)) {
        return fail("--synthetic, --kind and --rows-on-the-fly are for generated charts, not for IMAGE");
    }
    return parsed;
}

const char* HelpText() {
    // Built once, on the first call, from raw strings joined with the folder and file names from
    // names::.
    static const std::string text = std::string(R"(kelvane4-host: the host's side of an export, to try a module without the host.

Usage:
  kelvane4-host [options] MODULE [IMAGE]   export IMAGE, or a generated test chart, through MODULE
  kelvane4-host --about MODULE             show MODULE's About box
  kelvane4-host --help                     show this text

MODULE is a plug-in file such as build\modules\Kelvane4_PH6_x64.8be. The simulator loads it,
calls its PluginMain with Prepare, Start and Finish as the host does, serves each pixel request
from the image (and refuses malformed ones, on stderr), shows the progress the module reports
and at the end prints the result code with its meaning, the exported file, its size and the
time taken: the "timing" line gives the time of the Prepare, Start and Finish calls alone,
to the microsecond, without the simulator's start, loading and image generation.

IMAGE is a PNG of 8 or 16 bits (gray, gray+alpha, RGB, RGBA) or a Radiance HDR file, which the
host holds as 32-bit float. An alpha channel becomes an extra plane after the colour planes;
16-bit samples are moved to the host's scale 0..32768. Without IMAGE a 24000 x 600 16-bit RGB
test chart is generated: colour gradients, primaries, a gray ramp and gray steps.

Options:
  --name TEXT        the document's file name the host reports (up to 255 characters; default:
                     IMAGE's file name without its folder, or "TestChart" for a chart)
  --depth 8|16|32    present the image at this depth instead of its own
  --gray, --rgb      present the image as gray or as RGB instead of its own colour
  --synthetic WxH    generate a chart of W columns and H rows instead of the default one
  --kind KIND        the chart's samples: rgb8, rgb16 (default), rgbf, gray8, gray16, grayf
  --rows-on-the-fly  generate the chart's rows when they are requested instead of holding the
                     whole chart in memory (for very large exports)
  --max-data BYTES   the maximum data size the host offers (default 8388608; modules may lower it)
  --no-handle-procs  offer no handle procedures; the module then keeps its state in system memory
  --temp DIR         use the existing folder DIR as the temporary folder of this run (sets TMP
                     and TEMP), e.g. to keep the exchange folder of parallel runs apart
  --report-memory    at the end, print the process's peak working set and peak pagefile
                     usage, the bytes of image the host holds in memory, and the peak
                     working set less that image
  --delete-previous  before each Start, delete the files that earlier exports left in the
                     exchange folder (which the module would delete itself), and report
                     how long that took: Start's time then holds no deletion
  --repeat-on-input  after the export, export the same image again, with the module still
                     loaded, for every line read from standard input until it ends; each
                     export prints its own lines, up to its result line
  --summary FILE     also write a machine-readable record of each export (or of the About
                     call) into FILE, one line of JSON each, written and flushed when the
                     export ends; FILE is created anew. See "The record" below.
  --about            send the About selector instead of exporting
  -h, --help         show this text

Files: the simulator writes only the --summary file, when one is given, and deletes
none unless --delete-previous is given.
The module writes the exported image into the exchange folder %TEMP%\)") +
                                    names::kExchangeFolder + R"(, which it
empties at every export, and then starts the companion application named by ApplicationPath
in %USERPROFILE%\)" + names::kSettingsFolder + "\\" + names::kSettingsFile +
                                    R"(. Without that file the export ends with -30901 although
the image was written. The simulator reports the newest file that appeared or changed in the
exchange folder during Start.

The record: the report above is for people and its wording may change; programs read
the record instead. Its keys: "module" (full path), "selectors" (each selector called, in
order, with its result), "result" (the first failing result, or 0), "image" ("columns",
"rows", "mode", "depth", "planes", "gray", "alpha", "source", "document"), "max_data"
("offered", "after_prepare"), "coordinates_32bit" (whether Prepare declared them),
"previous_deleted" (with --delete-previous: "files", "bytes", "failed", "seconds"; else
null), "file" (the file Start wrote: "path", "bytes"; null if none), "requests" ("served",
"served_bytes", "refused", "buffer_bytes", "progress_calls", "abort_calls"), "seconds"
("calls": the selector calls alone, "start", "serving" and "progress": inside the host's
callbacks during Start, "module": Start less those, "whole": from Prepare to the end) and
"memory" (with --report-memory: "peak_working_set", "peak_pagefile", "image_held",
"peak_working_set_less_image", in bytes; else null). The About call's record holds
"module", "selectors", "result" and "owner". Text is UTF-8.

Ctrl+C during an export makes the host's abort callback answer "stop"; a second Ctrl+C
ends the simulator at once.

Exit status: 0 when every selector answered 0 and no request was refused, 1 when a selector
answered an error or a request was refused, 2 when the command line, the module or the image
cannot be used. With --repeat-on-input the status is that of the last export.

Examples:
  kelvane4-host build\modules\Kelvane4_PH6_x64.8be photo.png
  kelvane4-host --depth 32 --name "holiday.tif" Kelvane4_PH7_x64.8be photo.png
  kelvane4-host --synthetic 30000x30000 --rows-on-the-fly Kelvane4_PH6_x64.8be
  kelvane4-host --about Kelvane4_PH6_x64.8be
  wine build/tools/kelvane4-host.exe build/modules/Kelvane4_PH6_x64.8be photo.png   (on Linux)
)";
    // The static string lives until the program ends, so the returned pointer stays valid for
    // every caller.
    return text.c_str();
}

}  // namespace hostsim
