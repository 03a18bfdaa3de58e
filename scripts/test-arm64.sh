#!/usr/bin/env bash
# The ARM64 part of the tests: builds the ARM64 toolchain and the arm64 Debian root
# with its Wine (or takes them from the machine's cache), the ARM64 build, and runs
# its tests under the ARM64 Wine, in the build's own prefix build-arm64/wineprefix
# with one wineserver for the run. scripts/test.sh runs it after the x64 tests; it
# needs the x64 build, whose modules the tests compare the ARM64 module with.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELVANE_BUILD_DIR:-$root/build}"
arm64_build="${KELVANE_ARM64_BUILD_DIR:-$root/build-arm64}"
source "$root/scripts/lib/arm64-cache.sh"

# A machine that cannot run them says so before anything is built, and fails the run.
"$root/scripts/preflight.sh" --arm64 || { echo "arm64: the ARM64 tests were not run" >&2; exit 1; }
started=$SECONDS
KELVANE_BUILD_DIR="$build" KELVANE_ARM64_BUILD_DIR="$arm64_build" "$root/scripts/build-arm64.sh"
echo "arm64: toolchain, Debian root and build ready after $((SECONDS - started)) s"

source "$root/scripts/lib/wine-session.sh"
unset DISPLAY
export PATH="$arm64_build/arm64-wine:$PATH"
wine_session_start "$arm64_build/wineprefix"
status=0
# Every test program of the build: the core, the Windows edge and whole exports in
# process by the fake host, the soak, the simulator's and the stand-in's own tests,
# the resources read back, and the module as a user gets it.
ctest --test-dir "$arm64_build" --output-on-failure -j "$(arm64_cache_jobs)" || status=1
wine_session_stop
echo "arm64: tests done after $((SECONDS - started)) s"
exit $status
