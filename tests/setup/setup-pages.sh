#!/usr/bin/env bash
# The setup's and the uninstaller's pages as real windows, driven with the keyboard as
# a user would, each one photographed into build/screenshots/ (setup-*.png,
# uninstall-*.png): the message for a misspelt option; the welcome, the plug-in folder
# with seven registered installations (and a key without paths, left out), the
# application folder, the warning for a folder without the companion (answered Yes),
# the question while the host runs, the details, the end; a second run, now that App
# Paths registers an ARM64 host program, whose page offers the ARM64 module and whose
# settings file cannot be written, with its details and warning page (exit 6); the
# message for another maker's file where the module goes; the question over a newer
# version (answered No: exit 1); the message while another setup runs (1618); then the
# uninstaller's confirmation, its details when a file is held open (exit 5), and when
# it removes everything. Runs on a display (scripts/test.sh: under Xvfb).
#
#   tests/setup/setup-pages.sh BUILD_DIR pages
source "$(dirname "$0")/fixtures.sh" "$@"
: "${DISPLAY:?the pages need a display}"
shots="$build/screenshots"
mkdir -p "$shots"
setup_begin
# With no window manager on the display Wine draws the frames itself.
setup_reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /t REG_SZ /d N /f
cp "$(setup_built_module "$KELVANE_EARLIER_MODULE.8be")" "$host_earlier_plugins/"
# Five more installations, as their installers register them, and a key that names
# no folder.
for installation in "70.0|Adobe Photoshop CS6" "110.0|Adobe Photoshop CC 2017" "140.0|Adobe Photoshop 2023" \
  "150.0|Adobe Photoshop 2024" "160.0|Adobe Photoshop 2025"; do
  mkdir -p "$program_files/Adobe/${installation#*|}/$KELVANE_HOST_PLUGINS_FOLDER"
  setup_reg add "$host_key\\${installation%%|*}" /v ApplicationPath \
    /d "$(wine_windows_path "$program_files/Adobe/${installation#*|}")" /f
done
setup_reg add "$host_key\\100.0" /v Language /d en_US /f

# The screen as it holds still and shows something new, not the empty screen between
# two programs, kept as NAME.
import -window root "png:$work/screen.png"
empty="$(identify -format '%#' "$work/screen.png")"
last=""
screen_settled() {
  local now
  import -window root "png:$work/screen.png"
  now="$(identify -format '%#' "$work/screen.png")"
  if [ "$now" != "$last" ] && [ "$now" != "$empty" ] && [ "$now" = "${previous:-}" ]; then
    last="$now"
    return 0
  fi
  previous="$now"
  sleep 0.2
  return 1
}
shot() {
  previous=""
  wait_until 20 screen_settled || fail "$1: the screen showed nothing new"
  mv "$work/screen.png" "$shots/$1.png"
  echo "setup pages: $shots/$1.png"
}
key() {
  xdotool key --delay 100 "$@"
}
# Starts a program with its options from a batch file, which keeps its exit code whole.
start() {
  local program="$1"
  shift
  run_batch "\"$(wine_windows_path "$program")\" $*" page >"$work/page.code" &
  setup_pid=$!
  at_exit kill "$setup_pid"
}
ended() { ! kill -0 "$setup_pid" 2>/dev/null; }
# Waits for the program to end, setting status to its exit code.
wait_for_end() {
  wait_until 60 ended || fail "the program did not end after its last page: $(cat "$work/page.out")"
  wait "$setup_pid" || true
  status="$(cat "$work/page.code")"
}
# Presses Return on a program's last window and waits for it to end.
finish() {
  key Return
  wait_for_end
}

# A misspelt option: a message that names it, then exit 4.
start "$setup" /MODUL=PH6
shot setup-0-unknown-option
finish
[ "$status" = 4 ] || fail "the setup with /MODUL=PH6 ended with $status, not 4"

start "$setup"
shot setup-1-welcome
key Return
shot setup-2-plugin-folder
key Return
shot setup-3-application-folder
# A folder that does not hold the companion (yet): a warning, and the user goes on.
xdotool type --delay 30 'C:\Kelvane 4 later'
key Return
shot setup-4-no-companion-warning
setup_host_start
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
[ -f "$module_folder/$KELVANE_LATER_MODULE.8be" ] || fail "no module after the setup"
[ ! -e "$host_earlier_plugins/$KELVANE_EARLIER_MODULE.8be" ] || fail "the copy by hand stayed"

# Again, on a computer whose registered host is an ARM64 program, with a file where
# the settings folder should be: the ARM64 module replaces the x64 one, but the
# settings file is not written, and the last pages say so.
setup_host_program AA64
rm -rf "$(dirname "$settings")"
touch "$(dirname "$settings")"
start "$setup"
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
{ [ -f "$module_folder/$KELVANE_LATER_ARM64_MODULE.8be" ] && [ ! -e "$module_folder/$KELVANE_LATER_MODULE.8be" ]; } ||
  fail "for an ARM64 host the folder holds: $(ls "$module_folder")"
rm "$(dirname "$settings")"

# Another maker's file in place of the installed module: the plug-in folder page says so
# and stays; the user cancels.
installed="$module_folder/$KELVANE_LATER_ARM64_MODULE.8be"
cp "$build/tests/setup/kelvane4_waiting_process.exe" "$installed"
start "$setup"
shot setup-13-welcome
key Return
shot setup-14-plugin-folder
key Return
shot setup-15-another-makers-file
key Return
shot setup-16-plugin-folder-again
key Escape
shot setup-17-cancel
key y
wait_for_end
[ "$status" = 1 ] || fail "the cancelled setup ended with $status, not 1"
cmp -s "$installed" "$build/tests/setup/kelvane4_waiting_process.exe" || fail "another maker's file changed"
cp "$(setup_built_module "$KELVANE_LATER_ARM64_MODULE.8be")" "$installed"

# Over a newer version: the question, answered No (the default).
version="$(reg_value "$uninstall_key" DisplayVersion)"
setup_reg add "$uninstall_key" /v DisplayVersion /d 9.1.0 /f
start "$setup"
shot setup-18-newer-installed
finish
[ "$status" = 1 ] || fail "the setup declined over a newer version ended with $status, not 1"
setup_reg add "$uninstall_key" /v DisplayVersion /d "$version" /f

# While another setup runs.
setup_lock_hold
start "$setup"
shot setup-19-another-setup-runs
key Escape
wait_for_end
[ "$status" = 1618 ] || fail "the setup that met another ended with $status, not 1618"
setup_lock_release

# The uninstaller starts a copy of itself and ends; its pages are that copy's. First
# with INSTALL.txt held open, then again.
hold read "$tools/INSTALL.txt"
setup_wine "$tools/Uninstall.exe" >"$work/uninstall.out" 2>&1 || fail "the uninstaller did not start its copy"
shot uninstall-1-confirm
key Return
shot uninstall-2-not-everything-removed
key Return
release
wait_until 30 none_running Un_A.exe || fail "the uninstaller's copy did not end"
{ [ -e "$tools/INSTALL.txt" ] && [ -e "$tools/Uninstall.exe" ]; } || fail "the uninstaller that could not remove INSTALL.txt removed itself"
setup_wine "$tools/Uninstall.exe" >"$work/uninstall.out" 2>&1 || fail "the uninstaller did not start its copy"
shot uninstall-3-confirm-again
key Return
shot uninstall-4-removed
key Return
wait_until 30 test ! -e "$tools" || fail "the uninstaller left $tools"
[ ! -e "$module_folder" ] || fail "the uninstaller left the module"
