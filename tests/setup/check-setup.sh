#!/usr/bin/env bash
# The setup program as a deployment runs it: silent, in a Wine prefix of its own
# (build/setup-wineprefix, with its own wineserver, so that it can run beside the
# other tests), on a machine with two registered installations of the host, copies
# of the modules left by hand, and the companion stand-in registered under App Paths.
#
#   tests/setup/check-setup.sh
#
# A running process named like the host, and an option the setup does not take, stop
# it with its own exit code, having changed no file and no key. A silent install puts
# the module where chosen, equal to the build's, removes the other copies, writes the
# uninstall entry and the settings file through the check program (keeping the
# earlier file as .bak); the host simulator exports through the installed module to
# the stand-in. Installing elsewhere and upgrading leave one copy. The uninstaller
# removes every file and key of the setup and leaves the settings and the exchange
# folder alone.
set -euo pipefail
export LC_ALL=C
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${KELVANE_BUILD_DIR:-$root/build}"

fail() {
  echo "FAIL (setup): $*" >&2
  exit 1
}
work="$(mktemp -d "${TMPDIR:-/tmp}/kelvane4-setup.XXXXXX")"
trap 'rm -rf "$work"' EXIT
source "$root/tests/setup/fixtures.sh"
setup_prepare "$work"

# What the setup holds, as 7-Zip unpacks it: the tested files, byte for byte, unsigned.
mkdir "$work/unpacked"
(cd "$work/unpacked" && 7zz x -y "$setup" >/dev/null) || fail "7-Zip cannot unpack the setup"
for file in "$build/modules/$KELVANE_EARLIER_MODULE.8be" "$build/modules/$KELVANE_LATER_MODULE.8be" \
  "$build/tools/$KELVANE_CHECK_FILE" "$KELVANE_PACKAGE_DIR/INSTALL.txt"; do
  cmp "$(find "$work/unpacked" -name "$(basename "$file")")" "$file" || fail "the setup's $(basename "$file") is not the build's"
done
! osslsigncode extract-signature -in "$setup" -out "$work/signature" >/dev/null 2>&1 || fail "the setup is signed"
echo "setup: holds both modules, $KELVANE_CHECK_FILE and INSTALL.txt as built, and no signature"

unset DISPLAY
wine_session_start "$WINEPREFIX"
trap 'wine_session_stop; rm -rf "$work"' EXIT
setup_paths
setup_clean
setup_hosts
setup_companion

# A program with its options as an administrator types them, from a batch file: Wine
# would quote each argument that holds a blank, and NSIS takes /D= and _?= only
# unquoted. Prints the exit code; the program's path must hold no blank.
run_typed() {
  local program="$1" status=0
  shift
  printf '@%s %s\r\n@exit %%ERRORLEVEL%%\r\n' "$(wine_windows_path "$program")" "$*" >"$work/typed.cmd"
  setup_wine cmd /c "$(wine_windows_path "$work/typed.cmd")" >"$work/typed.out" 2>&1 || status=$?
  echo "$status"
}
run_setup() {
  run_typed "$setup" /S "$@"
}
expect_setup() {
  local want="$1" got
  shift
  got="$(run_setup "$@")"
  [ "$got" = "$want" ] || fail "the setup with /S $* ended with $got, not $want: $(cat "$work/typed.out")"
  echo "setup: /S $* -> $got"
}
# The prefix outside Wine's own folder: every path, every file's sum, and the
# registry of the machine and of the user, into NAME.paths, NAME.sums and NAME.reg.
snapshot() {
  (cd "$drive_c" && find . -path ./windows -prune -o -print | sort) >"$1.paths"
  (cd "$drive_c" && find . -path ./windows -prune -o -type f -print0 | sort -z | xargs -0 sha256sum) >"$1.sums"
  setup_reg export 'HKLM\SOFTWARE' "$(wine_windows_path "$work/hklm.reg")" /y
  setup_reg export 'HKCU\Software' "$(wine_windows_path "$work/hkcu.reg")" /y
  # Wine lists the machine's network adapters when a program first asks for them;
  # those keys are Wine's own and come and go with the machine.
  iconv -f UTF-16 -t UTF-8 "$work/hklm.reg" "$work/hkcu.reg" |
    awk '/^\[/ { skip = /\\NetworkCards(\\|\])/ } !skip' >"$1.reg"
}
same_snapshot() {
  local part
  for part in paths sums reg; do
    diff "$1.$part" "$2.$part" >&2 || fail "$3: the differences above"
  done
}

# Each installed copy of either module in the prefix.
module_copies() {
  (cd "$drive_c" && find . -name "$KELVANE_EARLIER_MODULE.8be" -o -name "$KELVANE_LATER_MODULE.8be" | sort)
}
reg_value() {
  setup_wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^    $2    REG_[A-Z_]*    //p"
}

# Copies left by hand: one directly in the earlier host's folder, one where an earlier
# install into the later host's folder put it. An earlier settings file with another value.
cp "$build/modules/$KELVANE_EARLIER_MODULE.8be" "$host_earlier_plugins/"
mkdir -p "$host_later_plugins/$KELVANE_PLUGIN_SUBFOLDER"
cp "$build/modules/$KELVANE_LATER_MODULE.8be" "$host_later_plugins/$KELVANE_PLUGIN_SUBFOLDER/"
mkdir -p "$(dirname "$settings")"
printf '[%s]\r\n%s=C:\\Old Kelvane\r\n' "$KELVANE_SETTINGS_SECTION" "$KELVANE_SETTINGS_KEY" >"$settings"
cp "$settings" "$work/settings.before"
# Wine writes a user's shell folders into the registry when a program first asks for
# one; a first setup, stopped by its option, lets that happen before the snapshot.
# Wine's own background processes may still write into the registry just after
# the start: the baseline is taken again until two in a row agree.
run_setup /MODULE=PH5 >/dev/null
snapshot "$work/before"
for attempt in 1 2 3; do
  snapshot "$work/again"
  settled=1
  for part in paths sums reg; do
    diff "$work/before.$part" "$work/again.$part" >"$work/settling" || { settled=0; break; }
  done
  ((settled)) && break
  echo "setup: the prefix was still changing before the setups ran; the baseline again:" >&2
  head -n 20 "$work/settling" >&2
  for part in paths sums reg; do mv "$work/again.$part" "$work/before.$part"; done
done

# Nothing changes while the host runs, or when an option is wrong.
setup_host_start "$work"
expect_setup 2
setup_host_stop
expect_setup 4 "/MODULE=PH5"
expect_setup 4 '"/APPDIR=Kelvane 4"'
snapshot "$work/stopped"
same_snapshot "$work/before" "$work/stopped" "a setup that stopped changed files or keys"

# A copy that cannot be removed (here: an immutable file, in the later host's own
# Plug-ins folder) stops the setup with 5 before it copies anything.
stuck="$host_later/$KELVANE_HOST_PLUGINS_FOLDER/$KELVANE_LATER_MODULE.8be"
cp "$build/modules/$KELVANE_LATER_MODULE.8be" "$stuck"
if chattr +i "$stuck" 2>/dev/null; then
  expect_setup 5
  [ -e "$stuck" ] && [ ! -e "$tools" ] && [ ! -e "$shared_plugins/$KELVANE_PLUGIN_SUBFOLDER" ] ||
    fail "the setup that could not remove $stuck went on"
  chattr -i "$stuck"
else
  echo "setup: not checked here: a copy that cannot be removed (this file system has no immutable files)"
fi

# A silent install with the defaults: the later module in the shared folder, the
# application from App Paths.
expect_setup 0
module_folder="$shared_plugins/$KELVANE_PLUGIN_SUBFOLDER"
[ "$(module_copies)" = "./${module_folder#"$drive_c/"}/$KELVANE_LATER_MODULE.8be" ] ||
  fail "the copies of the modules are: $(module_copies)"
cmp "$module_folder/$KELVANE_LATER_MODULE.8be" "$build/modules/$KELVANE_LATER_MODULE.8be"
[ ! -e "$host_later_plugins/$KELVANE_PLUGIN_SUBFOLDER" ] || fail "the emptied folder of the removed copy stayed"
[ "$(cd "$tools" && ls)" = "$(printf '%s\n' INSTALL.txt "$KELVANE_CHECK_FILE" Uninstall.exe)" ] ||
  fail "$tools holds: $(ls "$tools")"
cmp "$tools/$KELVANE_CHECK_FILE" "$build/tools/$KELVANE_CHECK_FILE"
cmp "$tools/INSTALL.txt" "$KELVANE_PACKAGE_DIR/INSTALL.txt"
echo "setup: one copy, $(wine_windows_path "$module_folder/$KELVANE_LATER_MODULE.8be"), the build's bytes"

tools_windows="$(wine_windows_path "$tools")"
uninstaller="$tools_windows\\Uninstall.exe"
size_kib=$(( ($(cat "$module_folder/$KELVANE_LATER_MODULE.8be" "$tools"/* | wc -c) + 1023) / 1024 ))
while IFS='|' read -r name value; do
  got="$(reg_value "$uninstall_key" "$name")"
  [ "$got" = "$value" ] || fail "the uninstall entry's $name is \"$got\", not \"$value\""
done <<EOT
DisplayName|$KELVANE_SETUP_PRODUCT
DisplayVersion|$KELVANE_PACKAGE_VERSION
Publisher|$KELVANE_SETUP_PUBLISHER
InstallLocation|$(wine_windows_path "$module_folder")
UninstallString|"$uninstaller"
QuietUninstallString|"$uninstaller" /S
DisplayIcon|$uninstaller,0
NoModify|0x1
NoRepair|0x1
EstimatedSize|$(printf '0x%x' "$size_kib")
EOT
echo "setup: the uninstall entry holds its fields ($size_kib KiB)"
app_windows="$(wine_windows_path "$app")"
command="\"$tools_windows\\$KELVANE_CHECK_FILE\" --write-settings \"$app_windows\" --force"
[ "$(reg_value "HKLM\\$active_setup_key" StubPath)" = "$command" ] ||
  fail "the first-logon step runs: $(reg_value "HKLM\\$active_setup_key" StubPath)"
[ "$(reg_value "HKLM\\$active_setup_key" Version)" = "$KELVANE_SETUP_VERSION_COMMAS" ] || fail "the first-logon step's version"
[ "$(reg_value "HKCU\\$active_setup_key" Version)" = "$KELVANE_SETUP_VERSION_COMMAS" ] ||
  fail "the first-logon step is not marked done for the user who ran the setup"
echo "setup: first-logon step: $command"

cmp "$work/settings.before" "$settings.bak" || fail "the earlier settings file was not kept as $KELVANE_SETTINGS_FILE.bak"
printf '[%s]\r\n%s=%s\r\n' "$KELVANE_SETTINGS_SECTION" "$KELVANE_SETTINGS_KEY" "$app_windows" >"$work/settings.expected"
cmp "$work/settings.expected" "$settings" || fail "the settings file holds: $(od -c "$settings")"
echo "setup: $KELVANE_SETTINGS_FILE names $app_windows, the earlier file kept as $KELVANE_SETTINGS_FILE.bak"

# The host simulator exports through the installed module to the stand-in.
# Its temporary folder is the user's own (Wine's TEMP stays the first user's).
exchange="$profile/Temp/$KELVANE_EXCHANGE_FOLDER"
mkdir -p "$profile/Temp"
status=0
setup_wine "$build/tools/kelvane4-host.exe" --synthetic 64x8 --temp "$(wine_windows_path "$profile/Temp")" \
  --summary "$(wine_windows_path "$work/host.json")" \
  "$(wine_windows_path "$module_folder/$KELVANE_LATER_MODULE.8be")" >"$work/host.out" 2>&1 || status=$?
sed -i 's/\r$//' "$work/host.out"
# The result from the simulator's record, not from its report.
result="$(python3 -c 'import json, sys; print(json.loads(open(sys.argv[1]).readline())["result"])' \
            "$work/host.json" 2>/dev/null || true)"
if [ "$status" -ne 0 ] || [ "$result" != 0 ]; then
  cat "$work/host.out" >&2
  fail "the export through the installed module ended with status $status"
fi
companion_wait_for_record "$app" 30 || fail "the stand-in left no complete record"
[ "$(companion_record_field "$app" file)" = "$(wine_windows_path "$exchange/TestChart.ppm")" ] ||
  fail "the stand-in got $(companion_record_field "$app" file)"
[ "$(companion_record_field "$app" verdict)" = ok ] || fail "the stand-in's verdict: $(cat "$app/received.log")"
echo "setup: the installed module exported TestChart.ppm and started the stand-in: verdict ok"

# Into the later host's own folder, the earlier generation's module; then an upgrade
# with no folder given, which stays there. One copy each time.
host_folder="$(wine_windows_path "$host_later_plugins")"
expect_setup 0 "/MODULE=$KELVANE_EARLIER_GENERATION" "/APPDIR=\"$app_windows\"" "/D=$host_folder"
[ "$(module_copies)" = "./${host_later_plugins#"$drive_c/"}/$KELVANE_PLUGIN_SUBFOLDER/$KELVANE_EARLIER_MODULE.8be" ] ||
  fail "the copies of the modules are: $(module_copies)"
cmp "$host_later_plugins/$KELVANE_PLUGIN_SUBFOLDER/$KELVANE_EARLIER_MODULE.8be" "$build/modules/$KELVANE_EARLIER_MODULE.8be"
expect_setup 0
[ "$(module_copies)" = "./${host_later_plugins#"$drive_c/"}/$KELVANE_PLUGIN_SUBFOLDER/$KELVANE_LATER_MODULE.8be" ] ||
  fail "the copies of the modules are: $(module_copies)"
[ "$(reg_value "$uninstall_key" InstallLocation)" = "$host_folder\\$KELVANE_PLUGIN_SUBFOLDER" ] ||
  fail "the uninstall entry's InstallLocation: $(reg_value "$uninstall_key" InstallLocation)"
echo "setup: moved and upgraded, one copy: $(module_copies)"

# The uninstaller, run as Windows runs it for a silent uninstall that waits (from a
# copy, with _?= naming its folder), so that its exit code arrives. While the host
# runs it stops with 2 and removes nothing.
cp "$tools/Uninstall.exe" "$work/uninstall.exe"
setup_host_start "$work"
status="$(run_typed "$work/uninstall.exe" /S "_?=$tools_windows")"
setup_host_stop
[ "$status" = 2 ] || fail "the uninstaller ended with $status while the host ran, not 2"
[ -n "$(module_copies)" ] && [ -e "$tools/Uninstall.exe" ] || fail "the uninstaller stopped by the host removed files"
echo "setup: the uninstaller while $KELVANE_HOST_PROCESS runs -> 2, nothing removed"
(cd "$drive_c" && find "./users/$setup_user" -type f -print0 | sort -z | xargs -0 sha256sum) >"$work/user.before"
status="$(run_typed "$work/uninstall.exe" /S "_?=$tools_windows")"
[ "$status" = 0 ] || fail "the uninstaller ended with $status: $(cat "$work/typed.out")"
# Gone: every file and key of the setup; the copies it removed stay removed. The
# user's settings files and exchange folder are as they were, the registry as before
# the first setup.
(cd "$drive_c" && find "./users/$setup_user" -type f -print0 | sort -z | xargs -0 sha256sum) >"$work/user.after"
diff "$work/user.before" "$work/user.after" >&2 || fail "the uninstaller changed the user's files above"
grep -q "/$KELVANE_SETTINGS_FILE.bak\$" "$work/user.after" || fail "the settings file's backup is gone"
grep -q "/$KELVANE_EXCHANGE_FOLDER/TestChart.ppm\$" "$work/user.after" || fail "the exchange folder is gone"
snapshot "$work/uninstalled"
diff "$work/before.reg" "$work/uninstalled.reg" >&2 || fail "the uninstaller left the registry different, above"
outside_user() { grep -v -e "^\./users/$setup_user\(/\|\$\)" -e "^\./${app#"$drive_c/"}/" "$1"; }
added="$(comm -13 <(outside_user "$work/before.paths") <(outside_user "$work/uninstalled.paths"))"
removed="$(comm -23 <(outside_user "$work/before.paths") <(outside_user "$work/uninstalled.paths"))"
[ -z "$added" ] || fail "the uninstall left: $added"
[ "$removed" = "$(printf '%s\n' "./${host_later_plugins#"$drive_c/"}/$KELVANE_PLUGIN_SUBFOLDER" \
  "./${host_later_plugins#"$drive_c/"}/$KELVANE_PLUGIN_SUBFOLDER/$KELVANE_LATER_MODULE.8be" \
  "./${host_earlier_plugins#"$drive_c/"}/$KELVANE_EARLIER_MODULE.8be" | sort)" ] ||
  fail "gone since before the setup: $removed"
echo "setup: uninstalled: every file and key gone; the settings files and the exchange folder untouched"
