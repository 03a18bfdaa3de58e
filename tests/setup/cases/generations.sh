#!/usr/bin/env bash
# Into the later host's own folder, the earlier generation's module; then an upgrade
# with no folder and no module given, which keeps both; then the later module asked
# for. Then the later generation's module follows the machine of the host program
# that App Paths registers (by its path, or by its folder); the earlier generation has
# no ARM64 build, so it stays x64 there. Each time a renamed ARM64 copy in an
# installation's folder goes as one of ours. One copy each time, the package's bytes,
# and the uninstall entry names it.
source "$(dirname "$0")/../fixtures.sh" "$@"
setup_begin
host_folder="$(wine_windows_path "$host_later_plugins")"
installed_in_host() { echo "./${host_later_plugins#"$drive_c/"}/$KELVANE_PLUGIN_SUBFOLDER/$1.8be"; }
expect_setup 0 "/MODULE=$KELVANE_EARLIER_GENERATION" "/APPDIR=\"$app_windows\"" "/D=$host_folder"
[ "$(module_copies)" = "$(installed_in_host "$KELVANE_EARLIER_MODULE")" ] || fail "the copies of the modules are: $(module_copies)"
expect_setup 0
[ "$(module_copies)" = "$(installed_in_host "$KELVANE_EARLIER_MODULE")" ] || fail "the upgrade changed the module: $(module_copies)"
expect_setup 0 "/MODULE=$KELVANE_LATER_GENERATION"
[ "$(module_copies)" = "$(installed_in_host "$KELVANE_LATER_MODULE")" ] || fail "the copies of the modules are: $(module_copies)"
[ "$(reg_value "$uninstall_key" InstallLocation)" = "$host_folder\\$KELVANE_PLUGIN_SUBFOLDER" ] ||
  fail "the uninstall entry's InstallLocation: $(reg_value "$uninstall_key" InstallLocation)"
echo "setup: moved, upgraded keeping the module, then the later one: $(module_copies)"

stray_arm64="$host_earlier_plugins/$KELVANE_LATER_ARM64_MODULE - Copy.8be"
while IFS='|' read -r machine registered options module; do
  setup_host_program "$machine" "$registered"
  cp "$(setup_built_module "$KELVANE_LATER_ARM64_MODULE.8be")" "$stray_arm64"
  expect_setup 0 ${options:+"$options"}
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
