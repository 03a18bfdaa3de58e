#!/usr/bin/env bash
# Runs every fuzzer of the native build for the given seconds each (default 60),
# starting from the seed corpus in fuzz/corpus. New inputs go to a scratch folder;
# a crash leaves its input in build-native/fuzz-findings and fails the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELVANE_NATIVE_BUILD_DIR:-$root/build-native}"
seconds="${1:-60}"

if [ ! -x "$build/fuzz/SettingsFuzz" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j "$(nproc)"
fi

findings="$build/fuzz-findings"
mkdir -p "$findings"
for target in SettingsFuzz OutputNameFuzz ConverterFuzz MeantLineFuzz; do
  scratch="$(mktemp -d)"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -artifact_prefix="$findings/$target-" \
        -print_final_stats=1 "$scratch" "$root/fuzz/corpus/$target" >"$findings/$target.log" 2>&1; then
    tail -40 "$findings/$target.log"
    echo "fuzz: $target found a crash; input saved in $findings"
    rm -rf "$scratch"
    exit 1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$findings/$target.log" | grep -o '[0-9]*$')
  echo "fuzz: $target ran ${runs:-?} inputs in ${seconds}s, no crash"
  rm -rf "$scratch"
done
