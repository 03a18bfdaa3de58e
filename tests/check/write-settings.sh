#!/usr/bin/env bash
# Kelvane4-Check.exe --write-settings as the setup program calls it, in a Wine user
# of this test's own (Wine takes the user name from USER): a folder with spaces
# arrives whole, the exit codes are the documented ones, and the file holds exactly
# the section and the key with CR LF line ends.
#
#   write-settings.sh WINE_RUN CHECK_EXE SHARED_NAMES
set -euo pipefail
wine_run="$1"
check_exe="$2"
source "$3"
source "$(dirname "$0")/../../scripts/lib/companion-setup.sh"
WINEPREFIX="$(dirname "$wine_run")/wineprefix"
export WINEPREFIX

fail() {
  echo "FAIL (write-settings): $*" >&2
  exit 1
}
user="kelvane write $$"
work="$(mktemp -d "${TMPDIR:-/tmp}/kelvane4-write.XXXXXX")"
settings="$(companion_settings_file "$user")"
trap 'rm -rf "$work" "$WINEPREFIX/drive_c/users/$user"' EXIT
# Windows makes a user's profile folder at the first logon; the settings folder in
# it is the program's to make.
mkdir -p "$WINEPREFIX/drive_c/users/$user"
app="$work/Kelvane 4 app"
mkdir -p "$app"
folder="$(wine_windows_path "$app")"

run() {
  local status=0
  USER="$user" "$wine_run" "$check_exe" "$@" >"$work/out" 2>&1 </dev/null || status=$?
  echo "$status"
}
expect() {
  local want="$1" got
  shift
  got="$(run "$@")"
  [ "$got" = "$want" ] || fail "$* gave $got, not $want: $(cat "$work/out")"
  echo "write-settings: $* -> $got: $(tr -d '\r' <"$work/out" | head -n 1)"
}

expect 10 --write-settings "$folder"
[ ! -e "$settings" ] || fail "a refused folder left $settings"
expect 12 --write-settings 'Kelvane 4 app' --force
expect 9 --write-settings
expect 0 --write-settings "$folder" --force
[ "$(od -An -c "$settings")" = "$(printf '[%s]\r\n%s=%s\r\n' "$KELVANE_SETTINGS_SECTION" "$KELVANE_SETTINGS_KEY" "$folder" | od -An -c)" ] ||
  fail "the settings file holds: $(od -c "$settings")"
companion_install /bin/true "$app"
expect 0 --write-settings "$folder"
grep -q 'already names' "$work/out" || fail "a second run wrote again: $(cat "$work/out")"
