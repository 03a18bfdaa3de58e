#!/usr/bin/env bash
# The check program after the setup, on what users meet when "it does not show up":
# its step 5 fails (exit 5) with the module deleted, empty, replaced by another
# maker's file, installed only where no host reads plug-ins, and after an uninstall;
# and passes (exit 0) with the module where the setup put it.
source "$(dirname "$0")/../fixtures.sh" "$@"
setup_begin
expect_setup 0
installed="$module_folder/$KELVANE_LATER_MODULE.8be"
check() {
  local status=0
  setup_wine "$build/tools/$KELVANE_CHECK_FILE" >"$work/check.out" 2>&1 || status=$?
  tr -d '\r' <"$work/check.out" | grep '^5 plug-in copies' >"$work/step5" || true
  [ "$status" = "$1" ] || fail "$2: the check ended with $status, not $1: $(cat "$work/check.out")"
  grep -qF -- "$3" "$work/step5" || fail "$2: step 5 says: $(cat "$work/step5")"
  echo "setup: check, $2 -> $status: $(cut -c1-150 "$work/step5")..."
}
check 0 "installed" "5 plug-in copies: ok, $(wine_windows_path "$installed") (v1.71"
cp "$installed" "$work/module"
rm "$installed"
check 5 "the module deleted" "the module that the setup installed, $(wine_windows_path "$installed"), is gone"
: >"$installed"
check 5 "the module empty" "$(wine_windows_path "$installed") is an empty file"
cp "$build/tests/setup/kelvane4_waiting_process.exe" "$installed"
check 5 "another maker's file in its place" "$(wine_windows_path "$installed") is no copy of the plug-in"
cp "$work/module" "$installed"
expect_setup 0 '/D=C:\users'
check 5 "installed where no host reads plug-ins" \
  "C:\\users\\$KELVANE_PLUGIN_SUBFOLDER\\$KELVANE_LATER_MODULE.8be, which the setup installed, lies in no folder that Adobe Photoshop reads"
status="$(run_registered "$(reg_value "$uninstall_key" QuietUninstallString)")"
[ "$status" = 0 ] || fail "the uninstall ended with $status"
check 5 "after the uninstall" "no installation of Adobe Photoshop registered here loads a working copy of the plug-in"
