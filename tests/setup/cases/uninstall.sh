#!/usr/bin/env bash
# The uninstaller, run as a deployment tool runs it (the uninstall entry's
# QuietUninstallString from a batch file; its exit code is the one it ends with):
# - a copy of it elsewhere (an administrator's backup of the tools' folder) is not the
#   registered one: 9, nothing removed;
# - while the host runs: 2, nothing removed;
# - another maker's file where the module was installed stays, and the rest goes: 0;
# - with INSTALL.txt held open by a viewer: 5, the module gone, the file, the
#   uninstaller and the entry kept; run again once released: 0, everything gone;
# - the copy of it in the temporary folder removes the uninstaller itself once it has
#   ended. The users' settings files and exchange folder stay; the registry is as
#   before the first setup.
source "$(dirname "$0")/../fixtures.sh" "$@"
setup_begin
setup_baseline
installed="$module_folder/$KELVANE_LATER_MODULE.8be"

expect_setup 0
quiet_uninstall="$(reg_value "$uninstall_key" QuietUninstallString)"
# Another maker's file of the module's name, put there after the install.
cp "$build/tests/setup/kelvane4_waiting_process.exe" "$installed"
status="$(run_registered "$quiet_uninstall")"
[ "$status" = 0 ] || fail "the uninstaller with another maker's file in the module's place ended with $status"
wait_until 20 test ! -e "$tools" || fail "the uninstaller's folder stayed: $(ls "$tools")"
cmp -s "$installed" "$build/tests/setup/kelvane4_waiting_process.exe" || fail "the uninstaller removed another maker's file $installed"
rm -r "$module_folder"
echo "setup: $quiet_uninstall left another maker's $(basename "$installed"): 0"

expect_setup 0
# The user's own files; their temporary folder is the system's to clear.
user_files() { (cd "$drive_c" && find "./users/$setup_user" -path "*/Temp" -prune -o -type f -print0 | sort -z | xargs -0 sha256sum); }
user_files >"$work/user.before"
cp "$tools/Uninstall.exe" "$work/uninstall.exe"

backup_tools="$profile/Documents/Tools backup/$KELVANE_TOOLS_FOLDER"
mkdir -p "$(dirname "$backup_tools")"
cp -r "$tools" "$backup_tools"
snapshot "$work/installed"
status="$(run_registered "\"$(wine_windows_path "$backup_tools")\\Uninstall.exe\" /S _?=$(wine_windows_path "$backup_tools")")"
[ "$status" = 9 ] || fail "the uninstaller in an administrator's backup ended with $status, not 9"
snapshot "$work/after"
same_snapshot "$work/installed" "$work/after" "the uninstaller in a backup of the tools' folder"
rm -r "$(dirname "$backup_tools")"
echo "setup: an uninstaller copied elsewhere -> 9, nothing removed"

setup_host_start
status="$(run_registered "$quiet_uninstall")"
setup_host_stop
[ "$status" = 2 ] || fail "the uninstaller ended with $status while the host ran, not 2"
{ [ -e "$installed" ] && [ -e "$tools/Uninstall.exe" ]; } || fail "the uninstaller stopped by the host removed files"
echo "setup: $quiet_uninstall while $KELVANE_HOST_PROCESS runs -> 2, nothing removed"

hold read "$tools/INSTALL.txt"
status="$(run_registered "$quiet_uninstall")"
release
[ "$status" = 5 ] || fail "the uninstaller with INSTALL.txt held open ended with $status, not 5"
[ ! -e "$installed" ] || fail "the module stayed"
{ [ -e "$tools/INSTALL.txt" ] && [ -e "$tools/Uninstall.exe" ] && [ -n "$(reg_value "$uninstall_key" UninstallString)" ]; } ||
  fail "the uninstaller that could not remove INSTALL.txt did not keep itself and its entry"
echo "setup: $quiet_uninstall with INSTALL.txt held open -> 5, the entry and the uninstaller kept"

status="$(run_registered "$quiet_uninstall")"
[ "$status" = 0 ] || fail "the uninstaller ended with $status: $(cat "$work/typed.out")"
[ -z "$(module_copies)" ] || fail "the uninstaller returned before removing the module: $(module_copies)"
wait_until 20 test ! -e "$tools" || fail "the uninstaller's folder stayed: $(ls "$tools")"
echo "setup: $quiet_uninstall again -> 0 after its work; its folder gone after it ended"

user_files >"$work/user.after"
diff "$work/user.before" "$work/user.after" >&2 || fail "the uninstaller changed the user's files above"
snapshot "$work/uninstalled"
diff "$work/before.reg" "$work/uninstalled.reg" >&2 || fail "the uninstaller left the registry different, above"
# The copies that removed the uninstaller stay in a temporary folder until the
# system's next start, as NSIS leaves its own: each is the uninstaller's bytes.
added="$(comm -13 "$work/before.paths" "$work/uninstalled.paths")"
while read -r leftover; do
  cmp -s "$drive_c/${leftover#./}" "$work/uninstall.exe" || fail "$leftover is not a copy of the uninstaller"
done < <(grep '/Temp/ns[^/]*\.tmp$' <<<"$added" || true)
outside_user() { grep -v -e "^\./users/$setup_user\(/\|\$\)" -e "^\./${app#"$drive_c/"}/" -e '/Temp/ns[^/]*\.tmp$' "$1"; }
added="$(comm -13 <(outside_user "$work/before.paths") <(outside_user "$work/uninstalled.paths"))"
removed="$(comm -23 <(outside_user "$work/before.paths") <(outside_user "$work/uninstalled.paths"))"
[ -z "$added" ] || fail "the uninstall left: $added"
[ -z "$removed" ] || fail "gone since before the setup: $removed"
echo "setup: uninstalled: every file and key gone; the settings files and the exchange folder untouched"
