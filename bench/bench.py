#!/usr/bin/env python3
"""Export throughput against the disk's limit: the measuring, the statistics and the
report of scripts/bench.sh, which installs, builds, starts the Wine session and
writes the settings file before it runs this program.

For each image kind one host simulator process holds the generated image and
exports it again on every line it reads (--repeat-on-input), deleting the previous
export untimed just before each Start (--delete-previous). So the image is made and
first touched once per kind, not once per export, and every Start writes into the
memory that the deletion has just given back, as the raw write does after its own
deletion. The figures come from the record the simulator writes of each export
(--summary), not from its report for people. Between the exports the raw write and ImageMagick run, interleaved, so
that a change in the machine's load falls on all alike.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import time

KINDS = ("rgb8", "rgb16", "rgbf", "gray16")
# Bytes per pixel in the file: 16-bit PPM for 8- and 16-bit images, float PFM for 32-bit.
FILE_PIXEL_BYTES = {"rgb8": 6, "rgb16": 6, "rgbf": 12, "gray16": 6}
# The module's chunk: at most this many pixels of one row per request and per write.
CHUNK_PIXELS = 10000
LARGE_COLUMNS = LARGE_ROWS = 30000
MAGICK = "/usr/bin/convert"  # Debian's ImageMagick itself, whatever else is on the PATH


def winpath(path):
    """The path as a Windows program under Wine sees it."""
    return "Z:" + path.replace("/", "\\")


def median(values):
    return sorted(values)[(len(values) - 1) // 2]


def fail(message):
    sys.exit("bench: " + message)


class Paths:
    def __init__(self, args):
        self.build = args.build
        self.dir = args.dir
        self.temp = os.path.join(args.dir, "temp")
        self.exchange = os.path.join(self.temp, args.exchange_folder)
        self.settings = args.settings
        self.module = args.module
        # The simulator's records of its exports, and its report for people (read only
        # to show it after a failure).
        self.records = os.path.join(args.dir, "host-records.jsonl")
        self.report = os.path.join(args.dir, "host-report.txt")
        self.hostsim = os.path.join(args.build, "tools", "kelvane4-host.exe")
        self.rawwrite = os.path.join(args.build, "bench", "kelvane4-rawwrite.exe")
        self.convertcost = os.path.join(args.build, "bench", "kelvane4-convertcost.exe")
        self.largecheck = os.path.join(args.build, "bench", "kelvane4-largecheck.exe")
        self.magick_config = os.path.join(args.root, "bench", "imagemagick")


class Export:
    """One export's figures, from the simulator's record of it."""

    def __init__(self, record):
        self.text = json.dumps(record, indent=1)
        self.result = record["result"]
        seconds = record["seconds"]
        # Prepare+Start(+Finish) as the simulator times the selector calls.
        self.seconds = seconds["calls"]
        self.serving, self.progress, self.module = seconds["serving"], seconds["progress"], seconds["module"]
        self.deletion = record["previous_deleted"]["seconds"] if record["previous_deleted"] else 0
        self.memory = record["memory"]["peak_working_set_less_image"] if record["memory"] else 0
        self.file = record["file"]["path"] if record["file"] else None


class Simulator:
    """A host simulator process that holds one image and exports it on request."""

    def __init__(self, paths, kind, size, extra=()):
        self.paths = paths
        command = ["wine", paths.hostsim, "--synthetic", size, "--kind", kind, "--report-memory",
                   "--delete-previous", "--repeat-on-input", "--summary", winpath(paths.records), *extra,
                   "--temp", winpath(paths.temp), winpath(paths.module)]
        # Opened before the simulator starts, which empties the file again: reading
        # goes on from its start either way.
        open(paths.records, "w").close()
        self.records = open(paths.records)
        with open(paths.report, "w") as report:
            self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=report, text=True)
        self.first = True

    def export(self, launch):
        """One export, with or without a settings file (without one, Start answers
        -30901 once the file is written and closed, and starts no companion)."""
        away = self.paths.settings + ".away"
        if not launch:
            os.rename(self.paths.settings, away)
        try:
            os.sync()  # untimed, so that no export starts with dirty data of another
            if not self.first:
                self.process.stdin.write("\n")
                self.process.stdin.flush()
            self.first = False
            return Export(self.next_record())
        finally:
            if not launch:
                os.rename(away, self.paths.settings)

    def next_record(self):
        """The record of the export just asked for: the next whole line of the file,
        which the simulator writes and flushes as the export ends."""
        line = ""
        while True:
            ended = self.process.poll() is not None
            line += self.records.readline()
            if line.endswith("\n"):
                return json.loads(line)
            if ended:
                with open(self.paths.report, errors="replace") as report:
                    fail("the host simulator ended early:\n" + report.read())
            time.sleep(0.002)

    def close(self):
        self.process.stdin.close()
        self.process.wait()
        self.records.close()


def checked_export(simulator, kind, launch):
    """An export that must succeed: with the launch, result 0 (tried once more after a
    failure, with a note: under load Wine has been seen to fail a process start now
    and then); without it, -30901."""
    for attempt in (1, 2):
        export = simulator.export(launch)
        if not launch:
            if export.result != -30901:
                fail(f"the export of {kind} without a companion did not end as expected:\n{export.text}")
            return export
        if export.result == 0:
            return export
        print(f"bench: the export of {kind} answered {export.result}", file=sys.stderr)
    fail(f"the export of {kind} failed twice:\n{export.text}")


def raw_run(paths, total, chunk, header):
    """The same bytes in the same write sizes from one ready buffer: seconds."""
    out = os.path.join(paths.dir, "raw.out")
    if os.path.exists(out):
        os.remove(out)
    os.sync()
    text = subprocess.run(["wine", paths.rawwrite, winpath(out), str(total), str(chunk), str(header)],
                          stdin=subprocess.DEVNULL, capture_output=True, text=True, check=True).stdout
    return float(re.search(r": ([\d.]+) s", text).group(1))


def magick(paths, arguments):
    subprocess.run([MAGICK, *arguments], env=dict(os.environ, MAGICK_CONFIGURE_PATH=paths.magick_config),
                   check=True)


def magick_run(paths, arguments):
    """The whole ImageMagick command, timed from outside: seconds."""
    out = os.path.join(paths.dir, "magick.out")
    if os.path.exists(out):
        os.remove(out)
    os.sync()
    began = time.perf_counter()
    magick(paths, arguments)
    return time.perf_counter() - began


def magick_input(paths, kind, size, export_file, header_bytes):
    """ImageMagick's input made from the export's own samples; its arguments."""
    payload = os.path.join(paths.dir, "payload.bin")
    source = os.path.join(paths.dir, "magick.in")
    output = "ppm:" + os.path.join(paths.dir, "magick.out")
    with open(export_file, "rb") as exported, open(payload, "wb") as samples:
        exported.seek(header_bytes)
        shutil.copyfileobj(exported, samples, 16 << 20)
    if kind == "rgb8":
        magick(paths, ["-size", size, "-depth", "16", "-endian", "MSB", "rgb:" + payload, "-depth", "8", "rgb:" + source])
        arguments = ["-size", size, "-depth", "8", "rgb:" + source, "-depth", "16", output]
    elif kind == "rgb16":
        os.replace(payload, source)
        arguments = ["-size", size, "-depth", "16", "-endian", "MSB", "rgb:" + source, output]
    elif kind == "rgbf":
        os.replace(payload, source)
        arguments = ["-size", size, "-depth", "32", "-endian", "LSB", "-define", "quantum:format=floating-point",
                     "rgb:" + source, "pfm:" + os.path.join(paths.dir, "magick.out")]
    else:
        magick(paths, ["-size", size, "-depth", "16", "-endian", "MSB", "rgb:" + payload, "-channel", "R",
                       "-separate", "-depth", "16", "-endian", "MSB", "gray:" + source])
        arguments = ["-size", size, "-depth", "16", "-endian", "MSB", "gray:" + source, output]
    if os.path.exists(payload):
        os.remove(payload)
    return arguments


def same_file(kind, export_file, header_bytes, magick_file, pixels):
    """Whether ImageMagick wrote the same file: the same length within the header, and
    for PPM the same samples (its PFM has rows bottom-up, from 16-bit values)."""
    magick_bytes = os.path.getsize(magick_file)
    magick_header = magick_bytes - pixels * FILE_PIXEL_BYTES[kind]
    if not 0 <= magick_header <= 64:
        return f"ImageMagick wrote {magick_bytes} bytes: not the same file"
    if kind == "rgbf":
        return f"same length ({magick_bytes} bytes)"
    with open(export_file, "rb") as ours, open(magick_file, "rb") as theirs:
        ours.seek(header_bytes)
        theirs.seek(magick_header)
        while True:
            a, b = ours.read(16 << 20), theirs.read(16 << 20)
            if a != b:
                return "samples DIFFER"
            if not a:
                return "same samples"


def convert_cost(paths, kind, size, runs):
    """The host's copy and the module's converter on top of it: seconds of each."""
    text = subprocess.run(["wine", paths.convertcost, kind, size, str(runs)], stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, check=True).stdout
    copy = float(re.search(r"host copy\s+([\d.]+) s", text).group(1))
    with_converter = float(re.search(r"\+ converter\s+([\d.]+) s", text).group(1))
    return copy, with_converter - copy


def measure_kind(paths, kind, columns, rows, runs):
    size = f"{columns}x{rows}"
    pixels = columns * rows
    fpb = FILE_PIXEL_BYTES[kind]
    chunk_bytes = min(columns, CHUNK_PIXELS) * fpb
    print(f"measuring {kind} ...", flush=True)
    simulator = Simulator(paths, kind, size)
    # A first export, not counted: it makes the image and gives ImageMagick's input.
    first = checked_export(simulator, kind, launch=True)
    export_file = os.path.join(paths.exchange, first.file.rsplit("\\", 1)[-1])
    total = os.path.getsize(export_file)
    header = total - pixels * fpb
    magick_arguments = magick_input(paths, kind, size, export_file, header)

    r = {name: [] for name in ("export", "bare", "module", "serving", "deletion", "raw", "big", "magick", "memory")}
    for _ in range(runs):
        export = checked_export(simulator, kind, launch=True)
        r["export"].append(export.seconds)
        r["memory"].append(export.memory)
        bare = checked_export(simulator, kind, launch=False)
        r["bare"].append(bare.seconds)
        r["module"].append(bare.module)
        r["serving"].append(bare.serving + bare.progress)
        r["deletion"].append(bare.deletion)
        r["raw"].append(raw_run(paths, total, chunk_bytes, header))
        # The same bytes in calls of 1 MiB: what the module's chunk size costs in calls.
        r["big"].append(raw_run(paths, total, 1 << 20, header))
        r["magick"].append(magick_run(paths, magick_arguments))
    simulator.close()
    for label, name in (("export", "export"), ("export without launch", "bare"), ("module alone", "module"),
                        ("host callbacks", "serving"), ("deleting the previous export", "deletion"), ("raw", "raw"),
                        ("raw in 1 MiB calls", "big"), ("ImageMagick", "magick")):
        print(f"  {label} " + " ".join(f"{v:.6f}" for v in r[name]) + " s")
    m = {name: median(values) for name, values in r.items()}
    m["bytes"] = total
    m["same"] = same_file(kind, export_file, header, os.path.join(paths.dir, "magick.out"), pixels)
    for name in ("magick.in", "magick.out", "raw.out"):
        path = os.path.join(paths.dir, name)
        if os.path.exists(path):
            os.remove(path)

    # The same export at a quarter of the pixels: its memory, less its image, should match.
    small = Simulator(paths, kind, f"{columns // 2}x{rows // 2}")
    m["small_memory"] = checked_export(small, kind, launch=True).memory
    small.close()
    # The cost that does not depend on the image: an export of 16 x 16 pixels without
    # the launch, which is shown on its own.
    tiny = Simulator(paths, kind, "16x16")
    m["fixed"] = median([checked_export(tiny, kind, launch=False).seconds for _ in range(runs)])
    tiny.close()
    m["copy"], m["convert"] = convert_cost(paths, kind, size, runs)
    for name in os.listdir(paths.exchange):
        os.remove(os.path.join(paths.exchange, name))
    return m


def verdict(ok):
    return "met" if ok else "MISSED"


def megapixels(columns, rows):
    return f"{columns * rows / 1e6:g} MP"


def seconds_and_rate(seconds, megabytes):
    return f"{seconds:7.3f} ({megabytes / seconds:6.0f})"


def report(results, columns, rows):
    print()
    print(f"{'kind':<7} {'file MB':>8} {'export s (MB/s)':>16} {'no launch s':>16} {'module s':>16} "
          f"{'raw s (MB/s)':>16} {'magick s (MB/s)':>16} {'export/raw':>10} {'no l./raw':>10} {'module/raw':>10} "
          f"{'export/IM':>10}  ImageMagick's file")
    for kind, m in results.items():
        mb = m["bytes"] / 1e6
        cells = " ".join(seconds_and_rate(m[name], mb) for name in ("export", "bare", "module", "raw", "magick"))
        print(f"{kind:<7} {mb:8.1f} {cells} {m['export'] / m['raw']:10.3f} {m['bare'] / m['raw']:10.3f} "
              f"{m['module'] / m['raw']:10.3f} {m['export'] / m['magick']:10.3f}  {m['same']}")
    print("""export: the whole export; no launch: the same without a settings file, so that no
companion is started (Start answers -30901 once the file is closed); module: the
module alone, that is Start without a settings file less the time the simulator
spent inside its own callbacks (serving each request out of its image, showing
progress), timed inside the simulator; raw: the same bytes in the module's write
sizes from one ready buffer""")

    print()
    print("Deleting the previous export (the module's own first step, when an export is already there):")
    for kind, m in results.items():
        print(f"{kind:<7} {m['deletion']:.3f} s for a file of {m['bytes'] / 1e6:.1f} MB (done by the simulator "
              f"before each timed Start, not part of the figures above)")

    print()
    print("Where the export's time goes (seconds; the parts are measured apart, so the sum is a model):")
    print(f"{'kind':<7} {'export':>8} {'raw write':>10} {'host copy':>10} {'converter':>10} {'fixed':>10} "
          f"{'launch':>10} {'sum':>10} {'callbacks':>10} {'raw, 1 MiB calls':>16}")
    for kind, m in results.items():
        launch = m["export"] - m["bare"]
        total = m["raw"] + m["copy"] + m["convert"] + m["fixed"] + launch
        print(f"{kind:<7} {m['export']:8.3f} {m['raw']:10.3f} {m['copy']:10.3f} {m['convert']:10.3f} "
              f"{m['fixed']:10.3f} {launch:10.3f} {total:10.3f} {m['serving']:10.3f} {m['big']:16.3f}")
    print("""host copy: the host's copy of each chunk out of its image (kelvane4-convertcost, the
           module's compiler and flags); converter: the module's Load, Convert and
           GetOutput on top of it; fixed: an export of 16 x 16 pixels without launch
           (exchange folder, file, settings lookup); launch: export less no launch, the
           companion's start, which under Wine forks the host's process and so grows
           with the memory the host holds; callbacks: the time the simulator measured
           inside its callbacks during Start; raw, 1 MiB calls: the raw limit written in
           calls of 1 MiB instead of the module's chunks, for comparison""")

    print()
    print("Memory: the simulator's peak working set less the image it holds (MB)")
    print(f"{'kind':<7} {megapixels(columns // 2, rows // 2):>14} {megapixels(columns, rows):>14}")
    for kind, m in results.items():
        print(f"{kind:<7} {m['small_memory'] / 1e6:14.1f} {m['memory'] / 1e6:14.1f}")

    print()
    for kind, m in results.items():
        bare, module, peer = m["bare"] / m["raw"], m["module"] / m["raw"], m["export"] / m["magick"]
        growth = (m["memory"] - m["small_memory"]) / 1e6
        print(f"{kind:<7} no launch/raw {bare:.3f} <= 1.15: {verdict(bare <= 1.15):<6}  "
              f"module/raw {module:.3f} <= 1.10: {verdict(module <= 1.10):<6}  "
              f"export/ImageMagick {peer:.3f} <= 0.5: {verdict(peer <= 0.5):<6}  "
              f"memory growth {growth:.1f} MB <= 1: {verdict(growth <= 1)}")


def large(paths, fstype, device):
    """One 30000 x 30000 16-bit RGB export with rows generated on request (a 5.4 GB
    file), checked for its length, header and whole rows against the chart."""
    expected = len(f"P6\n{LARGE_COLUMNS}\n{LARGE_ROWS}\n65535\n") + LARGE_COLUMNS * LARGE_ROWS * 6
    need = expected + (1 << 30)
    avail = shutil.disk_usage(paths.dir).free
    print(f"Large export: {LARGE_COLUMNS} x {LARGE_ROWS} 16-bit RGB, rows generated on request, into {paths.dir} "
          f"({fstype} on {device})")
    print(f"free space: {avail} bytes, needed: {expected} bytes plus 1 GiB to spare")
    if avail < need:
        fail("not enough free space for the large export")
    simulator = Simulator(paths, "rgb16", f"{LARGE_COLUMNS}x{LARGE_ROWS}", ["--rows-on-the-fly"])
    export = checked_export(simulator, "rgb16", launch=True)
    simulator.close()
    path = os.path.join(paths.exchange, export.file.rsplit("\\", 1)[-1])
    length = os.path.getsize(path)
    print(f"export    {export.seconds:.3f} s for Prepare+Start+Finish, {length / export.seconds / 1e6:.1f} MB/s; "
          f"peak working set less image {export.memory / 1e6:.1f} MB", flush=True)
    check = subprocess.run(["wine", paths.largecheck, winpath(path), str(LARGE_COLUMNS), str(LARGE_ROWS)],
                           stdin=subprocess.DEVNULL, capture_output=True, text=True)
    print(check.stdout.replace("\r", ""), end="")
    print(check.stderr.replace("\r", ""), end="", file=sys.stderr)
    os.remove(path)
    print(f"deleted   {path}")
    return 0 if check.returncode == 0 else 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--dir", required=True)
    parser.add_argument("--module", required=True, help="the module to export through")
    parser.add_argument("--settings", required=True, help="the settings file that names the companion's folder")
    parser.add_argument("--exchange-folder", required=True)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--size", default="10000x10000")
    parser.add_argument("--kinds", default=",".join(KINDS))
    parser.add_argument("--large", action="store_true")
    args = parser.parse_args()

    if args.runs < 1:
        fail("--runs takes a positive number")
    size = re.fullmatch(r"([1-9]\d*)x([1-9]\d*)", args.size)
    if not size:
        fail("--size takes WxH")
    columns, rows = int(size.group(1)), int(size.group(2))
    kinds = args.kinds.split(",")
    for kind in kinds:
        if kind not in FILE_PIXEL_BYTES:
            fail(f"unknown kind {kind}")

    paths = Paths(args)
    os.makedirs(paths.exchange, exist_ok=True)
    device, fstype = subprocess.run(["df", "--output=source,fstype", paths.dir], capture_output=True, text=True,
                                    check=True).stdout.splitlines()[-1].split()
    if fstype in ("tmpfs", "ramfs"):
        fail(f"{paths.dir} is on {fstype}, not on a disk; set KELVANE_BENCH_DIR to a folder on a disk")
    for name in os.listdir(paths.exchange):
        os.remove(os.path.join(paths.exchange, name))
    if args.large:
        return large(paths, fstype, device)

    pixels = columns * rows
    # Each kind needs its export, the raw file, ImageMagick's input and output at once.
    need = 4 * pixels * 12 + (1 << 30)
    avail = shutil.disk_usage(paths.dir).free
    if avail < need:
        fail(f"{avail} bytes free in {paths.dir}; {need} needed")
    magick_version = subprocess.run([MAGICK, "-version"], capture_output=True, text=True).stdout.splitlines()[0]
    print(f"""Export benchmark: {columns} x {rows} ({pixels / 1e6:g} megapixels), median of {args.runs} runs
folder:   {paths.dir} ({fstype} on {device}); the page cache cannot be dropped here, so every run
          writes into the page cache as the disk's writeback allows; sync runs before each
          timed run, untimed, so that each starts with no dirty data of the previous one
export:   Prepare+Start+Finish as kelvane4-host times them (the module's whole Start:
          exchange folder, output file, transfer, close, settings, companion launch),
          image generated in memory once per kind and exported again by the same
          process, the previous export deleted just before each Start, untimed;
          module {os.path.basename(paths.module)}
raw:      kelvane4-rawwrite under Wine: the same bytes in the module's write sizes from
          one ready buffer, through the module's own _sopen/_write/_close calls, timed
          from open to close, its previous file deleted just before
magick:   {magick_version.replace("Version: ", "")}
          the whole convert command (process start, reading raw samples that the page
          cache holds, writing the same PPM/PFM), timed from outside; its input is made
          beforehand from the export's own samples
""", flush=True)
    results = {kind: measure_kind(paths, kind, columns, rows, args.runs) for kind in kinds}
    report(results, columns, rows)
    return 0


if __name__ == "__main__":
    sys.exit(main())
