#!/usr/bin/env bash
# Builds everything and runs all tests: the Windows tests under Wine (window tests
# on a virtual display), then the native sanitizer and fuzzing runs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELVANE_BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"
KELVANE_BUILD_DIR="$build" "$root/scripts/build.sh"

source "$root/scripts/wine-session.sh"
status=0

# Tests without windows run with no display.
unset DISPLAY
wine_session_start "$build/wineprefix"
ctest --test-dir "$build" -LE window --output-on-failure -j "$(nproc)" || status=1
wine_session_stop

# The pure core natively, under sanitizers, and a short run of every fuzzer.
"$root/scripts/native-tests.sh" || status=1

exit $status
