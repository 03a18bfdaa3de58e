#!/usr/bin/env bash
# The setup's and the uninstaller's pages as real windows, driven with the keyboard
# as a user would, each one photographed into build/screenshots/ (setup-*.png): the
# message for a misspelt option; the welcome, the plug-in folder with seven registered
# installations (and a key without paths, left out), the application folder, the
# warning for a folder without the companion (answered Yes), the question while the
# host runs, the details that list the copy removed, the end; a second run, now that
# App Paths registers an ARM64 host program, whose page offers the ARM64 module for the
# later generation and whose settings file cannot be written, with its details (the
# x64 copy removed, the ARM64 module installed) and warning page (exit 6); then the
# uninstaller's confirmation and details. Runs on a display (scripts/test.sh:
# under Xvfb) in the setup's own prefix.
#
#   tests/setup/setup-pages.sh
set -euo pipefail
export LC_ALL=C
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${KELVANE_BUILD_DIR:-$root/build}"
: "${DISPLAY:?the pages need a display}"

fail() {
  echo "FAIL (setup pages): $*" >&2
  exit 1
}
work="$(mktemp -d "${TMPDIR:-/tmp}/kelvane4-pages.XXXXXX")"
trap 'rm -rf "$work"' EXIT
source "$root/tests/setup/fixtures.sh"
setup_prepare "$work"
shots="$build/screenshots"
mkdir -p "$shots"

wine_session_start "$WINEPREFIX"
# The programs started in the background, ended if the pages stop early.
setup_pid=""
host_pid=""
trap 'kill $setup_pid $host_pid 2>/dev/null || true; wine_session_stop; rm -rf "$work"' EXIT
# With no window manager on the display Wine draws the frames itself.
setup_reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /t REG_SZ /d N /f
setup_paths
setup_clean
setup_hosts
setup_companion
cp "$build/modules/$KELVANE_EARLIER_MODULE.8be" "$host_earlier_plugins/"
# Five more installations, as their installers register them, and a key that names
# no folder.
for installation in "70.0|Adobe Photoshop CS6" "110.0|Adobe Photoshop CC 2017" "140.0|Adobe Photoshop 2023" \
  "150.0|Adobe Photoshop 2024" "160.0|Adobe Photoshop 2025"; do
  mkdir -p "$program_files/Adobe/${installation#*|}/$KELVANE_HOST_PLUGINS_FOLDER"
  setup_reg add "$host_key\\${installation%%|*}" /v ApplicationPath \
    /d "$(wine_windows_path "$program_files/Adobe/${installation#*|}")" /f
done
setup_reg add "$host_key\\100.0" /v Language /d en_US /f

# Waits until the screen shows something new, not the empty screen between two
# programs, and holds still, then keeps it as NAME.
import -window root "png:$work/screen.png"
empty="$(identify -format '%#' "$work/screen.png")"
last=""
shot() {
  local picture="$shots/$1.png" previous="" now tenths
  rm -f "$picture"
  for ((tenths = 0; tenths < 200; tenths += 3)); do
    import -window root "png:$work/screen.png"
    now="$(identify -format '%#' "$work/screen.png")"
    if [ "$now" != "$last" ] && [ "$now" != "$empty" ] && [ "$now" = "$previous" ]; then
      break
    fi
    previous="$now"
    sleep 0.3
  done
  [ "$now" != "$last" ] && [ "$now" != "$empty" ] || fail "$1: the screen showed nothing new"
  last="$now"
  mv "$work/screen.png" "$picture"
  echo "setup pages: $picture"
}
key() {
  xdotool key --delay 100 "$@"
}
# Presses Return on a setup's last page and waits for the setup to end, setting status
# to its exit code. Now and then the window does not take the key (it came before the
# page had the keyboard): after 10 s it is pressed once more, as a user would; a setup
# still running a minute later is ended and the run fails.
finish() {
  local tenths
  key Return
  for ((tenths = 0; tenths < 700; tenths++)); do
    kill -0 "$setup_pid" 2>/dev/null || break
    if ((tenths == 100)); then
      echo "setup pages: the last page did not take Return; pressing it again"
      key Return
    fi
    sleep 0.1
  done
  if kill -0 "$setup_pid" 2>/dev/null; then
    kill "$setup_pid" 2>/dev/null || true
    fail "the setup did not end after its last page: $(cat "$work/setup.out")"
  fi
  status=0
  wait "$setup_pid" || status=$?
  setup_pid=""
}
wait_for() {
  local tenths
  for ((tenths = 0; tenths < 300; tenths++)); do
    eval "$1" && return 0
    sleep 0.1
  done
  return 1
}

# A misspelt option: a message that names it, then exit 4.
setup_wine "$setup" /MODUL=PH6 >"$work/setup.out" 2>&1 &
setup_pid=$!
shot setup-0-unknown-option
finish
[ "$status" = 4 ] || fail "the setup with /MODUL=PH6 ended with $status, not 4"

setup_wine "$setup" >"$work/setup.out" 2>&1 &
setup_pid=$!
shot setup-1-welcome
key Return
shot setup-2-plugin-folder
key Return
shot setup-3-application-folder
# A folder that does not hold the companion (yet): a warning, and the user goes on.
xdotool type --delay 30 'C:\Kelvane 4 later'
key Return
shot setup-4-no-companion-warning
setup_host_start "$work"
# The warning's default is No; the user answers Yes.
key y
shot setup-5-host-running
setup_host_stop
# Retry: the host is gone, the files are copied.
key Return
shot setup-6-installed
key Return
shot setup-7-finish
finish
[ "$status" = 0 ] || fail "the setup ended with $status: $(cat "$work/setup.out")"
[ -f "$shared_plugins/$KELVANE_PLUGIN_SUBFOLDER/$KELVANE_LATER_MODULE.8be" ] || fail "no module after the setup"
[ ! -e "$host_earlier_plugins/$KELVANE_EARLIER_MODULE.8be" ] || fail "the copy by hand stayed"

# Again, on a computer whose registered host is an ARM64 program, with a file where
# the settings folder should be: the ARM64 module replaces the x64 one, but the
# settings file is not written, and the last pages say so.
setup_host_program AA64
rm -rf "$(dirname "$settings")"
touch "$(dirname "$settings")"
setup_wine "$setup" >"$work/setup.out" 2>&1 &
setup_pid=$!
shot setup-8-again-welcome
key Return
shot setup-9-again-plugin-folder
key Return
shot setup-10-again-application-folder
key Return
shot setup-11-settings-not-written-details
key Return
shot setup-12-settings-not-written
finish
[ "$status" = 6 ] || fail "the setup whose settings file could not be written ended with $status, not 6"
[ -f "$shared_plugins/$KELVANE_PLUGIN_SUBFOLDER/$KELVANE_LATER_ARM64_MODULE.8be" ] &&
  [ ! -e "$shared_plugins/$KELVANE_PLUGIN_SUBFOLDER/$KELVANE_LATER_MODULE.8be" ] ||
  fail "for an ARM64 host the folder holds: $(ls "$shared_plugins/$KELVANE_PLUGIN_SUBFOLDER")"
rm "$(dirname "$settings")"

# The uninstaller starts a copy of itself and ends; its pages are that copy's.
setup_wine "$tools/Uninstall.exe" >"$work/uninstall.out" 2>&1
shot uninstall-1-confirm
key Return
shot uninstall-2-removed
key Return
wait_for '[ ! -e "$tools" ]' || fail "the uninstaller left $tools"
[ ! -e "$shared_plugins/$KELVANE_PLUGIN_SUBFOLDER" ] || fail "the uninstaller left the module"
setup_clean
