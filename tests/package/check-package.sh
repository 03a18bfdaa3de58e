#!/usr/bin/env bash
# The release package as a user gets it. scripts/package.sh runs twice into folders
# of this check's own, the second time 2 s later, in another time zone and with
# another umask, and the two zips must be the same bytes. One is unpacked into a
# fresh folder: exactly the package's files, their sums, the modules as built, the
# Windows text files; then the host simulator loads each unpacked module under Wine
# and exports through it, with the example settings file pointed at the companion
# stand-in.
#
#   tests/package/check-package.sh
#
# scripts/test.sh runs it inside its Wine session of the build's prefix.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${KELVANE_BUILD_DIR:-$root/build}"
arm64_build="${KELVANE_ARM64_BUILD_DIR:-$root/build-arm64}"

fail() {
  echo "FAIL (package): $*" >&2
  exit 1
}
source "$root/scripts/lib/cleanup.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/kelvane4-package.XXXXXX")
at_exit rm -rf "$work"

make_package() {
  KELVANE_BUILD_DIR="$build" KELVANE_ARM64_BUILD_DIR="$arm64_build" KELVANE_DIST_DIR="$1" \
    "$root/scripts/package.sh" >"$1.log" 2>&1 || {
    cat "$1.log" >&2
    fail "scripts/package.sh failed"
  }
}
make_package "$work/first"
sleep 2
(
  umask 077
  export TZ='<+1245>-12:45'  # a time zone that needs no time zone data
  make_package "$work/second"
)
source "$build/shared-names.sh"
source "$build/package/package-info.sh"

zip_name="$(cd "$work/first" && ls -- *.zip)"
[[ "$zip_name" =~ ^Kelvane4-([0-9]+\.[0-9]+\.[0-9]+)-win64\.zip$ ]] || fail "the zip is named $zip_name"
[ "${BASH_REMATCH[1]}" = "$KELVANE_PACKAGE_VERSION" ] ||
  fail "the zip's name carries ${BASH_REMATCH[1]}, the build's version is $KELVANE_PACKAGE_VERSION"
zip="$work/first/$zip_name"
cmp "$zip" "$work/second/$zip_name" || fail "two runs on the same commit gave different zips"
echo "package: two runs gave the same $(stat -c %s "$zip") bytes of $zip_name"
# The setup beside it, as reproducible, and the sums of both.
source "$build/package/setup-info.sh"
setup="$work/first/$KELVANE_SETUP_NAME.exe"
cmp "$setup" "$work/second/$KELVANE_SETUP_NAME.exe" || fail "two runs on the same commit gave different setups"
[ "$(cd "$work/first" && ls)" = "$(printf '%s\n' "$KELVANE_SETUP_NAME.exe" "$zip_name" SHA256SUMS)" ] ||
  fail "dist holds: $(ls "$work/first")"
(cd "$work/first" && sha256sum --strict -c SHA256SUMS >/dev/null) || fail "dist/SHA256SUMS: $(cat "$work/first/SHA256SUMS")"
echo "package: two runs gave the same $(stat -c %s "$setup") bytes of $KELVANE_SETUP_NAME.exe"

# Exactly these files, in this order, and nothing of the tests, the simulator or the stand-in.
entries="INSTALL.txt
Kelvane4_PH6_x64.8be
Kelvane4_PH7_x64.8be
Kelvane4_PH7_arm64.8be
$KELVANE_CHECK_FILE
Plugin.ini.example
SHA256SUMS"
[ "$(unzip -Z1 "$zip")" = "$entries" ] || fail "the zip holds: $(unzip -Z1 "$zip" | tr '\n' ' ')"
unpacked="$work/unpacked"
mkdir "$unpacked"
unzip -q "$zip" -d "$unpacked"
[ "$(cd "$unpacked" && find . -mindepth 1 -printf '%P\n' | sort)" = "$(sort <<<"$entries")" ] ||
  fail "unpacked: $(cd "$unpacked" && find . -mindepth 1 -printf '%P ')"

# A sum for every other file, and each one right.
[ "$(sed 's/^[0-9a-f]\{64\}  //' "$unpacked/SHA256SUMS" | sort)" = "$(grep -vx SHA256SUMS <<<"$entries" | sort)" ] ||
  fail "SHA256SUMS does not list every other file: $(cat "$unpacked/SHA256SUMS")"
(cd "$unpacked" && sha256sum --strict -c SHA256SUMS) || fail "sha256sum -c failed"
for module in Kelvane4_PH6_x64 Kelvane4_PH7_x64; do
  cmp "$unpacked/$module.8be" "$build/modules/$module.8be" || fail "$module.8be is not the module the tests ran"
done
cmp "$unpacked/Kelvane4_PH7_arm64.8be" "$arm64_build/modules/Kelvane4_PH7_arm64.8be" ||
  fail "Kelvane4_PH7_arm64.8be is not the module the tests ran"
cmp "$unpacked/$KELVANE_CHECK_FILE" "$build/tools/$KELVANE_CHECK_FILE" || fail "$KELVANE_CHECK_FILE is not the one the tests ran"
# Read by LLVM's objdump (of the ARM64 toolchain's Debian packages), which knows the
# ARM64 machine as well as x64.
objdump=llvm-objdump-16
for program in Kelvane4_PH6_x64.8be Kelvane4_PH7_x64.8be Kelvane4_PH7_arm64.8be "$KELVANE_CHECK_FILE"; do
  # A link time in the file would make every build, and so every package, differ.
  stamp="$("$objdump" -p "$unpacked/$program" | sed -n 's/^Time\/Date *//p')"
  [ "$stamp" = "Thu Jan  1 00:00:00 1970" ] || fail "$program carries the link time $stamp"
done
# The modules and the check program load on a user's Windows: each is for its
# machine and imports system DLLs only; the ARM64 module takes the C runtime from
# the UCRT's API sets, which every Windows 10 and 11 on ARM has.
while read -r program format allowed; do
  headers="$("$objdump" -p "$unpacked/$program")"
  grep -q "file format $format\$" <<<"$headers" || fail "$program: $(sed -n 2p <<<"$headers")"
  while read -r dll; do
    [[ "${dll,,}" =~ ^($allowed)$ ]] || fail "$program imports $dll"
  done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
done <<EOT
Kelvane4_PH6_x64.8be coff-x86-64 kernel32\.dll|shell32\.dll|user32\.dll|msvcrt\.dll
Kelvane4_PH7_x64.8be coff-x86-64 kernel32\.dll|shell32\.dll|user32\.dll|msvcrt\.dll
Kelvane4_PH7_arm64.8be coff-arm64 kernel32\.dll|shell32\.dll|user32\.dll|api-ms-win-crt-[a-z0-9-]+\.dll
$KELVANE_CHECK_FILE coff-x86-64 advapi32\.dll|kernel32\.dll|shell32\.dll|user32\.dll|msvcrt\.dll
EOT

# Text for Windows: every line ended by CR LF, no line without one, every placeholder filled.
for text in INSTALL.txt Plugin.ini.example; do
  perl -0777 -ne 'exit(/\r(?!\n)|(?<!\r)\n/ || !/\r\n\z/)' "$unpacked/$text" ||
    fail "$text: a line end other than CR LF, or no CR LF at its end"
  ! grep -n '@' "$unpacked/$text" || fail "$text: a placeholder left"
done
perl -0777 -ne 'exit(!/\A\[General\]\r\nApplicationPath=[A-Za-z]:\\[^\r\n]*[^\\\r\n]\r\n\z/)' \
  "$unpacked/Plugin.ini.example" || fail "Plugin.ini.example: $(od -c "$unpacked/Plugin.ini.example")"

# What the guide must tell a user, each on one line: which module for which host
# generation, the plug-in folder and the restart, the settings file, the export folder,
# the companion, the two errors to look into.
guide="$(tr -d '\r' <"$unpacked/INSTALL.txt")"
while IFS='|' read -r first second; do
  grep -F -- "$first" <<<"$guide" | grep -qF -- "$second" || fail "INSTALL.txt has no line with \"$first\" and \"$second\""
done <<EOT
$KELVANE_PACKAGE_VERSION|Adobe Photoshop
Kelvane4_PH6_x64.8be|earlier generation
Kelvane4_PH7_x64.8be|later generation
Kelvane4_PH7_arm64.8be|Windows on ARM
Plug-ins|C:\\Program Files\\Adobe\\
Start Adobe Photoshop again|starts
%USERPROFILE%\\$KELVANE_SETTINGS_FOLDER\\$KELVANE_SETTINGS_FILE|the file is
ApplicationPath=C:\\|ApplicationPath=C:\\
%TEMP%\\$KELVANE_EXCHANGE_FOLDER|%TEMP%
deletes the files|deletes the files
$KELVANE_COMPANION_FILE|holds
-30901|could not be started
-30201|not supported
EOT
# Under every error code, running the check program comes first.
for code in -30901 -30201 -23 -50 -20; do
  awk -v RS= -v code="($code)" -v step="First run $KELVANE_CHECK_FILE" \
    '{ gsub(/\n */, " ") } index($0, code) && index($0, step) { found = 1 } END { exit !found }' <<<"$guide" ||
    fail "INSTALL.txt: the paragraph of $code does not say to run $KELVANE_CHECK_FILE first"
done
# Each unpacked module in the host simulator, to the companion's start: the example
# settings file with only its folder changed to one that holds the stand-in, in the
# profile of a Wine user of this check's own (Wine takes the user name from USER).
source "$root/scripts/lib/companion-setup.sh"
export WINEPREFIX="$build/wineprefix"
user="kelvane package $$"
profile="$WINEPREFIX/drive_c/users/$user"
# A prefix that Wine makes on a first run keeps that run's user as its own; make it,
# if it is missing, with the ordinary user rather than this check's.
"$build/wine-run" cmd /c exit </dev/null >/dev/null 2>&1
at_exit rm -rf "$profile"
app="$work/app"
settings="$(companion_settings_file "$user")"
mkdir -p "$(dirname "$settings")"
folder="$(wine_windows_path "$app")" perl -pe 's/^(ApplicationPath=).*(\r\n)\z/$1$ENV{folder}$2/' \
  "$unpacked/Plugin.ini.example" >"$settings"
grep -qF "ApplicationPath=$(wine_windows_path "$app")" "$settings" || fail "the settings file: $(cat "$settings")"

for module in Kelvane4_PH6_x64 Kelvane4_PH7_x64; do
  temp="$work/temp-$module"
  mkdir "$temp"
  companion_install "$build/tools/companion-standin/$KELVANE_COMPANION_FILE" "$app"
  status=0
  USER="$user" "$build/wine-run" "$build/tools/kelvane4-host.exe" --synthetic 64x8 --temp "$(wine_windows_path "$temp")" \
    "$(wine_windows_path "$unpacked/$module.8be")" >"$work/host.out" 2>&1 </dev/null || status=$?
  sed -i 's/\r$//' "$work/host.out"
  # Status 0: every selector answered 0 and no request was refused.
  if [ "$status" -ne 0 ]; then
    cat "$work/host.out" >&2
    fail "the export through the unpacked $module.8be ended with status $status"
  fi
  exported="$temp/$KELVANE_EXCHANGE_FOLDER/TestChart.ppm"
  received="$(companion_received_ok "$app" "$exported" 30)" || fail "$module: $received"
  # netpbm's reading of the file.
  [ "$(pamfile "$exported")" = "$exported:	PPM raw, 64 by 8  maxval 65535" ] || fail "$module: $(pamfile "$exported")"
  echo "package: the unpacked $module.8be exported TestChart.ppm (64 x 8) and started the stand-in: verdict ok"
done
