#!/usr/bin/env bash
# Configures and builds the ARM64 build into build-arm64/ (or $KELVANE_ARM64_BUILD_DIR):
# the later generation's module for 64-bit ARM Windows, and the simulator, the
# companion stand-in and the tests built for ARM64. The toolchain and the arm64
# Debian root whose Wine runs the tests come from scripts/arm64-toolchain.sh and
# scripts/arm64-root.sh (made on a first run, then taken from the machine's cache).
# The x64 build ($KELVANE_BUILD_DIR, build/) holds the x64 modules that the tests
# compare the ARM64 module with.
#
#   scripts/build-arm64.sh                # everything, with the Debian root for the tests
#   scripts/build-arm64.sh --module-only  # the module alone: no Debian root needed
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELVANE_BUILD_DIR:-$root/build}"
arm64_build="${KELVANE_ARM64_BUILD_DIR:-$root/build-arm64}"
# shellcheck source=SCRIPTDIR/lib/arm64-cache.sh
source "$root/scripts/lib/arm64-cache.sh"

toolchain="$("$root/scripts/arm64-toolchain.sh")"
options=(-DKELVANE_ARM64_TOOLCHAIN="$toolchain" -DKELVANE_X64_BUILD_DIR="$build")
module_only=0
if [ "${1:-}" = "--module-only" ]; then
  module_only=1
  # The module needs no Debian root; a folder configured with one that is gone (an
  # entry of another key, pruned) drops it, which Arm64Wine.cmake would refuse.
  configured_root="$(sed -n 's/^KELVANE_ARM64_ROOT:PATH=//p' "$arm64_build/CMakeCache.txt" 2>/dev/null || true)"
  if [ -n "$configured_root" ] && [ ! -d "$configured_root" ]; then
    options+=(-DKELVANE_ARM64_ROOT=)
  fi
else
  options+=(-DKELVANE_ARM64_ROOT="$("$root/scripts/arm64-root.sh")")
fi
# A build folder configured with another toolchain (an older cache entry) keeps that
# entry's compilers: it is configured afresh.
fresh=()
if [ -f "$arm64_build/CMakeCache.txt" ] &&
   ! grep -qF "set(CMAKE_C_COMPILER \"$toolchain/bin/" "$arm64_build"/CMakeFiles/*/CMakeCCompiler.cmake 2>/dev/null; then
  fresh=(--fresh)
fi
cmake "${fresh[@]}" -S "$root" -B "$arm64_build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-aarch64.cmake" \
      -DCMAKE_BUILD_TYPE=Release "${options[@]}" >/dev/null
targets=()
if ((module_only)); then
  # shellcheck source=/dev/null  # made by the build
  source "$arm64_build/shared-names.sh"
  targets=(--target "${KELVANE_LATER_ARM64_MODULE_FILE%.8be}")
fi
cmake --build "$arm64_build" -j "$(arm64_cache_jobs)" "${targets[@]}"
