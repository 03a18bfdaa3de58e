#!/usr/bin/env bash
# The ARM64 module as a user of the host on 64-bit ARM Windows gets it: a DLL for the
# ARM64 machine, linked without a time stamp, that imports system DLLs and the UCRT's
# API sets only (what every Windows 10 and 11 on ARM has); and a whole export through
# it by the host simulator built for ARM64, under the ARM64 Wine, to the start of the
# companion stand-in built for ARM64.
#
#   tests/arm64/module-arm64.sh <ARM64 build folder> <objdump>
#
# ctest runs it inside the ARM64 build's Wine session (scripts/test.sh).
set -euo pipefail
arm64_build="$1"
objdump="$2"
source "$arm64_build/shared-names.sh"
source "$(dirname "$0")/../../scripts/lib/companion-setup.sh"
module="$arm64_build/modules/$KELVANE_LATER_ARM64_MODULE_FILE"
fail() {
  echo "FAIL (arm64): $*" >&2
  exit 1
}

# The machine field of the PE header, as od reads it, and the headers as objdump does.
pe_offset="$(od -An -tu4 -j60 -N4 "$module" | tr -d ' ')"
[ "$(od -An -c -j"$pe_offset" -N4 "$module" | tr -d ' ')" = 'PE\0\0' ] || fail "no PE header at $pe_offset"
machine="$(od -An -tx2 -j$((pe_offset + 4)) -N2 "$module" | tr -d ' ')"
[ "$machine" = aa64 ] || fail "the module's machine is 0x$machine, not 0xaa64"
headers="$("$objdump" -p "$module")"
grep -q 'file format coff-arm64' <<<"$headers" || fail "objdump: $(head -n 3 <<<"$headers")"
grep -q '(PE32+)' <<<"$headers" || fail "not a PE32+ file"
grep -qx 'Time/Date *Thu Jan  1 00:00:00 1970' <<<"$headers" ||
  fail "a link time in the module: $(grep Time/Date <<<"$headers")"
imports="$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")"
[ -n "$imports" ] || fail "objdump lists no imports"
for dll in $imports; do
  case "${dll,,}" in
    kernel32.dll | user32.dll | shell32.dll | api-ms-win-crt-*.dll) ;;
    *) fail "the module imports $dll" ;;
  esac
done
echo "arm64: $KELVANE_LATER_ARM64_MODULE_FILE is PE32+ for machine 0xaa64 and imports $(tr '\n' ' ' <<<"$imports")"

# A whole export through the module, in the profile of a Wine user of this test's own.
work="$(mktemp -d "${TMPDIR:-/tmp}/kelvane4-arm64.XXXXXX")"
user="kelvane arm64 $$"
profile="$WINEPREFIX/drive_c/users/$user"
trap 'rm -rf "$work" "$profile"' EXIT
app="$work/app"
temp="$work/temp"
mkdir "$temp"
companion_install "$arm64_build/tools/companion-standin/$KELVANE_COMPANION_FILE" "$app"
companion_write_settings "$user" "$app"
status=0
USER="$user" "$arm64_build/wine-run" "$arm64_build/tools/kelvane4-host.exe" --synthetic 64x8 \
  --temp "$(wine_windows_path "$temp")" "$(wine_windows_path "$module")" >"$work/host.out" 2>&1 </dev/null || status=$?
sed -i 's/\r$//' "$work/host.out"
if [ "$status" -ne 0 ]; then
  cat "$work/host.out" >&2
  fail "the export through $KELVANE_LATER_ARM64_MODULE_FILE ended with status $status"
fi
exported="$temp/$KELVANE_EXCHANGE_FOLDER/TestChart.ppm"
received="$(companion_received_ok "$app" "$exported" 60)" || fail "$received"
[ "$(pamfile "$exported")" = "$exported:	PPM raw, 64 by 8  maxval 65535" ] || fail "netpbm: $(pamfile "$exported")"
echo "arm64: the simulator for ARM64 exported TestChart.ppm (64 x 8) through $KELVANE_LATER_ARM64_MODULE_FILE" \
  "and started the stand-in for ARM64: verdict ok"
