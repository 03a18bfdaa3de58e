#!/usr/bin/env bash
# Builds the pure core natively with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, runs its tests, then runs each fuzzer briefly.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELVANE_NATIVE_BUILD_DIR:-$root/build-native}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
"$root/scripts/fuzz.sh" "${KELVANE_FUZZ_SECONDS:-7}"
