#!/usr/bin/env bash
# Builds everything and runs all tests: the x64 Windows tests under Wine (window
# tests on a virtual display), among them the setup's from the release package that
# the build makes once before them, the native sanitizer and fuzzing runs, then the
# ARM64 build's tests under the ARM64 Wine (scripts/test-arm64.sh), and last the
# release package made again and signed. Each build folder has one writer at a time:
# nothing builds while tests run from it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELVANE_BUILD_DIR:-$root/build}"
arm64_build="${KELVANE_ARM64_BUILD_DIR:-$root/build-arm64}"

# What this machine lacks, told in seconds: 1 stops here, 2 only the ARM64 tests.
"$root/scripts/preflight.sh" || (($? == 2)) || exit 1
"$root/scripts/install-deps.sh"
KELVANE_BUILD_DIR="$build" "$root/scripts/build.sh"
# The release package that the setup's tests install from, with the ARM64 module.
KELVANE_BUILD_DIR="$build" KELVANE_ARM64_BUILD_DIR="$arm64_build" "$root/scripts/build-arm64.sh" --module-only
KELVANE_ARM64_BUILD_DIR="$arm64_build" cmake --build "$build" --target release_package >/dev/null

source "$root/scripts/lib/wine-session.sh"
status=0
# Each ctest run's whole output, kept: a retry of something outside our control (a
# line beginning "retry:") is counted at the end.
logs="$build/test-logs"
rm -rf "$logs"
mkdir -p "$logs"
keep_log() { cp "$1/Testing/Temporary/LastTest.log" "$logs/$2.log" 2>/dev/null || true; }

# Tests without windows run with no display.
unset DISPLAY
wine_session_start "$build/wineprefix"
# The prefixes of given ANSI code pages, one wineserver each, started in the
# environment (locale and prefix) that the build generated for each.
codepage_environments=("$build"/wine-codepage-cp*.sh)
for environment in "${codepage_environments[@]}"; do
  (source "$environment" && wine_session_start "$WINEPREFIX")
done
ctest --test-dir "$build" -LE window --output-on-failure -j "$(nproc)" || status=1
keep_log "$build" x64
for environment in "${codepage_environments[@]}"; do
  (source "$environment" && wine_session_stop)
done
wine_session_stop

# Window tests on a virtual display. Their wineserver starts inside xvfb-run, so
# that Wine sees the display; with no window manager there, Wine draws the window
# frames itself (unmanaged windows), as the screenshots should show them.
# shellcheck disable=SC2016 # the inner script's own variables
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  source "$1/scripts/lib/wine-session.sh"
  wine_session_start "$2/wineprefix"
  wine reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
  result=0
  ctest --test-dir "$2" -L window --output-on-failure || result=1
  wine_session_stop
  exit $result' window-tests "$root" "$build" || status=1
keep_log "$build" window

# The pure core natively, under sanitizers, and a short run of every fuzzer.
"$root/scripts/native-tests.sh" || status=1

# The ARM64 build under the ARM64 Wine of an arm64 Debian root; its toolchain and
# root are built on a machine's first run and then taken from the machine's cache.
KELVANE_BUILD_DIR="$build" KELVANE_ARM64_BUILD_DIR="$arm64_build" "$root/scripts/test-arm64.sh" || status=1
keep_log "$arm64_build" arm64

# The release package, made twice and used from where a user unpacks it, and signed,
# in the main prefix.
(
  wine_session_start "$build/wineprefix"
  result=0
  KELVANE_BUILD_DIR="$build" KELVANE_ARM64_BUILD_DIR="$arm64_build" "$root/tests/package/check-package.sh" || result=1
  KELVANE_BUILD_DIR="$build" KELVANE_ARM64_BUILD_DIR="$arm64_build" "$root/tests/package/check-signing.sh" || result=1
  wine_session_stop
  exit $result
) 2>&1 | tee "$logs/package.log" || status=1

retries="$(grep -h '^retry: ' "$logs"/*.log || true)"
echo "retries of what lies outside our control: $(grep -c . <<<"$retries")"
[ -z "$retries" ] || printf '  %s\n' "$retries"
exit $status
