#!/usr/bin/env bash
# A working install is never lost: a copy that cannot be removed (an immutable file in
# a host's own Plug-ins folder), or a module that cannot be written (an immutable
# module folder), stops the setup with 5, and every earlier file and key is as it was,
# on a machine with no install and over a working one.
source "$(dirname "$0")/../fixtures.sh" "$@"
setup_begin
stuck="$host_later/$KELVANE_HOST_PLUGINS_FOLDER/$KELVANE_LATER_MODULE.8be"
cp "$(setup_built_module "$KELVANE_LATER_MODULE.8be")" "$stuck"
chattr +i "$stuck" 2>/dev/null || { echo "setup: not checked here: this file system has no immutable files"; exit 0; }
at_exit chattr -i "$stuck"
snapshot "$work/stuck"
expect_setup 5
snapshot "$work/after"
same_snapshot "$work/stuck" "$work/after" "the setup that could not remove $stuck"
chattr -i "$stuck"
rm "$stuck"
echo "setup: a copy that cannot be removed -> 5, nothing installed and every file and key as before"

expect_setup 0
installed="$module_folder/$KELVANE_LATER_MODULE.8be"
cp "$(setup_built_module "$KELVANE_LATER_MODULE.8be")" "$stuck"
chattr +i "$stuck"
snapshot "$work/stuck"
expect_setup 5
snapshot "$work/after"
same_snapshot "$work/stuck" "$work/after" "the setup over a working install that could not remove $stuck"
chattr -i "$stuck"
rm "$stuck"
echo "setup: the same over a working install -> 5, the working module, the entry and the settings as they were"

# Another folder whose module folder cannot take files: the module is the step that fails.
blocked="$drive_c/Blocked"
mkdir -p "$blocked/$KELVANE_PLUGIN_SUBFOLDER"
chattr +i "$blocked/$KELVANE_PLUGIN_SUBFOLDER"
at_exit chattr -i "$blocked/$KELVANE_PLUGIN_SUBFOLDER"
snapshot "$work/blocked"
expect_setup 5 "/D=$(wine_windows_path "$blocked")"
snapshot "$work/after"
same_snapshot "$work/blocked" "$work/after" "the setup that could not write its module"
cmp "$installed" "$(setup_built_module "$KELVANE_LATER_MODULE.8be")" || fail "the working module changed"
echo "setup: a module that cannot be written -> 5, every earlier file and key put back"
