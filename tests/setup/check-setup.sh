#!/usr/bin/env bash
# The setup program as a deployment runs it: silent, in a Wine prefix of its own
# (build/setup-wineprefix, with its own wineserver, so that it can run beside the
# other tests), on a machine with two registered installations of the host, copies
# of the modules left by hand, and the companion stand-in registered under App Paths.
# The later generation's module is the one for the registered host program's machine:
# ARM64 where App Paths names an ARM64 Photoshop.exe, x64 elsewhere.
#
#   tests/setup/check-setup.sh
#
# A running process named like the host, and each option the setup does not take or
# whose value cannot work, stop it with its own exit code, having changed no file and
# no key. Copies of the modules where no host loads them (an unzipped release in
# Downloads, a backup in Documents) survive every run, whatever /D= says, and an
# install into a broad folder changes nothing outside the documented places. A setup
# that cannot remove a copy, or write its module, leaves every file and key as it was. A silent install puts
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

# What the setup holds, as 7-Zip unpacks it: the tested files, byte for byte, unsigned,
# and the guide's edition for the installed folder, which names no file of the zip's
# that is not installed.
mkdir "$work/unpacked"
(cd "$work/unpacked" && 7zz x -y "$setup" >/dev/null) || fail "7-Zip cannot unpack the setup"
for file in "$build/modules/$KELVANE_EARLIER_MODULE.8be" "$build/modules/$KELVANE_LATER_MODULE.8be" \
  "$arm64_build/modules/$KELVANE_LATER_ARM64_MODULE.8be" "$build/tools/$KELVANE_CHECK_FILE" \
  "$KELVANE_PACKAGE_DIR/setup/INSTALL.txt"; do
  cmp "$(find "$work/unpacked" -name "$(basename "$file")")" "$file" || fail "the setup's $(basename "$file") is not the build's"
done
for name in Plugin.ini.example SHA256SUMS; do
  grep -q "$name" "$KELVANE_PACKAGE_DIR/INSTALL.txt" || fail "the zip's guide does not name $name"
  ! grep -q "$name" "$KELVANE_PACKAGE_DIR/setup/INSTALL.txt" || fail "the installed guide names $name, which is not installed"
done
grep -q "Uninstall.exe" "$KELVANE_PACKAGE_DIR/setup/INSTALL.txt" || fail "the installed guide does not list Uninstall.exe"
# Both editions say which module of the later generation the setup installs for whom.
for guide in "$KELVANE_PACKAGE_DIR/INSTALL.txt" "$KELVANE_PACKAGE_DIR/setup/INSTALL.txt"; do
  tr -s '\r\n ' ' ' <"$guide" | grep -qF "$KELVANE_LATER_ARM64_MODULE.8be where Adobe Photoshop runs as an ARM64 program" ||
    fail "$(basename "$(dirname "$guide")")/INSTALL.txt does not say for whom the setup installs $KELVANE_LATER_ARM64_MODULE.8be"
done
! osslsigncode extract-signature -in "$setup" -out "$work/signature" >/dev/null 2>&1 || fail "the setup is signed"
echo "setup: holds the three modules, $KELVANE_CHECK_FILE and INSTALL.txt as built, and no signature"

unset DISPLAY
wine_session_start "$WINEPREFIX"
trap 'wine_session_stop; rm -rf "$work"' EXIT
setup_paths
setup_clean
setup_hosts
setup_companion
setup_decoys
# No shared plug-in folder yet, as on a machine whose host's installer made none: the
# setup makes it, and the uninstall leaves no empty folder of it behind.
rm -r "$program_files/Common Files/Adobe"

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
  setup_decoys_intact "the setup with /S $*"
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

# Each installed copy of either module in the prefix, but for the test user's decoys.
module_copies() {
  (cd "$drive_c" && find . -path "./users/$setup_user" -prune -o \
     \( -name "$KELVANE_EARLIER_MODULE.8be" -o -name "$KELVANE_LATER_MODULE.8be" \
        -o -name "$KELVANE_LATER_ARM64_MODULE.8be" \) -print | sort)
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
# Each mistake on the command line, checked before anything changes.
while read -r options; do
  expect_setup 4 "$options"
done <<'EOT'
/FOO
/MODUL=PH6
/s
/MODULE=PH5
/MODULE=PH6 /MODULE=PH7
"/APPDIR=Kelvane 4"
/APPDIR="C:\Apps\Kelvane 4" /APPDIR="C:\Apps\Other"
/D=Plugins
/D=C:Plugins
/D=\Plugins
"/D=C:\Plugins"
/D="C:\Plugins"
/D=Q:\Plugins
/D=\\nohost\noshare\Plugins
/D=C:\Plugins /MODULE=PH6
/MODULE=PH6 "/D=C:\Plugins"
EOT
# An application folder that the code page (1252 here) cannot spell: the settings
# file could never name it.
status=0
(unset LC_ALL; LOCPATH="$build/locale" LANG=en_US.UTF-8 setup_wine "$setup" /S '/APPDIR=C:\Программы\Kelvane 4') \
  >"$work/typed.out" 2>&1 || status=$?
[ "$status" = 4 ] || fail "the setup with an /APPDIR= that code page 1252 cannot spell ended with $status, not 4"
echo "setup: /S /APPDIR=C:\Программы\Kelvane 4 (code page 1252) -> 4"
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
cmp "$tools/INSTALL.txt" "$KELVANE_PACKAGE_DIR/setup/INSTALL.txt"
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
QuietUninstallString|"$uninstaller" /S _?=$tools_windows
DisplayIcon|$uninstaller,0
NoModify|0x1
NoRepair|0x1
EstimatedSize|$(printf '0x%x' "$size_kib")
PluginFolderMade|$(wine_windows_path "$program_files/Common Files/Adobe")
EOT
echo "setup: the uninstall entry holds its fields ($size_kib KiB)"
app_windows="$(wine_windows_path "$app")"
command="\"$tools_windows\\$KELVANE_CHECK_FILE\" --write-settings \"$app_windows\" --force --keep-working"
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
received="$(companion_received_ok "$app" "$exchange/TestChart.ppm" 30)" || fail "$received"
echo "setup: the installed module exported TestChart.ppm and started the stand-in: verdict ok"

# Everything outside the places that the README documents for the setup: the shared
# plug-in folder (and the levels of it that the setup made) and the hosts' ones, the chosen folder's own subfolder, the tools' folder,
# the settings folder, the uninstall entry and the first-logon step.
outside_documented() {
  local chosen="$1" part start
  for part in paths sums; do
    # A line of sums begins with the sum.
    start='^'
    [ "$part" = paths ] || start='^[0-9a-f]\{64\}  '
    grep -v -e "$start\./Program Files/Common Files/Adobe\(/\|\$\)" -e "$start\./${host_earlier_plugins#"$drive_c/"}/" \
      -e "$start\./${host_later#"$drive_c/"}/$KELVANE_HOST_PLUGINS_FOLDER/" -e "$start\./${host_later_plugins#"$drive_c/"}/" \
      -e "$start\./${tools#"$drive_c/"}\(/\|\$\)" -e "$start\./${chosen#"$drive_c/"}/$KELVANE_PLUGIN_SUBFOLDER\(/\|\$\)" \
      -e "$start\./users/$setup_user/$KELVANE_SETTINGS_FOLDER\(/\|\$\)" "$2.$part" >"$3.$part" || true
  done
  awk -v uninstall="${uninstall_key#HKLM\\}" -v active="$active_setup_key" '
    /^\[/ { skip = index($0, uninstall) || index($0, active) || /\\Active Setup\]$/ || /\\Active Setup\\Installed Components\]$/ }
    !skip' "$2.reg" >"$3.reg"
}
same_outside() {
  outside_documented "$1" "$2" "$work/outside.before"
  outside_documented "$1" "$3" "$work/outside.after"
  same_snapshot "$work/outside.before" "$work/outside.after" "$4"
}

# A working install is never lost: a copy that cannot be removed, or a module that
# cannot be written (a file where its folder should be), stops the setup with 5 and
# every earlier file and key is as it was.
snapshot "$work/installed"
cp "$build/modules/$KELVANE_LATER_MODULE.8be" "$stuck"
if chattr +i "$stuck" 2>/dev/null; then
  snapshot "$work/stuck"
  expect_setup 5
  chattr -i "$stuck"
  snapshot "$work/after-stuck"
  same_snapshot "$work/stuck" "$work/after-stuck" "the setup that could not remove $stuck"
  echo "setup: a copy that cannot be removed -> 5, the working module, the entry and the settings as they were"
fi
rm -f "$stuck"
blocked="$drive_c/Blocked"
mkdir -p "$blocked"
touch "$blocked/$KELVANE_PLUGIN_SUBFOLDER"
snapshot "$work/blocked"
expect_setup 5 "/D=$(wine_windows_path "$blocked")"
snapshot "$work/after-blocked"
same_snapshot "$work/blocked" "$work/after-blocked" "the setup that could not write its module"
rm -rf "$blocked"
echo "setup: a module that cannot be written -> 5, every earlier file and key put back"

# A copy renamed by hand in the shared folder is one that the host loads: it goes.
# Another maker's plug-in there stays.
renamed="$shared_plugins/$KELVANE_LATER_MODULE - Copy.8be"
foreign="$shared_plugins/Other maker.8be"
cp "$build/modules/$KELVANE_LATER_MODULE.8be" "$renamed"
cp "$build/tests/setup/kelvane4_waiting_process.exe" "$foreign"
expect_setup 0
[ ! -e "$renamed" ] || fail "the renamed copy $renamed stayed"
[ -e "$foreign" ] || fail "the setup removed another maker's plug-in $foreign"
rm "$foreign"
status=0
setup_wine "$tools/$KELVANE_CHECK_FILE" >"$work/check.out" 2>&1 || status=$?
[ "$status" = 0 ] || fail "the check program after the setup ended with $status: $(cat "$work/check.out")"
echo "setup: a renamed copy removed, another maker's plug-in kept; the check program then -> 0"

# Into a broad folder: only its own subfolder is touched, and nothing outside the
# documented places changes (the decoys in Downloads and Documents among them).
snapshot "$work/broad"
expect_setup 0 '/D=C:\users'
[ "$(module_copies)" = "./users/$KELVANE_PLUGIN_SUBFOLDER/$KELVANE_LATER_MODULE.8be" ] ||
  fail "the copies of the modules are: $(module_copies)"
snapshot "$work/after-broad"
same_outside "$drive_c/users" "$work/broad" "$work/after-broad" "the setup into C:\\users changed"
echo "setup: /D=C:\\users: the module in C:\\users\\$KELVANE_PLUGIN_SUBFOLDER, nothing else changed"

# The settings: a file whose folder holds the application wins over App Paths, and no
# folder without the application replaces it; App Paths of the user before the
# machine's, REG_EXPAND_SZ expanded. Each time the folder changes, the first-logon
# step's version grows, so that users who ran it get the new folder.
other_app="$drive_c/Apps/$KELVANE_APPLICATION_FOLDER_NAME"
other_windows="$(wine_windows_path "$other_app")"
companion_install "$build/tools/companion-standin/$KELVANE_COMPANION_FILE" "$other_app"
printf '[%s]\r\n%s=%s\r\n' "$KELVANE_SETTINGS_SECTION" "$KELVANE_SETTINGS_KEY" "$other_windows" >"$settings"
cp "$settings" "$work/settings.working"
version_before="$(reg_value "HKLM\\$active_setup_key" Version)"
expect_setup 0
cmp "$work/settings.working" "$settings" || fail "the setup replaced a working settings file: $(cat "$settings")"
version_other="$(reg_value "HKLM\\$active_setup_key" Version)"
[ "$version_other" != "$version_before" ] || fail "the first-logon step kept its version $version_before for a new folder"
[ "$(reg_value "HKCU\\$active_setup_key" Version)" = "$version_other" ] || fail "the user is not marked done for $version_other"
expect_setup 0 '/APPDIR="C:\No Kelvane here"'
cmp "$work/settings.working" "$settings" || fail "a folder without the application replaced a working one: $(cat "$settings")"
echo "setup: a working $KELVANE_SETTINGS_FILE kept (before App Paths, and against a folder without the application); version $version_before -> $version_other"
rm "$settings"
setup_reg add "$app_paths_key" /ve /t REG_EXPAND_SZ /d '%SystemDrive%\Apps\Kelvane 4\Kelvane 4.exe' /f
expect_setup 0
[ "$(sed -n 's/\r$//; s/^ApplicationPath=//p' "$settings")" = "$other_windows" ] ||
  fail "with App Paths as REG_EXPAND_SZ the settings file holds: $(cat "$settings")"
setup_reg add "$app_paths_key" /ve /d "$(wine_windows_path "$app/$KELVANE_COMPANION_FILE")" /f
rm "$settings"
setup_reg add "$user_app_paths_key" /ve /d "$other_windows\\$KELVANE_COMPANION_FILE" /f
expect_setup 0
[ "$(sed -n 's/\r$//; s/^ApplicationPath=//p' "$settings")" = "$other_windows" ] ||
  fail "with App Paths of the user the settings file holds: $(cat "$settings")"
setup_reg delete "$user_app_paths_key" /f
grep -qi '^\[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\]' "$work/before.reg" ||
  setup_reg delete "${user_app_paths_key%\\*}" /f
rm -rf "$drive_c/Apps"
echo "setup: App Paths as REG_EXPAND_SZ and the user's App Paths give $other_windows"

# Into the later host's own folder, the earlier generation's module; then an upgrade
# with no folder and no module given, which keeps both; then the later module asked
# for. One copy each time.
host_folder="$(wine_windows_path "$host_later_plugins")"
expect_setup 0 "/MODULE=$KELVANE_EARLIER_GENERATION" "/APPDIR=\"$app_windows\"" "/D=$host_folder"
[ "$(module_copies)" = "./${host_later_plugins#"$drive_c/"}/$KELVANE_PLUGIN_SUBFOLDER/$KELVANE_EARLIER_MODULE.8be" ] ||
  fail "the copies of the modules are: $(module_copies)"
cmp "$host_later_plugins/$KELVANE_PLUGIN_SUBFOLDER/$KELVANE_EARLIER_MODULE.8be" "$build/modules/$KELVANE_EARLIER_MODULE.8be"
expect_setup 0
[ "$(module_copies)" = "./${host_later_plugins#"$drive_c/"}/$KELVANE_PLUGIN_SUBFOLDER/$KELVANE_EARLIER_MODULE.8be" ] ||
  fail "the upgrade changed the module: $(module_copies)"
expect_setup 0 "/MODULE=$KELVANE_LATER_GENERATION"
[ "$(module_copies)" = "./${host_later_plugins#"$drive_c/"}/$KELVANE_PLUGIN_SUBFOLDER/$KELVANE_LATER_MODULE.8be" ] ||
  fail "the copies of the modules are: $(module_copies)"
[ "$(reg_value "$uninstall_key" InstallLocation)" = "$host_folder\\$KELVANE_PLUGIN_SUBFOLDER" ] ||
  fail "the uninstall entry's InstallLocation: $(reg_value "$uninstall_key" InstallLocation)"
echo "setup: moved, upgraded keeping the module, then the later one: $(module_copies)"

# The later generation's module follows the machine of the host program that App Paths
# registers (by its path, or by its folder): an upgrade of the x64 install where that
# host is now ARM64 puts in the ARM64 module; the earlier generation has no ARM64
# build, so it stays x64 there; an x64 host gets the x64 module again. Each time a
# renamed ARM64 copy in an installation's folder goes as one of ours. One copy each time, the
# build's bytes, and the uninstall entry names it.
stray_arm64="$host_earlier_plugins/$KELVANE_LATER_ARM64_MODULE - Copy.8be"
while IFS='|' read -r machine registered options module; do
  setup_host_program "$machine" "$registered"
  cp "$arm64_build/modules/$KELVANE_LATER_ARM64_MODULE.8be" "$stray_arm64"
  expect_setup 0 $options
  installed="$host_later_plugins/$KELVANE_PLUGIN_SUBFOLDER/$module.8be"
  [ "$(module_copies)" = "./${installed#"$drive_c/"}" ] ||
    fail "with a host of machine $machine and /S $options the copies of the modules are: $(module_copies)"
  cmp "$installed" "$(setup_built_module "$module.8be")"
  [ "$(reg_value "$uninstall_key" PluginModule)" = "$(wine_windows_path "$installed")" ] ||
    fail "the uninstall entry's PluginModule: $(reg_value "$uninstall_key" PluginModule)"
  [ ! -e "$stray_arm64" ] || fail "the renamed ARM64 copy $stray_arm64 stayed"
  echo "setup: a registered host of machine $machine ($registered), /S $options: $module.8be"
done <<EOT
AA64|program||$KELVANE_LATER_ARM64_MODULE
AA64|program|/MODULE=$KELVANE_EARLIER_GENERATION|$KELVANE_EARLIER_MODULE
AA64|folder|/MODULE=$KELVANE_LATER_GENERATION|$KELVANE_LATER_ARM64_MODULE
AA64|program||$KELVANE_LATER_ARM64_MODULE
8664|program||$KELVANE_LATER_MODULE
EOT
setup_host_program_remove

# The uninstaller, run as a deployment tool runs it: the uninstall entry's
# QuietUninstallString, as it stands, from a batch file; its exit code is the one it
# ends with. While the host runs it stops with 2 and removes nothing; then it
# removes everything, and a copy of it in the temporary folder removes the
# uninstaller itself once it has ended.
quiet_uninstall="$(reg_value "$uninstall_key" QuietUninstallString)"
run_registered() {
  local status=0
  printf '@%s\r\n@exit %%ERRORLEVEL%%\r\n' "$1" >"$work/registered.cmd"
  setup_wine cmd /c "$(wine_windows_path "$work/registered.cmd")" >"$work/typed.out" 2>&1 || status=$?
  echo "$status"
}
cp "$tools/Uninstall.exe" "$work/uninstall.exe"
setup_host_start "$work"
status="$(run_registered "$quiet_uninstall")"
setup_host_stop
[ "$status" = 2 ] || fail "the uninstaller ended with $status while the host ran, not 2"
[ -n "$(module_copies)" ] && [ -e "$tools/Uninstall.exe" ] || fail "the uninstaller stopped by the host removed files"
echo "setup: $quiet_uninstall while $KELVANE_HOST_PROCESS runs -> 2, nothing removed"
(cd "$drive_c" && find "./users/$setup_user" -type f -print0 | sort -z | xargs -0 sha256sum) >"$work/user.before"
status="$(run_registered "$quiet_uninstall")"
[ "$status" = 0 ] || fail "the uninstaller ended with $status: $(cat "$work/typed.out")"
[ -z "$(module_copies)" ] || fail "the uninstaller returned before removing the module: $(module_copies)"
for ((tenths = 0; tenths < 200; tenths++)); do
  [ -e "$tools" ] || break
  sleep 0.1
done
[ ! -e "$tools" ] || fail "the uninstaller's folder stayed: $(ls "$tools")"
echo "setup: $quiet_uninstall -> 0 after its work; its folder gone after it ended"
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
# The copy that removed the uninstaller stays in the temporary folder until the
# system's next start, as NSIS leaves its own: it is the uninstaller's bytes.
leftover="$(grep '/Temp/ns[^/]*\.tmp$' <<<"$added" || true)"
[ "$(wc -l <<<"$leftover")" = 1 ] && cmp -s "$drive_c/${leftover#./}" "$work/uninstall.exe" ||
  fail "no single copy of the uninstaller in the temporary folder: $added"
rm "$drive_c/${leftover#./}"
added="$(grep -v -x -F "$leftover" <<<"$added" || true)"
removed="$(comm -23 <(outside_user "$work/before.paths") <(outside_user "$work/uninstalled.paths"))"
[ -z "$added" ] || fail "the uninstall left: $added"
[ "$removed" = "$(printf '%s\n' "./${host_later_plugins#"$drive_c/"}/$KELVANE_PLUGIN_SUBFOLDER" \
  "./${host_later_plugins#"$drive_c/"}/$KELVANE_PLUGIN_SUBFOLDER/$KELVANE_LATER_MODULE.8be" \
  "./${host_earlier_plugins#"$drive_c/"}/$KELVANE_EARLIER_MODULE.8be" | sort)" ] ||
  fail "gone since before the setup: $removed"
echo "setup: uninstalled: every file and key gone; the settings files and the exchange folder untouched"
