#!/usr/bin/env bash
# A silent install with the defaults, as the dry run said it would go: the later module
# in the shared folder (made by the setup), equal to the package's, the copies left by
# hand in the hosts' folders gone and the decoys where no host looks kept, the tools,
# the uninstall entry (written before the module), the first-logon step, the settings
# file through the check program (the earlier one kept as .bak); the host simulator
# exports through the installed module to the stand-in, and the check program then
# says all is well. A repair while a user holds the check program open keeps it (its
# bytes are the same) and ends with 0, every value as before.
source "$(dirname "$0")/../fixtures.sh" "$@"
setup_begin
# No shared plug-in folder yet, as on a machine whose host's installer made none.
rm -r "$program_files/Common Files/Adobe"
cp "$(setup_built_module "$KELVANE_EARLIER_MODULE.8be")" "$host_earlier_plugins/"
mkdir -p "$host_later_plugins/$KELVANE_PLUGIN_SUBFOLDER"
cp "$(setup_built_module "$KELVANE_LATER_MODULE.8be")" "$host_later_plugins/$KELVANE_PLUGIN_SUBFOLDER/"
mkdir -p "$(dirname "$settings")"
printf '[%s]\r\n%s=C:\\Old Kelvane\r\n' "$KELVANE_SETTINGS_SECTION" "$KELVANE_SETTINGS_KEY" >"$settings"
cp "$settings" "$work/settings.before"

setup_wine "$build/tools/$KELVANE_CHECK_FILE" --setup-plan /S >"$work/plan.out" 2>&1 || fail "the dry run ended with $?: $(cat "$work/plan.out")"
tr -d '\r' <"$work/plan.out" >"$work/plan.txt"
for line in "install $KELVANE_LATER_MODULE.8be (later generation) as $(wine_windows_path "$module_folder")\\$KELVANE_LATER_MODULE.8be" \
  "make the folder $(wine_windows_path "$program_files/Common Files/Adobe")" \
  "remove the earlier copy $(wine_windows_path "$host_earlier_plugins")\\$KELVANE_EARLIER_MODULE.8be" \
  "remove the earlier copy $(wine_windows_path "$host_later_plugins")\\$KELVANE_PLUGIN_SUBFOLDER\\$KELVANE_LATER_MODULE.8be" \
  "take the application's folder $app_windows (registered for this computer under App Paths)" \
  "and end with exit code 0."; do
  grep -qF -- "$line" "$work/plan.txt" || fail "the dry run does not say \"$line\": $(cat "$work/plan.txt")"
done
echo "setup: the dry run says what the install does"

expect_setup 0
[ "$(module_copies)" = "./${module_folder#"$drive_c/"}/$KELVANE_LATER_MODULE.8be" ] ||
  fail "the copies of the modules are: $(module_copies)"
cmp "$module_folder/$KELVANE_LATER_MODULE.8be" "$(setup_built_module "$KELVANE_LATER_MODULE.8be")"
[ ! -e "$host_later_plugins/$KELVANE_PLUGIN_SUBFOLDER" ] || fail "the emptied folder of the removed copy stayed"
[ "$(cd "$tools" && ls)" = "$(printf '%s\n' INSTALL.txt "$KELVANE_CHECK_FILE" Uninstall.exe)" ] ||
  fail "$tools holds: $(ls "$tools")"
cmp "$tools/$KELVANE_CHECK_FILE" "$build/tools/$KELVANE_CHECK_FILE"
cmp "$tools/INSTALL.txt" "$KELVANE_PACKAGE_DIR/setup/INSTALL.txt"
[ -z "$(find "$drive_c" -name "*.new" -print -quit)" ] || fail "files beside their names stayed: $(find "$drive_c" -name "*.new")"
echo "setup: one copy, $(wine_windows_path "$module_folder/$KELVANE_LATER_MODULE.8be"), the package's bytes"

uninstaller="$tools_windows\\Uninstall.exe"
size_kib=$(( ($(cat "$module_folder/$KELVANE_LATER_MODULE.8be" "$tools"/* | wc -c) + 1023) / 1024 ))
check_entry() {
  local name value got
  while IFS='|' read -r name value; do
    got="$(reg_value "$uninstall_key" "$name")"
    [ "$got" = "$value" ] || fail "$1: the uninstall entry's $name is \"$got\", not \"$value\""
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
PluginModule|$(wine_windows_path "$module_folder")\\$KELVANE_LATER_MODULE.8be
PluginFolder|$(wine_windows_path "$shared_plugins")
PluginFolderMade|$(wine_windows_path "$program_files/Common Files/Adobe")
EOT
}
check_entry "the install"
echo "setup: the uninstall entry holds its fields ($size_kib KiB)"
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

# The host simulator exports through the installed module to the stand-in. Its
# temporary folder is the user's own (Wine's TEMP stays the first user's).
exchange="$profile/Temp/$KELVANE_EXCHANGE_FOLDER"
mkdir -p "$profile/Temp"
status=0
setup_wine "$build/tools/kelvane4-host.exe" --synthetic 64x8 --temp "$(wine_windows_path "$profile/Temp")" \
  --summary "$(wine_windows_path "$work/host.json")" \
  "$(wine_windows_path "$module_folder/$KELVANE_LATER_MODULE.8be")" >"$work/host.out" 2>&1 || status=$?
result="$(python3 -c 'import json, sys; print(json.loads(open(sys.argv[1]).readline())["result"])' \
            "$work/host.json" 2>/dev/null || true)"
{ [ "$status" -eq 0 ] && [ "$result" = 0 ]; } || fail "the export through the installed module ended with $status: $(cat "$work/host.out")"
received="$(companion_received_ok "$app" "$exchange/TestChart.ppm" 30)" || fail "$received"
status=0
setup_wine "$tools/$KELVANE_CHECK_FILE" >"$work/check.out" 2>&1 || status=$?
[ "$status" = 0 ] || fail "the check program after the setup ended with $status: $(cat "$work/check.out")"
echo "setup: the installed module exported TestChart.ppm and started the stand-in; the check program then -> 0"

# A repair while a user's check program holds its file: the same bytes stay in place.
snapshot "$work/installed"
hold read "$tools/$KELVANE_CHECK_FILE"
expect_setup 0
release
check_entry "the repair"
snapshot "$work/repaired"
# The repair writes the uninstaller and the settings anew; nothing else may differ.
grep -v -e "/Uninstall.exe\$" -e "/$KELVANE_SETTINGS_FOLDER/" "$work/installed.sums" >"$work/a.sums"
grep -v -e "/Uninstall.exe\$" -e "/$KELVANE_SETTINGS_FOLDER/" "$work/repaired.sums" >"$work/b.sums"
diff "$work/a.sums" "$work/b.sums" >&2 || fail "the repair changed files above"
echo "setup: a repair with $KELVANE_CHECK_FILE held open -> 0, the entry and its size as before"
