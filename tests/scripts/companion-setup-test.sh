#!/usr/bin/env bash
# The sourced companion helper of the scripts, against known answers: Windows paths
# for Linux paths in and outside a Wine prefix, the settings file's exact bytes,
# the installed stand-in and the reading of its record.
#
#   companion-setup-test.sh SHARED_NAMES
set -uo pipefail
source "$1"
source "$(dirname "$0")/../../scripts/lib/companion-setup.sh"
source "$(dirname "$0")/expect.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvane4-companion-setup.XXXXXX")
trap 'rm -rf "$work"' EXIT
WINEPREFIX="$work/prefix"

# Linux path, then the path as a program under Wine sees it.
while IFS='|' read -r linux windows; do
  expect "wine_windows_path $linux" "$windows" "$(wine_windows_path "$linux")"
done <<CASES
$work/prefix/drive_c/Program Files/Kelvane 4 stand-in|C:\\Program Files\\Kelvane 4 stand-in
$work/prefix/drive_c|C:\\
$work/prefix/drive_c/|C:\\
$work/prefix/drive_c/users/../Windows/x.exe|C:\\Windows\\x.exe
$work/prefix/drive_cx/a|Z:${work//\//\\}\\prefix\\drive_cx\\a
$work/prefix|Z:${work//\//\\}\\prefix
/tmp/a b/c.png|Z:\\tmp\\a b\\c.png
/|Z:\\
CASES
expect "a relative path" "Z:${work//\//\\}\\rel\\x" "$(cd "$work" && wine_windows_path rel/x)"
expect "no prefix" "Z:${work//\//\\}\\prefix\\drive_c\\a" "$(WINEPREFIX='' wine_windows_path "$work/prefix/drive_c/a")"

# Settings of the Wine user "test user" that name a folder inside the prefix.
companion_write_settings "test user" "$work/prefix/drive_c/Program Files/App"
settings="$work/prefix/drive_c/users/test user/$KELVANE_SETTINGS_FOLDER/$KELVANE_SETTINGS_FILE"
expect "companion_settings_file" "$settings" "$(companion_settings_file "test user")"
expect "settings bytes" "$(printf '[General]\r\nApplicationPath=C:\\Program Files\\App\r\n' | od -c)" \
  "$(od -c <"$settings" 2>/dev/null)"

# The stand-in under the companion's name, an old record removed.
app="$work/app folder"
mkdir -p "$app"
printf 'run\nend\n' >"$app/received.log"
printf 'program' >"$work/standin.exe"
companion_install "$work/standin.exe" "$app"
expect "installed stand-in" program "$(cat "$app/$KELVANE_COMPANION_FILE" 2>/dev/null)"
expect "old record removed" absent "$([ -e "$app/received.log" ] && echo present || echo absent)"

# A record being written does not count (even with "end" inside a line); a complete one does, and its first values are read.
companion_wait_for_record "$app" 0 && status=0 || status=1
expect "no record" 1 "$status"
printf 'run\nverdict ok\nfile C:\\a legend.ppm\n' >"$app/received.log"
companion_wait_for_record "$app" 0 && status=0 || status=1
expect "unfinished record" 1 "$status"
printf 'end\nrun\nverdict bad: second\nend\n' >>"$app/received.log"
companion_wait_for_record "$app" 1 && status=0 || status=1
expect "complete record" 0 "$status"
expect "first verdict" ok "$(companion_record_field "$app" verdict)"
expect "a value with blanks" 'C:\a legend.ppm' "$(companion_record_field "$app" file)"
expect "a missing key" "" "$(companion_record_field "$app" preview)"

# The record of a start on a file, as a test expects it: the right file and "ok", or
# what was seen instead.
received() {
  printf 'run\nfile Z:\\tmp\\%s\n%s' "$1" "$2" >"$app/received.log"
  said="$(companion_received_ok "$app" "/tmp/a b.ppm" 0)" && echo "0 $said" || echo "1 $said"
}
expect "received: the file, ok" "0 " "$(received 'a b.ppm' $'verdict ok\nend\n')"
expect "received: another file" '1 the stand-in got Z:\tmp\other.ppm' "$(received other.ppm $'verdict ok\nend\n')"
expect "received: not ok" $'1 the stand-in\'s verdict: run\nfile Z:\\tmp\\a b.ppm\nverdict bad: short\nend' \
  "$(received 'a b.ppm' $'verdict bad: short\nend\n')"
expect "received: no complete record" "1 the stand-in left no complete record" "$(received 'a b.ppm' '')"

expect_done "companion helper"
