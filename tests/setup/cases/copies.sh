#!/usr/bin/env bash
# What the setup removes and what it never touches: a copy renamed by hand in the
# shared folder goes (the host loads it), another maker's plug-in there stays; a file
# of the module's own name that is not the plug-in stops the setup with 7 and stays,
# byte for byte; and into a broad folder only its own subfolder is touched.
source "$(dirname "$0")/../fixtures.sh" "$@"
setup_begin
renamed="$shared_plugins/$KELVANE_LATER_MODULE - Copy.8be"
foreign="$shared_plugins/Other maker.8be"
cp "$(setup_built_module "$KELVANE_LATER_MODULE.8be")" "$renamed"
cp "$build/tests/setup/kelvane4_waiting_process.exe" "$foreign"
expect_setup 0
[ ! -e "$renamed" ] || fail "the renamed copy $renamed stayed"
cmp -s "$foreign" "$build/tests/setup/kelvane4_waiting_process.exe" || fail "the setup changed another maker's plug-in $foreign"
echo "setup: a renamed copy removed, another maker's plug-in kept"

# Another maker's module of our module's name, where ours would go (here: in a folder
# of a host's, with no install recorded): nothing is overwritten or removed.
other="$host_earlier_plugins/$KELVANE_PLUGIN_SUBFOLDER/$KELVANE_LATER_MODULE.8be"
mkdir -p "$(dirname "$other")"
cp "$build/tests/setup/kelvane4_waiting_process.exe" "$other"
snapshot "$work/other"
expect_setup 7 "/D=$(wine_windows_path "$host_earlier_plugins")"
snapshot "$work/after"
same_snapshot "$work/other" "$work/after" "the setup that met another maker's $KELVANE_LATER_MODULE.8be"
# The dry run, typed as an administrator types it.
run_batch "$(wine_windows_path "$build/tools/$KELVANE_CHECK_FILE") --setup-plan /S /D=$(wine_windows_path "$host_earlier_plugins")" \
  plan >/dev/null
tr -d '\r' <"$work/plan.out" | grep -qF "is a file of the module's name that is not this plug-in" ||
  fail "the dry run says: $(cat "$work/plan.out")"
rm -r "$(dirname "$other")"
echo "setup: another maker's $KELVANE_LATER_MODULE.8be where the module goes -> 7, untouched"

# Into a broad folder: only its own subfolder is touched, and nothing outside the
# documented places changes (the decoys in Downloads and Documents among them).
snapshot "$work/broad"
expect_setup 0 '/D=C:\users'
[ "$(module_copies)" = "./users/$KELVANE_PLUGIN_SUBFOLDER/$KELVANE_LATER_MODULE.8be" ] ||
  fail "the copies of the modules are: $(module_copies)"
snapshot "$work/after-broad"
outside_documented() {
  local part start
  for part in paths sums; do
    start='^'
    [ "$part" = paths ] || start='^[0-9a-f]\{64\}  '
    grep -v -e "$start\./Program Files/Common Files/Adobe\(/\|\$\)" -e "$start\./${tools#"$drive_c/"}\(/\|\$\)" \
      -e "$start\./users/$KELVANE_PLUGIN_SUBFOLDER\(/\|\$\)" \
      -e "$start\./users/$setup_user/$KELVANE_SETTINGS_FOLDER\(/\|\$\)" "$1.$part" >"$2.$part" || true
  done
  awk -v uninstall="${uninstall_key#HKLM\\}" -v active="$active_setup_key" '
    /^\[/ { skip = index($0, uninstall) || index($0, active) || /\\Active Setup\]$/ || /\\Active Setup\\Installed Components\]$/ }
    !skip' "$1.reg" >"$2.reg"
}
outside_documented "$work/broad" "$work/outside.before"
outside_documented "$work/after-broad" "$work/outside.after"
same_snapshot "$work/outside.before" "$work/outside.after" "the setup into C:\\users changed"
echo "setup: /D=C:\\users: the module in C:\\users\\$KELVANE_PLUGIN_SUBFOLDER, nothing else changed"
