#!/usr/bin/env bash
# The check program against the module, set-up by set-up. Each row is a broken or
# good set-up in a Wine user, temporary folder and application folder of its own:
# Kelvane4-Check.exe runs and its first failing line and exit code are compared
# with the known answer; then the host simulator exports through the module in the
# same user and temporary folder. The module must answer 0 exactly where the check
# says that an export reaches the companion's start (exit 0 or 5), and otherwise the
# code that the check's line names. Prints the table.
#
#   agreement.sh WINE_RUN CHECK_EXE HOST_EXE MODULE STANDIN_EXE SHARED_NAMES HOLD_EXE
#
# The temporary folder is set through a batch file (set TMP, TEMP), since Wine takes
# both from the registry; the user through USER. The free-space row mounts a small
# tmpfs, which needs root; without it that row says so and fails.
set -euo pipefail
wine_run="$1"
check_exe="$2"
host_exe="$3"
module="$4"
standin_exe="$5"
source "$6"
hold_exe="$7"
source "$(dirname "$0")/../../scripts/lib/companion-setup.sh"
WINEPREFIX="$(dirname "$wine_run")/wineprefix"
export WINEPREFIX

work="$(mktemp -d "${TMPDIR:-/tmp}/kelvane4-agreement.XXXXXX")"
users=()
mounts=()
# Fake installations of the host for the copies' rows, and the shared plug-in folder;
# the keys and folders above them go again when this test made them.
host_key="HKLM\\SOFTWARE\\Adobe\\Photoshop\\Kelvane check $$"
shared_win="C:\\Program Files\\Common Files\\Adobe\\Plug-Ins\\CC\\kelvane check $$"
shared="$WINEPREFIX/drive_c/Program Files/Common Files/Adobe/Plug-Ins/CC/kelvane check $$"
made_key=""
"$wine_run" reg query "HKLM\\SOFTWARE\\Adobe" /reg:64 >/dev/null 2>&1 </dev/null || made_key="HKLM\\SOFTWARE\\Adobe"
made_folder=""
[ -e "$WINEPREFIX/drive_c/Program Files/Common Files/Adobe" ] || made_folder="$WINEPREFIX/drive_c/Program Files/Common Files/Adobe"
cleanup() {
  local m u
  "$wine_run" reg delete "${made_key:-$host_key}" /reg:64 /f >/dev/null 2>&1 </dev/null || true
  rm -rf "$shared" ${made_folder:+"$made_folder"}
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null || true; done
  for u in "${users[@]}"; do rm -rf "$WINEPREFIX/drive_c/users/$u"; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
table=()
# An installation of the host, and the module in the shared folder, for every row: an
# export is reached exactly where a user whose host shows the plug-in reaches it.
# The copies' rows change them and put them back.
base_host="$work/host"
mkdir -p "$base_host/Plug-ins" "$shared"
cp "$module" "$shared/"
register_base_host() {
  "$wine_run" reg add "$host_key" /v ApplicationPath /d "$(wine_windows_path "$base_host")" /reg:64 /f >/dev/null </dev/null
}
register_base_host

# ---- One row's surroundings -------------------------------------------------------

# new_row N: a user with a profile folder, a temporary folder, the stand-in in an
# application folder, and settings that name it.
new_row() {
  row_dir="$work/row $1"
  # Without a space: cmd would split the quoted argument of a batch file.
  record="$work/record-$1.json"
  user="kelvane agree $$ $1"
  users+=("$user")
  profile="$WINEPREFIX/drive_c/users/$user"
  profile_win="C:\\users\\$user"
  mkdir -p "$profile" "$row_dir/temp"
  temp="$row_dir/temp"
  app="$row_dir/Kelvane 4 app"
  companion_install "$standin_exe" "$app"
  app_win="$(wine_windows_path "$app")"
  settings="$(companion_settings_file "$user")"
  write_settings "[$KELVANE_SETTINGS_SECTION]\r\n$KELVANE_SETTINGS_KEY=$(esc "$app_win")\r\n"
  image=(--synthetic 64x8)
  check_args=()
}

# write_settings FORMAT: the settings file's bytes, through printf; esc TEXT: TEXT
# for such a format, its backslashes and percent signs doubled.
write_settings() {
  mkdir -p "$(dirname "$settings")"
  # shellcheck disable=SC2059 # the row's bytes, written as a format
  printf "$1" >"$settings"
}
esc() {
  local text="${1//\\/\\\\}"
  printf '%s' "${text//%/%%}"
}

# run_in_row PROGRAM ARGS...: runs a Windows program as the row's user with the
# row's temporary folder; prints its output without CRs, returns its status.
run_in_row() {
  local bat="$row_dir/run.bat" temp_win
  temp_win="$(wine_windows_path "$temp")"
  printf '@echo off\r\nset TMP=%s\r\nset TEMP=%s\r\n"%s" %%*\r\nexit /b %%ERRORLEVEL%%\r\n' \
    "$temp_win" "$temp_win" "$(wine_windows_path "$1")" >"$bat"
  shift
  local status=0
  USER="$user" "$wine_run" cmd /c "$(wine_windows_path "$bat")" "$@" >"$row_dir/out" 2>&1 </dev/null || status=$?
  tr -d '\r' <"$row_dir/out"
  return $status
}

# expect_row NAME EXIT LINE: runs the check and the module and compares. LINE is the
# check's first failing line (or, for a good set-up, its last line) up to " What to
# do:", with {profile}, {app}, {temp} for the row's Windows paths.
expect_row() {
  local name="$1" want_exit="$2" want_line="$3"
  local out check_exit=0 line module_out result named reached agree=yes
  want_line="${want_line//\{profile\}/$profile_win}"
  want_line="${want_line//\{app\}/$app_win}"
  want_line="${want_line//\{temp\}/$(wine_windows_path "$temp")}"
  out="$(run_in_row "$check_exe" "${check_args[@]}")" || check_exit=$?
  cp "$row_dir/out" "$row_dir/check.out"
  line="$(grep -E '^[1-5] [a-z -]+: (FAILED|PROBLEM)' <<<"$out" | head -n 1 || true)"
  [ -n "$line" ] || line="$(grep '^An export reaches' <<<"$out" || true)"
  line="${line%% What to do:*}"
  # The module's result from the simulator's record, not from its report.
  rm -f "$record"
  module_out="$(run_in_row "$host_exe" --summary "$(wine_windows_path "$record")" "${image[@]}" \
                "$(wine_windows_path "$module")")" || true
  result="$(python3 -c 'import json, sys; print(json.loads(open(sys.argv[1]).readline())["result"])' \
              "$record" 2>/dev/null || true)"
  named="$(sed -n 's/.* Adobe Photoshop reports \(-[0-9]*\)\..*/\1/p' <<<"$line")"
  reached=no
  if [ "$check_exit" = 0 ] || [ "$check_exit" = 5 ]; then reached=yes; fi

  if [ "$check_exit" != "$want_exit" ]; then
    echo "FAIL ($name): the check exited with $check_exit, not $want_exit" >&2
    agree=no
  fi
  if [ "$line" != "$want_line" ]; then
    printf 'FAIL (%s): the check says\n  %s\nnot\n  %s\n' "$name" "$line" "$want_line" >&2
    agree=no
  fi
  if [ -z "$result" ]; then
    echo "FAIL ($name): the simulator gave no result: $module_out" >&2
    agree=no
  elif [ "$reached" = yes ] && [ "$result" != 0 ]; then
    echo "FAIL ($name): the check says the launch is reached, the module answered $result" >&2
    agree=no
  elif [ "$reached" = no ] && [ "$result" != "$named" ]; then
    echo "FAIL ($name): the check names ${named:-no code}, the module answered $result" >&2
    agree=no
  fi
  if [ "$result" = 0 ] && ! companion_wait_for_record "$app" 30; then
    echo "FAIL ($name): the module answered 0 but the stand-in recorded nothing" >&2
    agree=no
  fi
  [ "$agree" = yes ] || failures=$((failures + 1))
  table+=("$(printf '%-30s| %4s | %6s | %-5s| %s' "$name" "$check_exit" "$result" "$agree" "$line")")
}

# hold MODE FILE: a Windows program of the row's user holds FILE open (read-delete,
# read) or mapped (map), as a viewer does, until release.
held_or_ended() { [ -e "$row_dir/held.ready" ] || ! kill -0 "$holder" 2>/dev/null; }
hold() {
  rm -f "$row_dir/held.ready" "$row_dir/held.stop"
  USER="$user" "$wine_run" "$hold_exe" "$1" "$(wine_windows_path "$2")" "$(wine_windows_path "$row_dir/held.ready")" \
    "$(wine_windows_path "$row_dir/held.stop")" >"$row_dir/hold.out" 2>&1 </dev/null &
  holder=$!
  wait_until 30 held_or_ended
  [ -e "$row_dir/held.ready" ] && return 0
  echo "FAIL (hold): $(cat "$row_dir/hold.out")" >&2
  failures=$((failures + 1))
}
release() {
  touch "$row_dir/held.stop"
  wait "$holder" || true
}

# long_folder BASE LENGTH: prints a folder below BASE whose Windows path has LENGTH
# characters, and makes it.
long_folder() {
  local path="$1" want="$2" need
  while :; do
    need=$((want - $(wine_windows_path "$path" | wc -m) - 1))
    [ "$need" -gt 0 ] || break
    [ "$need" -gt 150 ] && need=100
    path="$path/$(head -c "$need" /dev/zero | tr '\0' 'a')"
  done
  mkdir -p "$path"
  printf '%s' "$path"
}

# ---- The rows ---------------------------------------------------------------------

new_row 1
expect_row "good" 0 "An export reaches the start of $KELVANE_COMPANION_FILE."

new_row 2
write_settings "[$KELVANE_SETTINGS_SECTION]\r\n$KELVANE_SETTINGS_KEY=$(esc "$app_win")\n"
expect_row "LF line ends" 0 "An export reaches the start of $KELVANE_COMPANION_FILE."

new_row 3
mkdir -p "$row_dir/no such"
temp="$row_dir/no such/temp"
rmdir "$row_dir/no such"
expect_row "missing temporary folder" 1 "1 temporary folder: FAILED, {temp}\\ (from TMP) does not exist, so the exchange folder cannot be made in it. Adobe Photoshop reports -50."

new_row 4
printf 'not a folder' >"$temp/$KELVANE_EXCHANGE_FOLDER"
expect_row "exchange folder is a file" 1 "1 temporary folder: FAILED, {temp}\\ (from TMP); exchange folder {temp}\\$KELVANE_EXCHANGE_FOLDER is a file, not a folder: the exported file cannot be made in it. Adobe Photoshop reports -23."

new_row 5
if mount -t tmpfs -o size=1m kelvane-small "$temp" 2>/dev/null; then
  mounts+=("$temp")
  image=(--synthetic 600x400)
  check_args=(--image 600x400 --bits 16)
  expect_row "image larger than free space" 1 "1 temporary folder: FAILED, {temp}\\ (from TMP); exchange folder {temp}\\$KELVANE_EXCHANGE_FOLDER is missing and will be made by the export; 1.0 MB free; an image of 600x400 at 16 bits needs 1440017 bytes and does not fit. Adobe Photoshop reports -20."
  # The same drive and an image that fits: 1.0 MB free, 60017 bytes needed.
  new_row 5b
  temp="${mounts[0]}"
  image=(--synthetic 100x100)
  check_args=(--image 100x100 --bits 8)
  expect_row "image that fits" 0 "An export reaches the start of $KELVANE_COMPANION_FILE."
else
  echo "FAIL (image larger than free space): cannot mount a small tmpfs (needs root)" >&2
  failures=$((failures + 1))
fi

new_row 6
users+=("kelvane agree $$ 6 gone")
user="kelvane agree $$ 6 gone"
expect_row "no profile folder" 2 "2 profile folder: FAILED, the system gives no profile folder for this user. Adobe Photoshop reports -30901."

new_row 7
rm "$settings"
expect_row "no settings file" 3 "3 settings file: FAILED, {profile}\\$KELVANE_SETTINGS_FOLDER\\$KELVANE_SETTINGS_FILE does not exist. Adobe Photoshop reports -30901."

new_row 8
mv "$settings" "$settings.txt"
expect_row "Plugin.ini.txt" 3 "3 settings file: FAILED, {profile}\\$KELVANE_SETTINGS_FOLDER\\$KELVANE_SETTINGS_FILE does not exist, but {profile}\\$KELVANE_SETTINGS_FOLDER\\$KELVANE_SETTINGS_FILE.txt does. Adobe Photoshop reports -30901."

new_row 9
mv "$settings" "$profile/$KELVANE_SETTINGS_FILE"
expect_row "settings in profile folder" 3 "3 settings file: FAILED, {profile}\\$KELVANE_SETTINGS_FOLDER\\$KELVANE_SETTINGS_FILE does not exist, but {profile}\\$KELVANE_SETTINGS_FILE does. Adobe Photoshop reports -30901."

new_row 10
mkdir -p "$profile/Kelvane4"
mv "$settings" "$profile/Kelvane4/"
rmdir "$(dirname "$settings")"
expect_row "settings in Kelvane4" 3 "3 settings file: FAILED, {profile}\\$KELVANE_SETTINGS_FOLDER\\$KELVANE_SETTINGS_FILE does not exist, but {profile}\\Kelvane4\\$KELVANE_SETTINGS_FILE does. Adobe Photoshop reports -30901."

new_row 11
{ printf '[General]\r\nApplicationPath=%s\r\n' "$app_win"; head -c 2000 /dev/zero | tr '\0' ';'; } | head -c 1023 >"$settings"
expect_row "1023-byte file" 3 "3 settings file: FAILED, {profile}\\$KELVANE_SETTINGS_FOLDER\\$KELVANE_SETTINGS_FILE, 1023 bytes: the plug-in reads files of at most 1022 bytes and ignores a longer one whole. Adobe Photoshop reports -30901."

new_row 12
{ printf '[General]\r\nApplicationPath=%s\r\n' "$app_win"; head -c 2000 /dev/zero | tr '\0' ';'; } | head -c 1022 >"$settings"
expect_row "1022-byte file" 0 "An export reaches the start of $KELVANE_COMPANION_FILE."

new_row 13
write_settings "[general]\r\n$KELVANE_SETTINGS_KEY=$(esc "$app_win")\r\n"
expect_row "section in lower case" 3 "3 settings file: FAILED, {profile}\\$KELVANE_SETTINGS_FOLDER\\$KELVANE_SETTINGS_FILE, $(( ${#app_win} + 29 )) bytes of at most 1022, ANSI, CR LF line ends: line 1 \"[general]\" differs from [General] in letter case, which counts. Adobe Photoshop reports -30901."

new_row 14
write_settings "[General] ; main\r\n$KELVANE_SETTINGS_KEY=$(esc "$app_win")\r\n"
expect_row "comment on section line" 3 "3 settings file: FAILED, {profile}\\$KELVANE_SETTINGS_FOLDER\\$KELVANE_SETTINGS_FILE, $(( ${#app_win} + 36 )) bytes of at most 1022, ANSI, CR LF line ends: line 1 \"[General] ; main\" has more after [General]; the plug-in takes the whole line as the name. Adobe Photoshop reports -30901."

new_row 15
write_settings "[General]\r\nApplicationPth=$(esc "$app_win")\r\n"
expect_row "key typo" 3 "3 settings file: FAILED, {profile}\\$KELVANE_SETTINGS_FOLDER\\$KELVANE_SETTINGS_FILE, $(( ${#app_win} + 28 )) bytes of at most 1022, ANSI, CR LF line ends: line 2 \"ApplicationPth={app}\" looks meant as ApplicationPath=. Adobe Photoshop reports -30901."

new_row 16
write_settings "[General]\r\n$(for i in $(seq 1 16); do printf 'Option%d=1\\r\\n' "$i"; done)$KELVANE_SETTINGS_KEY=$(esc "$app_win")\r\n"
expect_row "17 lines before the key" 3 "3 settings file: FAILED, {profile}\\$KELVANE_SETTINGS_FOLDER\\$KELVANE_SETTINGS_FILE, $(( ${#app_win} + 212 )) bytes of at most 1022, ANSI, CR LF line ends: line 18 holds ApplicationPath=, but 16 lines with [ ] or = stand before it; the plug-in reads no more. Adobe Photoshop reports -30901."

new_row 17
write_settings "[$KELVANE_SETTINGS_SECTION]\r\n$KELVANE_SETTINGS_KEY=\r\n"
expect_row "empty value" 4 "4 application: FAILED, ApplicationPath is empty. Adobe Photoshop reports -30901."

new_row 18
write_settings "[$KELVANE_SETTINGS_SECTION]\r\n$KELVANE_SETTINGS_KEY=Kelvane 4 app\r\n"
expect_row "relative folder" 4 "4 application: FAILED, ApplicationPath=Kelvane 4 app is used as the folder Kelvane 4 app\\, which is not a full path (a drive letter and \\, or \\\\server\\share). Adobe Photoshop reports -30901."

new_row 19
write_settings "[$KELVANE_SETTINGS_SECTION]\r\n$KELVANE_SETTINGS_KEY=$(esc "%ProgramFiles%\\Kelvane 4")\r\n"
expect_row "%VARIABLE% in the value" 4 "4 application: FAILED, ApplicationPath=%ProgramFiles%\\Kelvane 4 is used as the folder %ProgramFiles%\\Kelvane 4\\, which holds %VARIABLE%, which the plug-in does not expand, and so is no full path. Adobe Photoshop reports -30901."

new_row 20
rm "$app/$KELVANE_COMPANION_FILE"
expect_row "no companion in the folder" 4 "4 application: FAILED, ApplicationPath={app} is used as the folder {app}\\, which holds no $KELVANE_COMPANION_FILE. Adobe Photoshop reports -30901."

new_row 21
write_settings "[$KELVANE_SETTINGS_SECTION]\r\n$KELVANE_SETTINGS_KEY=$(esc "$app_win\\missing")\r\n"
expect_row "folder does not exist" 4 "4 application: FAILED, ApplicationPath={app}\\missing is used as the folder {app}\\missing\\, which does not exist. Adobe Photoshop reports -30901."

new_row 22
temp="$row_dir/missing temp"
rm "$settings"
expect_row "temp folder and settings" 1 "1 temporary folder: FAILED, {temp}\\ (from TMP) does not exist, so the exchange folder cannot be made in it. Adobe Photoshop reports -50."

new_row 23
write_settings "[$KELVANE_SETTINGS_SECTION]\r\n$KELVANE_SETTINGS_KEY=$(esc "${app_win//\\//}")\r\n"
expect_row "forward slashes" 0 "An export reaches the start of $KELVANE_COMPANION_FILE."

new_row 24
write_settings "[$KELVANE_SETTINGS_SECTION]\r\n$KELVANE_SETTINGS_KEY=\"$(esc "$app_win\\$KELVANE_COMPANION_FILE")\"\r\n"
expect_row "Copy as path of the program" 0 "An export reaches the start of $KELVANE_COMPANION_FILE."

new_row 25
printf '[%s]\r\n%s=%s\r\n' "$KELVANE_SETTINGS_SECTION" "$KELVANE_SETTINGS_KEY" "$app_win" | iconv -f UTF-8 -t UTF-16LE |
  { printf '\xFF\xFE'; cat; } >"$settings"
expect_row "saved as UTF-16" 0 "An export reaches the start of $KELVANE_COMPANION_FILE."

new_row 26
printf '[%s]\r\n%s=C:\\\xE3\x82\xA2\xE3\x83\x97\xE3\x83\xAA\r\n' "$KELVANE_SETTINGS_SECTION" "$KELVANE_SETTINGS_KEY" >"$settings"
expect_row "UTF-8 folder not in code page" 3 "3 settings file: FAILED, {profile}\\$KELVANE_SETTINGS_FOLDER\\$KELVANE_SETTINGS_FILE, 41 bytes of at most 1022, UTF-8, CR LF line ends: the folder that the $KELVANE_SETTINGS_KEY value on line 2 names has characters that the system's code page (ANSI) cannot spell, and the system gives no short name for it (the folder does not exist, or its drive keeps no short names), so the plug-in cannot name it. Adobe Photoshop reports -30901."

new_row 27
write_settings "[$KELVANE_SETTINGS_SECTION]\r\n$KELVANE_SETTINGS_KEY=\"$(esc "$app_win")\r\n"
expect_row "one quotation mark" 4 "4 application: FAILED, ApplicationPath=\"{app} is used as the folder \"{app}\\, which holds a quotation mark, which makes it no full path. Adobe Photoshop reports -30901."

new_row 28
printf '[%s]\r\n%s=C:\\A\r\n' "$KELVANE_SETTINGS_SECTION" "$KELVANE_SETTINGS_KEY" | iconv -f UTF-8 -t UTF-16LE |
  { printf '\xFF\xFE'; cat; printf 'x'; } >"$settings"
expect_row "UTF-16 of an odd length" 3 "3 settings file: FAILED, {profile}\\$KELVANE_SETTINGS_FOLDER\\$KELVANE_SETTINGS_FILE, 69 bytes of at most 1022, UTF-16 little-endian (Unicode), CR LF line ends: it is not valid UTF-16 little-endian (Unicode), so the plug-in cannot read its text. Adobe Photoshop reports -30901."

# ---- What the check once took for a start of the companion -----------------------

new_row 31
: >"$app/$KELVANE_COMPANION_FILE"
expect_row "the companion is an empty file" 4 "4 application: FAILED, ApplicationPath={app} is used as the folder {app}\\, which holds $KELVANE_COMPANION_FILE, but that is an empty file. Adobe Photoshop reports -30901."

new_row 32
printf 'echo not a program\r\n' >"$app/$KELVANE_COMPANION_FILE"
expect_row "the companion is text" 4 "4 application: FAILED, ApplicationPath={app} is used as the folder {app}\\, which holds $KELVANE_COMPANION_FILE, but that is no program that Windows can start (20 bytes without the header of a 64-bit or 32-bit program). Adobe Photoshop reports -30901."

# The companion's path at 259 and 260 characters, and folders of 259 and 260.
for length in 259 260 273 274; do
  new_row "33-$length"
  app="$(long_folder "$row_dir/long" $((length - ${#KELVANE_COMPANION_FILE} - 1)))"
  companion_install "$standin_exe" "$app"
  app_win="$(wine_windows_path "$app")"
  write_settings "[$KELVANE_SETTINGS_SECTION]\r\n$KELVANE_SETTINGS_KEY=$(esc "$app_win")\r\n"
  if [ "$length" = 259 ]; then
    expect_row "the companion's path: $length" 0 "An export reaches the start of $KELVANE_COMPANION_FILE."
  else
    expect_row "the companion's path: $length" 4 "4 application: FAILED, ApplicationPath={app} is used as the folder {app}\\, where $KELVANE_COMPANION_FILE has a path of $length characters: Windows starts no program by a path of more than 259. Adobe Photoshop reports -30901."
  fi
done

# The previous export of the same name, held as a viewer or the companion holds it.
for mode in read-delete read map; do
  new_row "34-$mode"
  mkdir -p "$temp/$KELVANE_EXCHANGE_FOLDER"
  printf 'the previous export' >"$temp/$KELVANE_EXCHANGE_FOLDER/held.ppm"
  image=(--synthetic 64x8 --name held.tif)
  check_args=(--document held.tif)
  hold "$mode" "$temp/$KELVANE_EXCHANGE_FOLDER/held.ppm"
  expect_row "previous export held ($mode)" 1 "1 temporary folder: FAILED, {temp}\\ (from TMP); exchange folder {temp}\\$KELVANE_EXCHANGE_FOLDER exists and takes new files, 1 file in it; {temp}\\$KELVANE_EXCHANGE_FOLDER\\held.ppm, the file that exporting held.tif replaces, is held open by another program or read-only. Adobe Photoshop reports -23."
  release
done

new_row 35
mkdir -p "$temp/$KELVANE_EXCHANGE_FOLDER/held.ppm"
image=(--synthetic 64x8 --name held.tif)
check_args=(--document held.tif)
expect_row "a folder named like the export" 1 "1 temporary folder: FAILED, {temp}\\ (from TMP); exchange folder {temp}\\$KELVANE_EXCHANGE_FOLDER exists and takes new files, 0 files in it; {temp}\\$KELVANE_EXCHANGE_FOLDER\\held.ppm, the file that exporting held.tif makes, is a folder. Adobe Photoshop reports -23."

# Without --document the check cannot know the name: the note names the held file and
# the folder, and --quiet prints it too; the export of another document works.
new_row 36
mkdir -p "$temp/$KELVANE_EXCHANGE_FOLDER/other.ppm"
printf 'the previous export' >"$temp/$KELVANE_EXCHANGE_FOLDER/held.ppm"
hold read-delete "$temp/$KELVANE_EXCHANGE_FOLDER/held.ppm"
check_args=(--quiet)
expect_row "held and a folder, another name" 0 ""
grep -q "^1 temporary folder: ok, .*held open or read-only, so that the export cannot delete them: held.ppm .*; folders in it: other.ppm " "$row_dir/check.out" ||
  { echo "FAIL (held and a folder, another name): --quiet printed: $(cat "$row_dir/out")" >&2; failures=$((failures + 1)); }
release

# ---- The installed copies: the export works, the check names the problem -----------

source "$(dirname "$module")/../package/package-info.sh"
earlier_module="$(dirname "$module")/${KELVANE_PACKAGE_MODULES%% *}.8be"
new_row 28
mkdir -p "$shared"
cp "$module" "$shared/"
expect_row "one copy in the shared folder" 0 "An export reaches the start of $KELVANE_COMPANION_FILE."

new_row 29
host_plugins="$row_dir/host/Plug-ins"
mkdir -p "$host_plugins/Export"
cp "$earlier_module" "$host_plugins/Export/"
"$wine_run" reg add "$host_key" /v ApplicationPath /d "$(wine_windows_path "$row_dir/host")" /reg:64 /f >/dev/null </dev/null
expect_row "two copies for one host" 5 "5 plug-in copies: PROBLEM, Adobe Photoshop Kelvane check $$ loads 2 copies: $shared_win\\$(basename "$module") (v1.71, 64-bit (x64)), $(wine_windows_path "$host_plugins")\\Export\\$(basename "$earlier_module") (v1.61, 64-bit (x64))."
register_base_host

new_row 30
rm -rf "$shared"
mkdir -p "$row_dir/plugins"
# The same module with the machine of a 32-bit program in its file header.
copy="$row_dir/plugins/$(basename "$module")"
perl -e 'local $/; my $m = <STDIN>; my $pe = unpack("V", substr($m, 0x3C, 4)); substr($m, $pe + 4, 2) = pack("v", 0x14C); print $m' \
  <"$module" >"$copy"
"$wine_run" reg add "$host_key\\PluginPath" /ve /d "$(wine_windows_path "$row_dir/plugins")" /reg:64 /f >/dev/null </dev/null
expect_row "a 32-bit copy" 5 "5 plug-in copies: PROBLEM, $(wine_windows_path "$row_dir/plugins")\\$(basename "$module") is 32-bit (x86), which a 64-bit Adobe Photoshop does not load."
"$wine_run" reg delete "$host_key\\PluginPath" /reg:64 /f >/dev/null </dev/null

# No copy where the host looks: the export itself works, but the host shows no entry.
new_row 37
shared_root="$(wine_windows_path "$(dirname "$shared")")"
expect_row "no copy where a host looks" 5 "5 plug-in copies: PROBLEM, no installation of Adobe Photoshop registered here loads a working copy of the plug-in, so none shows it in its Export menu: there is no copy in $shared_root, $(wine_windows_path "$base_host")\\Plug-ins. Adobe Photoshop reads plug-ins from $shared_root, $(wine_windows_path "$base_host")\\Plug-ins."
mkdir -p "$shared"
cp "$module" "$shared/"

echo
printf '%-30s| %4s | %6s | %-5s| %s\n' "set-up" "exit" "module" "agree" "the check's first failing line (or its last)"
printf '%s\n' "${table[@]}"
[ "$failures" = 0 ] || { echo "FAIL (agreement): $failures rows" >&2; exit 1; }
