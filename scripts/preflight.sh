#!/usr/bin/env bash
# Tells in seconds what this machine lacks for the tests, before anything is built:
# one line for each missing thing, what it is and what to do (the README's "What your
# machine needs"). scripts/test.sh runs it first, scripts/test-arm64.sh before its part.
#
#   scripts/preflight.sh           what the test command needs
#   scripts/preflight.sh --arm64   what the ARM64 tests need
#
# Exit code 0: all there. 1: the test command cannot run here. 2: the ARM64 tests
# cannot run here; the others can, and the test command runs them and fails.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build="${KELVANE_BUILD_DIR:-$root/build}"
arm64_build="${KELVANE_ARM64_BUILD_DIR:-$root/build-arm64}"
source "$here/lib/debian-release.sh"
source "$here/lib/apt-install.sh"
source "$here/lib/arm64-pins.sh"
source "$here/lib/arm64-cache.sh"
source "$here/lib/preflight.sh"

arm64_only=0
case "${1:-}" in
  --arm64) arm64_only=1 ;;
  "") ;;
  *) echo "usage: scripts/preflight.sh [--arm64]" >&2; exit 1 ;;
esac

# Measured here (README): what each cache entry takes at most while it is made, and
# the build folders after a test run.
declare -A entry_mb=([toolchain]=1900 [root]=900)
build_mb=4500
arm64_build_mb=200

whole=0
arm64=0
preflight_root || whole=1
preflight_machine_root || arm64=1
preflight_binfmt /proc/sys/fs/binfmt_misc || arm64=1
preflight_mounts || arm64=1
preflight_cache_place "$arm64_cache_dir" || arm64=1

# The disk: the build folders not made yet, and the cache entries missing for this
# clone's scripts and pins.
x64_needs=()
[ -d "$build" ] || x64_needs=("$build" "$build_mb" build/)
arm64_needs=()
[ -d "$arm64_build" ] || arm64_needs+=("$arm64_build" "$arm64_build_mb" build-arm64/)
if pins_said="$(arm64_pins_release 2>&1 >/dev/null)"; then
  for part in toolchain root; do
    entry="$(arm64_cache_entry "arm64-$part" "$(arm64_cache_key "$here/arm64-$part.sh" "$part")")"
    arm64_cache_done "$entry" || arm64_needs+=("$arm64_cache_dir" "${entry_mb[$part]}" "the $part's cache entry")
  done
else
  preflight_say "${pins_said#arm64 pins: }"
  arm64=1
fi
if ((arm64_only == 0)) && ! preflight_disk "${x64_needs[@]}"; then
  whole=1
elif ! preflight_disk "${x64_needs[@]}" "${arm64_needs[@]}"; then
  arm64=1
fi

if ((whole)); then
  preflight_say "the test command cannot run on this machine (above)"
  exit 1
fi
if ((arm64)); then
  if ((arm64_only)); then
    preflight_say "the ARM64 tests cannot run on this machine (above)"
  else
    preflight_say "the ARM64 tests cannot run on this machine (above): the others run, and the test command fails"
  fi
  exit 2
fi
preflight_say "all there: root, the binfmt rule for qemu-aarch64, mount namespaces with bind mounts," \
              "the cache below /var, disk"
