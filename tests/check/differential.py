#!/usr/bin/env python3
"""The check program against the module on generated set-ups.

A seeded generator makes set-ups as users' machines have them: settings files in every
encoding Notepad saves, with every kind of line end, their structure and value mutated
from a good file; application folders with and without the companion; temporary
folders missing, long, or with earlier exports, folders and held files in the
exchange folder. Each set-up runs, in a Wine user and temporary folder of its own,
through Kelvane4-Check.exe and then through the module in the host simulator. The
check must say that an export reaches the companion's start (exit 0 or 5) exactly
when the module's export started the companion. The cases that once disagreed stand
beside the generated ones as fixed rows.

  differential.py --wine-run W --check C --host H --module M --standin S --names N
                  --hold K [--count 24] [--seed 2025]

The last line is the summary: "differential: N passed, N failed (seed S, G generated,
F fixed)". A disagreement prints the set-up, the check's output and the module's result.
"""

import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

UNSPELLABLE = "\u0414"  # no Western or Japanese code page spells it
DOCUMENT = "TestChart"  # the simulator's document for its generated chart


def read_names(path):
    names = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#") and "=" in line:
                key, value = line.split("=", 1)
                names[key] = value.strip("'")
    return names


class Wine:
    def __init__(self, args):
        self.run_script = args.wine_run
        self.prefix = os.path.join(os.path.dirname(os.path.abspath(args.wine_run)), "wineprefix")
        self.drive_c = os.path.realpath(os.path.join(self.prefix, "drive_c"))

    def path(self, linux_path):
        path = os.path.realpath(linux_path)
        if path == self.drive_c or path.startswith(self.drive_c + "/"):
            return "C:\\" + path[len(self.drive_c) + 1:].replace("/", "\\")
        return "Z:" + path.replace("/", "\\")

    def run(self, setup, program, arguments, background=False):
        """Runs a Windows program as the set-up's user with its TMP and TEMP."""
        bat = os.path.join(setup.root, "run.bat")
        temp = self.path(setup.temp)
        with open(bat, "w", encoding="utf-8", newline="") as f:
            f.write('@echo off\r\nset TMP=%s\r\nset TEMP=%s\r\n"%s" %%*\r\nexit /b %%ERRORLEVEL%%\r\n'
                    % (temp, temp, self.path(program)))
        env = dict(os.environ, WINEPREFIX=self.prefix, USER=setup.user)
        command = [self.run_script, "cmd", "/c", self.path(bat)] + arguments
        if background:
            return subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
        done = subprocess.run(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=180)
        return done.returncode, done.stdout.decode("utf-8", "replace").replace("\r", "")


class SetUp:
    """One user, temporary folder, application folder and settings file."""

    def __init__(self, runner, name):
        self.runner = runner
        self.name = name
        # Without a space: cmd would split the quoted path of a batch file.
        self.root = os.path.join(runner.work, "setup-%d" % runner.serial)
        runner.serial += 1
        self.user = "kelvane diff %d %d" % (os.getpid(), runner.serial)
        runner.users.append(self.user)
        self.profile = os.path.join(runner.wine.prefix, "drive_c", "users", self.user)
        self.temp = os.path.join(self.root, "temp")
        self.app = os.path.join(self.root, "Kelvane 4 app")
        self.check_args = ["--document", DOCUMENT]
        self.hold = None  # (mode, file) held while both run
        os.makedirs(self.profile)
        os.makedirs(self.temp)
        self.install(self.app)
        self.value = runner.wine.path(self.app)
        self.write_settings(settings_text("[General]", "ApplicationPath=" + self.value, "crlf"), "ansi")

    def install(self, folder):
        os.makedirs(folder, exist_ok=True)
        shutil.copy(self.runner.args.standin, os.path.join(folder, self.runner.names["KELVANE_COMPANION_FILE"]))

    def settings_path(self):
        n = self.runner.names
        return os.path.join(self.profile, n["KELVANE_SETTINGS_FOLDER"], n["KELVANE_SETTINGS_FILE"])

    def write_settings(self, text, encoding):
        path = self.settings_path()
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(encode(text, encoding))

    def exchange(self):
        return os.path.join(self.temp, self.runner.names["KELVANE_EXCHANGE_FOLDER"])


def settings_text(section, key, ends, before="", between="", after=""):
    end = {"crlf": "\r\n", "lf": "\n", "cr": "\r", "crcrlf": "\r\r\n"}[ends]
    return before + section + end + between + key + end + after


def encode(text, encoding):
    if encoding == "ansi":
        return text.encode("cp1252", "replace")
    if encoding == "utf8":
        return text.encode("utf-8")
    if encoding == "utf8bom":
        return b"\xef\xbb\xbf" + text.encode("utf-8")
    if encoding == "utf16le":
        return b"\xff\xfe" + text.encode("utf-16-le")
    if encoding == "utf16be":
        return b"\xfe\xff" + text.encode("utf-16-be")
    if encoding == "utf16le-nomark":
        return text.encode("utf-16-le")
    raise ValueError(encoding)


# ---- Generated set-ups ------------------------------------------------------------

ENCODINGS = ["ansi", "utf8", "utf8bom", "utf16le", "utf16be", "utf16le-nomark"]
LINE_ENDS = ["crlf", "crlf", "lf", "cr", "crcrlf"]
MUTATIONS = ["none", "none", "section case", "key case", "section typo", "key typo", "comment on section",
             "bytes before section", "key above section", "section between", "nul", "unspellable comment",
             "quoted program", "forward slashes", "variable", "relative", "empty value", "long file",
             "blank padding", "missing file", "file is a folder", "text extension"]
TEMPS = ["plain", "plain", "missing", "exchange is a file", "earlier exports", "folder named like the export",
         "held export", "long"]
APPS = ["plain", "plain", "plain", "no companion", "empty companion", "missing folder"]


def generate(runner, rng, index):
    encoding = rng.choice(ENCODINGS)
    ends = rng.choice(LINE_ENDS)
    mutation = rng.choice(MUTATIONS)
    temp = rng.choice(TEMPS)
    app = rng.choice(APPS)
    s = SetUp(runner, "#%d %s, %s, %s; temp %s; app %s" % (index, encoding, ends, mutation, temp, app))
    apply_app(s, app)
    apply_settings(s, encoding, ends, mutation)
    apply_temp(s, temp, rng)
    return s


def apply_app(s, app):
    companion = os.path.join(s.app, s.runner.names["KELVANE_COMPANION_FILE"])
    if app == "no companion":
        os.remove(companion)
    elif app == "empty companion":
        open(companion, "wb").close()
    elif app == "missing folder":
        s.value += "\\missing"


def apply_settings(s, encoding, ends, mutation):
    value = s.value
    section, key = "[General]", "ApplicationPath=" + value
    before = between = after = ""
    if mutation == "section case":
        section = "[general]"
    elif mutation == "key case":
        key = "applicationPath=" + value
    elif mutation == "section typo":
        section = "[Genral]"
    elif mutation == "key typo":
        key = "ApplicationPth=" + value
    elif mutation == "comment on section":
        section = "[General] ; main"
    elif mutation == "bytes before section":
        section = "x[General]"
    elif mutation == "key above section":
        section, key = key, section
    elif mutation == "section between":
        between = "[Other]\r\n"
    elif mutation == "nul":
        before = "; \0\r\n"
    elif mutation == "unspellable comment":
        before = "; " + UNSPELLABLE + "\r\n"
    elif mutation == "quoted program":
        key = 'ApplicationPath="%s\\%s"' % (value, s.runner.names["KELVANE_COMPANION_FILE"])
    elif mutation == "forward slashes":
        key = "ApplicationPath=" + value.replace("\\", "/")
    elif mutation == "variable":
        key = "ApplicationPath=%ProgramFiles%\\Kelvane 4"
    elif mutation == "relative":
        key = "ApplicationPath=Kelvane 4 app"
    elif mutation == "empty value":
        key = "ApplicationPath="
    elif mutation == "long file":
        after = ";" * 1100 + "\r\n"
    elif mutation == "blank padding":
        key = "  ApplicationPath \t=  " + value + " \t"
    s.write_settings(settings_text(section, key, ends, before, between, after), encoding)
    path = s.settings_path()
    if mutation == "missing file":
        os.remove(path)
    elif mutation == "file is a folder":
        os.remove(path)
        os.makedirs(path)
    elif mutation == "text extension":
        os.rename(path, path + ".txt")


def apply_temp(s, temp, rng):
    exchange = s.exchange()
    if temp == "missing":
        shutil.rmtree(s.temp)
    elif temp == "exchange is a file":
        with open(exchange, "w") as f:
            f.write("not a folder")
    elif temp == "earlier exports":
        os.makedirs(exchange)
        for i in range(rng.randint(1, 4)):
            with open(os.path.join(exchange, "earlier %d.ppm" % i), "wb") as f:
                f.write(b"P6\n1 1\n65535\n" + bytes(6))
    elif temp == "folder named like the export":
        os.makedirs(os.path.join(exchange, DOCUMENT + ".ppm"))
    elif temp == "held export":
        os.makedirs(exchange)
        held = os.path.join(exchange, DOCUMENT + ".ppm")
        with open(held, "wb") as f:
            f.write(b"the previous export")
        s.hold = (rng.choice(["read-delete", "read", "map"]), held)
    elif temp == "long":
        s.temp = long_folder(s.runner.wine, s.temp, rng.choice([236, 240, 245, 253]))


def long_folder(wine, base, length):
    """A folder below base whose Windows path has length characters."""
    path = base
    while True:
        need = length - len(wine.path(path)) - 1
        if need <= 0:
            break
        path = os.path.join(path, "a" * (100 if need > 150 else need))
    os.makedirs(path, exist_ok=True)
    return path


# ---- The cases that once disagreed -----------------------------------------------

def fixed_rows(runner):
    rows = []

    def row(name):
        s = SetUp(runner, name)
        rows.append(s)
        return s

    s = row("companion is an empty file")
    apply_app(s, "empty companion")
    s = row("companion is text")
    with open(os.path.join(s.app, runner.names["KELVANE_COMPANION_FILE"]), "w") as f:
        f.write("echo not a program\r\n")
    for length in (259, 260):
        s = row("companion's path of %d characters" % length)
        s.app = long_folder(runner.wine, os.path.join(s.root, "long"),
                            length - len(runner.names["KELVANE_COMPANION_FILE"]) - 1)
        s.install(s.app)
        s.value = runner.wine.path(s.app)
        s.write_settings(settings_text("[General]", "ApplicationPath=" + s.value, "crlf"), "ansi")
    for mode in ("read-delete", "map"):
        s = row("previous export held (%s)" % mode)
        os.makedirs(s.exchange())
        held = os.path.join(s.exchange(), DOCUMENT + ".ppm")
        with open(held, "wb") as f:
            f.write(b"the previous export")
        s.hold = (mode, held)
    s = row("folder named like the export")
    apply_temp(s, "folder named like the export", None)
    s = row("unspellable character in a comment")
    apply_settings(s, "utf8", "crlf", "unspellable comment")
    s = row("doubled byte-order mark")
    s.write_settings("\ufeff" + settings_text("[General]", "ApplicationPath=" + s.value, "crlf"), "utf8bom")
    s = row("settings held without read sharing")
    s.hold = ("exclusive", s.settings_path())
    s = row("NUL byte")
    apply_settings(s, "ansi", "crlf", "nul")
    s = row("CR CR LF")
    apply_settings(s, "ansi", "crcrlf", "none")
    s = row("UTF-16 without a byte-order mark")
    apply_settings(s, "utf16le-nomark", "crlf", "none")
    for length in (240, 253):
        s = row("temporary folder of %d characters" % length)
        s.temp = long_folder(runner.wine, s.temp, length)
    s = row("key after another section")
    apply_settings(s, "ansi", "crlf", "section between")
    return rows


# ---- Running ----------------------------------------------------------------------

class Runner:
    def __init__(self, args):
        self.args = args
        self.names = read_names(args.names)
        self.wine = Wine(args)
        self.work = tempfile.mkdtemp(prefix="kelvane4-differential.")
        self.serial = 0
        self.users = []

    def cleanup(self):
        for user in self.users:
            shutil.rmtree(os.path.join(self.wine.prefix, "drive_c", "users", user), ignore_errors=True)
        shutil.rmtree(self.work, ignore_errors=True)

    def started(self, s, wait):
        log = os.path.join(s.app, "received.log")
        deadline = time.time() + wait
        while True:
            try:
                with open(log, encoding="utf-8", errors="replace") as f:
                    if "end" in f.read().split("\n"):
                        return True
            except OSError:
                pass
            if time.time() >= deadline:
                return False
            time.sleep(0.1)

    def hold(self, s):
        mode, path = s.hold
        ready = os.path.join(s.root, "held.ready")
        stop = os.path.join(s.root, "held.stop")
        process = self.wine.run(s, self.args.hold, [mode, self.wine.path(path), self.wine.path(ready),
                                                    self.wine.path(stop)], background=True)
        for _ in range(300):
            if os.path.exists(ready) or process.poll() is not None:
                break
            time.sleep(0.1)
        return process, stop, os.path.exists(ready)

    def judge(self, s):
        holder = None
        if s.hold:
            holder, stop, ready = self.hold(s)
            if not ready:
                return False, "the file could not be held"
        try:
            check_exit, check_out = self.wine.run(s, self.args.check, s.check_args)
            record = os.path.join(s.root, "record.json")
            host_exit, host_out = self.wine.run(s, self.args.host, ["--summary", self.wine.path(record),
                                                                   "--synthetic", "64x8",
                                                                   self.wine.path(self.args.module)])
        finally:
            if holder:
                open(stop, "w").close()
                holder.wait(timeout=60)
        try:
            with open(record, encoding="utf-8") as f:
                result = json.loads(f.readline())["result"]
        except (OSError, ValueError, KeyError):
            return False, "the simulator gave no result: " + host_out
        started = self.started(s, 30 if result == 0 else 1)
        reached = check_exit in (0, 5)
        line = next((l for l in check_out.split("\n") if " FAILED, " in l or " PROBLEM, " in l), "")
        line = line or next((l for l in check_out.split("\n") if l.startswith("An export reaches")), "")
        summary = "check %d, module %d, companion %s: %s" % (check_exit, result, "started" if started else "not started",
                                                             line.split(" What to do:")[0])
        agree = reached == started and (result == 0) == started
        return agree, summary


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    for option in ("--wine-run", "--check", "--host", "--module", "--standin", "--names", "--hold"):
        parser.add_argument(option, required=True)
    parser.add_argument("--count", type=int, default=24, help="generated set-ups (default 24)")
    parser.add_argument("--seed", type=int, default=2025, help="the generator's seed (default 2025)")
    parser.add_argument("--no-fixed", action="store_true", help="only the generated set-ups")
    args = parser.parse_args()

    runner = Runner(args)
    passed = failed = 0
    try:
        rng = random.Random(args.seed)
        fixed = [] if args.no_fixed else fixed_rows(runner)
        setups = fixed + [generate(runner, rng, i + 1) for i in range(args.count)]
        for s in setups:
            agree, summary = runner.judge(s)
            print("%-4s %s | %s" % ("ok" if agree else "FAIL", s.name, summary), flush=True)
            if agree:
                passed += 1
            else:
                failed += 1
    finally:
        runner.cleanup()
    print("differential: %d passed, %d failed (seed %d, %d generated, %d fixed)"
          % (passed, failed, args.seed, args.count, len(setups) - args.count))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
