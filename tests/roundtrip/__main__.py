"""One round trip: makes a test image, exports it through a module with the host
simulator, and checks the exported file against what independent readers make of
the same image; then checks the companion stand-in's verdict and preview.

  python3 -m roundtrip CASE WxH WINE_RUN HOST_EXE MODULE STANDIN_EXE WINEPREFIX SHARED_NAMES

CASE is png8-KIND or png16-KIND (KIND gray, graya, rgb, rgba), made by ImageMagick
from samples written here and read back by netpbm (libpng); hdr-gradient, a
run-length encoded Radiance file made by ImageMagick; or hdr-flat, a flat one
written here with values above 1, zeros and tiny values. Radiance files are decoded
here (radiance.py), not by stb, which the simulator uses; float bits are compared as
od prints them.

The export runs to the end, companion launch included: the simulator runs under a
Wine user of the case's own (Wine takes the user name from USER), whose profile
folder holds settings that point at a folder with the stand-in. What the simulator
did is read from its record (--summary), never from its report. SHARED_NAMES is the
build's shared-names.sh."""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

from . import images, pfm, ppm, radiance

COMPANION_SETUP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "lib",
                               "companion-setup.sh")
# The companion did not start; Wine has failed a process start under load now and then.
LAUNCH_FAILED = -30901
PNG_KINDS = {"gray": (1, "GRAYSCALE", 0), "graya": (2, "GRAYSCALE_ALPHA", 4), "rgb": (3, "RGB", 2),
             "rgba": (4, "RGB_ALPHA", 6)}


class Failure(Exception):
    pass


def run(command, **options):
    return subprocess.run(command, check=True, capture_output=True, **options).stdout


class Scripts:
    """The scripts' shared names and their helper scripts/lib/companion-setup.sh,
    called through bash, so that the round trip sets up the companion as they do."""

    def __init__(self, shared_names, wineprefix):
        self.shared_names = shared_names
        self.env = dict(os.environ, WINEPREFIX=wineprefix)

    def _bash(self, script, *args, check=True):
        command = ["bash", "-c", f'source "$1"; source "$2"; shift 2; {script}', "roundtrip", self.shared_names,
                   COMPANION_SETUP, *args]
        return subprocess.run(command, env=self.env, capture_output=True, text=True, check=check)

    def name(self, variable):
        return self._bash(f'printf %s "${variable}"').stdout

    def call(self, function, *args):
        """What the function prints, without trailing line ends, as $(...) gives it."""
        return self._bash(f'{function} "$@"', *args).stdout.rstrip("\n")

    def succeeds(self, function, *args):
        return self._bash(f'{function} "$@"', *args, check=False).returncode == 0


def plain_samples(netpbm):
    """The samples of a netpbm image, as netpbm's own pnmtoplainpnm writes them out."""
    return ppm.read_plain(run(["pnmtoplainpnm"], input=netpbm).decode()).samples


def od_words(path, skip=0):
    """The file's 32-bit little-endian words from byte skip on, as od prints them."""
    return run(["od", "-A", "n", "-v", "-t", "x4", "--endian=little", "-j", str(skip), path], text=True).split()


def same(what, expected, actual):
    if expected == actual:
        return
    shown = [f"  at {i}: expected {e}, got {a}" for i, (e, a) in enumerate(zip(expected, actual)) if e != a][:20]
    raise Failure(f"{what} differ ({len(expected)} expected, {len(actual)} read):\n" + "\n".join(shown))


class RoundTrip:
    def __init__(self, case, size, wine_run, host_exe, module, standin_exe, wineprefix, shared_names):
        self.case = case
        self.columns, self.rows = (int(v) for v in size.split("x"))
        self.wine_run, self.host_exe, self.module, self.standin_exe = wine_run, host_exe, module, standin_exe
        self.scripts = Scripts(shared_names, wineprefix)
        self.user = f"kelvane roundtrip {os.getpid()}"
        self.profile = os.path.join(wineprefix, "drive_c", "users", self.user)
        self.work = tempfile.mkdtemp(prefix="kelvane4-roundtrip.")
        self.app = os.path.join(self.work, "app")
        self.float_file = case.startswith("hdr")

    def path(self, name):
        return os.path.join(self.work, name)

    def windows(self, path):
        return self.scripts.call("wine_windows_path", path)

    def make_png(self):
        """The input PNG; the samples the exported PPM must hold, in file order."""
        depth, kind = self.case.split("-")
        depth = int(depth[len("png"):])
        planes, tuple_type, color_type = PNG_KINDS[kind]
        maxval = 255 if depth == 8 else 65535
        made, png = self.path("made.pam"), self.path("in.png")
        with open(made, "wb") as out:
            out.write(images.pam(self.columns, self.rows, maxval, planes, tuple_type))
        run(["convert", made, "-define", f"png:bit-depth={depth}", "-define", f"png:color-type={color_type}",
             "-define", "png:exclude-chunks=date,time", "png:" + png])
        # What the PNG really holds: bit depth and colour type from IHDR, samples from libpng.
        with open(png, "rb") as file:
            held = tuple(file.read(26)[24:26])
        if held != (depth, color_type):
            raise Failure(f"ImageMagick wrote bit depth {held[0]}, colour type {held[1]} instead of "
                          f"{depth}, {color_type}")
        alpha = planes % 2 == 0
        read_back = run(["pngtopam", "-alphapam", png] if alpha else ["pngtopam", png])
        with open(made, "rb") as file:
            made_as_netpbm = run(["pamtopam" if alpha else "pamtopnm"], input=file.read())
        if read_back != made_as_netpbm:
            raise Failure("the PNG does not hold the samples it was made from")
        # 8-bit v -> v x 257; 16-bit v -> host scale h = (v x 32768 + 32767) / 65535, then
        # 0 -> 0, 1..32767 -> 2h - 1, 32768 -> 65535; gray three times; alpha dropped.
        expected = []
        for v in plain_samples(run(["pngtopam", png])):
            if maxval == 255:
                sample = v * 257
            else:
                h = (v * 32768 + 32767) // 65535
                sample = 0 if h == 0 else 65535 if h >= 32768 else 2 * h - 1
            expected += [sample] * (3 if planes < 3 else 1)
        return png, expected

    def make_radiance(self):
        """The input Radiance file; the floats the exported PFM must hold, in file order."""
        hdr = self.path("in.hdr")
        if self.case == "hdr-gradient":
            run(["convert", "-size", f"{self.columns}x{self.rows}", "-define", "gradient:direction=east",
                 "gradient:red-blue", hdr])
        elif self.case == "hdr-flat":
            with open(hdr, "wb") as out:
                out.write(images.flat_radiance(self.columns, self.rows))
        else:
            raise Failure("unknown case")
        with open(hdr, "rb") as file:
            width, height, floats = radiance.decode(file.read())
        if (width, height) != (self.columns, self.rows):
            raise Failure(f"the Radiance file is {width} x {height}")
        return hdr, floats

    def export(self, image):
        """The simulator's run with a temporary folder of its own; its exit status and
        record. Wine's errors and its process warnings stay on, so that a failed start
        of the companion says why."""
        record_file = self.path("record.json")
        if os.path.exists(record_file):
            os.remove(record_file)
        env = dict(os.environ, USER=self.user, WINEDEBUG="err+all,warn+process")
        command = [self.wine_run, self.host_exe, "--temp", self.windows(self.path("temp")), "--summary",
                   self.windows(record_file), self.windows(self.module), self.windows(image)]
        with open(self.path("host.out"), "wb") as out, open(self.path("host.err"), "wb") as err:
            status = subprocess.run(command, env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=err).returncode
        record = None
        if os.path.exists(record_file):
            with open(record_file, encoding="utf-8") as file:
                record = json.loads(file.readline() or "null")
        return status, record

    def simulator_output(self):
        text = ""
        for name in ("host.out", "host.err"):
            with open(self.path(name), "rb") as file:
                text += file.read().decode(errors="replace").replace("\r\n", "\n")
        return text

    def run(self):
        os.makedirs(self.path("temp"))
        self.scripts.call("companion_install", self.standin_exe, self.app)
        self.scripts.call("companion_write_settings", self.user, self.app)
        if self.float_file:
            image, floats = self.make_radiance()
            with open(self.path("expected.bin"), "wb") as out:
                out.write(struct.pack(f"<{len(floats)}f", *floats))
            header = f"PF\n{self.columns}\n{self.rows}\n-1.0000\n".encode()
        else:
            image, expected = self.make_png()
            header = f"P6\n{self.columns}\n{self.rows}\n65535\n".encode()

        # Only a companion that Wine did not start is tried a second time, on a line
        # beginning "retry:" that the test command counts; any other failure ends the case.
        status, record = self.export(image)
        if status != 0 and record is not None and record["result"] == LAUNCH_FAILED:
            print(f"retry: roundtrip ({self.case}): Wine did not start the companion; exporting once more. "
                  "The first attempt:\n" + self.simulator_output(), file=sys.stderr)
            status, record = self.export(image)
        if status != 0 or record is None or record["result"] != 0:
            raise Failure(f"the simulator ended with status {status}, record {record}:\n" + self.simulator_output())

        extension = "pfm" if self.float_file else "ppm"
        exported = os.path.join(self.path("temp"), self.scripts.name("KELVANE_EXCHANGE_FOLDER"), "in." + extension)
        length = len(header) + self.columns * self.rows * (12 if self.float_file else 6)
        if record["file"] != {"path": self.windows(exported), "bytes": length}:
            raise Failure(f"the simulator recorded the file {record['file']}, not {exported} of {length} bytes")
        with open(exported, "rb") as file:
            data = file.read()
        if data[:len(header)] != header:
            raise Failure(f"header: {data[:len(header)]!r}")
        if len(data) != length:
            raise Failure(f"length {len(data)} instead of {length}")

        # The samples, read by netpbm (PPM) or as od prints the float bits (PFM).
        if self.float_file:
            written = pfm.read(data)
            if (written.width, written.height, written.scale) != (self.columns, self.rows, -1.0):
                raise Failure(f"PFM of {written.width} x {written.height}, scale {written.scale}")
            actual = od_words(exported, written.header_length)
            same("float bits", od_words(self.path("expected.bin")), actual)
            # The stand-in's preview: floats clamped to 0..1 and rounded.
            preview = [int(min(max(f, 0.0), 1.0) * 255 + 0.5) for f in floats]
        else:
            actual = plain_samples(data)
            same("samples", expected, actual)
            # The stand-in's preview: 16-bit samples rounded to 8 bits.
            preview = [(s * 255 + 32767) // 65535 for s in actual]

        # The stand-in's record: it runs on its own, so wait for it.
        if not self.scripts.succeeds("companion_wait_for_record", self.app, "30"):
            raise Failure("the stand-in left no complete record")
        for key, value in (("verdict", "ok"), ("size", f"{self.columns}x{self.rows}"),
                           ("preview", self.windows(exported) + ".preview.png")):
            found = self.scripts.call("companion_record_field", self.app, key)
            if found != value:
                raise Failure(f"stand-in: {key} {found}")
        same("preview", preview, plain_samples(run(["pngtopam", exported + ".preview.png"])))
        print(f"ok ({self.case}, {self.columns}x{self.rows}): {len(actual)} samples as expected, "
              "stand-in verdict ok")

    def clean_up(self):
        shutil.rmtree(self.work, ignore_errors=True)
        shutil.rmtree(self.profile, ignore_errors=True)


def main(arguments):
    if len(arguments) != 8:
        sys.exit(__doc__.split("\n\n")[1])
    trip = RoundTrip(*arguments)
    try:
        trip.run()
    except (Failure, subprocess.CalledProcessError, ValueError) as error:
        detail = error.stderr.decode(errors="replace") if isinstance(error, subprocess.CalledProcessError) else ""
        print(f"FAIL ({trip.case}): {error}\n{detail}", file=sys.stderr)
        return 1
    finally:
        trip.clean_up()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
