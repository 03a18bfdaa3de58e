#!/usr/bin/env bash
# Setups ended midway, as a power cut or a killed deployment ends them: killed when one
# of their files appears, or after a while. Whenever it ended, nothing is half-written
# (no empty module, no part of one under its name), no module is left that nothing can
# remove (a module of ours means an entry that names it, with its uninstaller there),
# a repair that ends leaves the working module in place, and the next setup and its
# uninstall leave the machine as it was.
source "$(dirname "$0")/../fixtures.sh" "$@"
setup_begin
installed="$module_folder/$KELVANE_LATER_MODULE.8be"
package_module="$(setup_built_module "$KELVANE_LATER_MODULE.8be")"

# Starts a silent setup and kills it once the file named appears, or after the time
# given ("after:SECONDS"); sets ended to how it ended. A file being written beside its
# name lives for milliseconds: it is looked for without a pause.
run_and_kill() {
  local when="$1" pid setup_pids="" deadline
  run_batch "$(wine_windows_path "$setup") /S" ended >/dev/null &
  pid=$!
  setup_found() { setup_pids="$(prefix_pids "$KELVANE_SETUP_NAME.exe")"; [ -n "$setup_pids" ]; }
  wait_until 20 setup_found || fail "the setup did not start"
  case "$when" in
    after:*) sleep "${when#after:}" ;;
    *)
      deadline=$((SECONDS + 20))
      while [ ! -e "$when" ] && kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do :; done
      ;;
  esac
  ended="done already"
  # shellcheck disable=SC2086 # one process id a word
  kill -KILL $setup_pids 2>/dev/null && ended="killed"
  wait "$pid" 2>/dev/null || true
  # The planner and the check program it started may still be closing.
  wait_until 30 none_running "$KELVANE_CHECK_FILE" || fail "the check program did not end"
}

# What an ended setup may leave: the old state or the new, never a part of either.
check_ended() {
  local what="$1" part module
  for module in "$module_folder"/*.8be; do
    [ -e "$module" ] || continue
    cmp -s "$module" "$(setup_built_module "$(basename "$module")")" || fail "$what: $module is not whole"
    [ "$(reg_value "$uninstall_key" PluginModule)" = "$(wine_windows_path "$module")" ] ||
      fail "$what: the module $module is there, but the uninstall entry names \"$(reg_value "$uninstall_key" PluginModule)\""
    [ -f "$tools/Uninstall.exe" ] || fail "$what: the entry names the module, but there is no uninstaller"
  done
  for part in "$module_folder"/*.new "$tools"/*.new; do
    [ -e "$part" ] || continue
    # Only a file being written beside its name; the next setup removes it.
    [ -f "$part" ] || fail "$what: $part"
  done
}

# A fresh machine, and a repair of a working install, each ended at each step.
# shellcheck disable=SC2034 # read through the name "points" below
fresh=("$tools/Uninstall.exe.new" "$tools/Uninstall.exe" "$installed.new" "$installed" "$tools/$KELVANE_CHECK_FILE.new"
       after:0.5 after:1)
# A repair writes the uninstaller and the module again; the tools it holds already stay.
# shellcheck disable=SC2034
repair=("$tools/Uninstall.exe.new" "$installed.new" after:0.5 after:1)
for start in fresh repair; do
  declare -n points="$start"
  for when in "${points[@]}"; do
    setup_machine
    [ "$start" = fresh ] || expect_setup 0 >/dev/null
    run_and_kill "$when"
    check_ended "a $start setup ended at ${when#"$drive_c"}"
    if [ "$start" = repair ]; then
      cmp -s "$installed" "$package_module" || fail "a repair ended at ${when#"$drive_c"} left no working module"
    fi
    # Then the next setup repairs whatever the ended one left, and its uninstall
    # removes everything.
    expect_setup 0 >/dev/null
    [ -z "$(find "$module_folder" "$tools" -name "*.new")" ] || fail "files beside their names stayed after a setup"
    status="$(run_registered "$(reg_value "$uninstall_key" QuietUninstallString)")"
    [ "$status" = 0 ] || fail "the uninstall after a $start setup ended at $when ended with $status"
    wait_until 20 test ! -e "$tools" || fail "the tools' folder stayed"
    { [ -z "$(module_copies)" ] && [ ! -e "$module_folder" ]; } ||
      fail "after the uninstall: $(module_copies); $(ls -R "$module_folder" 2>&1)"
    echo "setup: a $start setup $ended at ${when#"$drive_c"}: whole; set right by the next setup, all gone after its uninstall"
  done
done
