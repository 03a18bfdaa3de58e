#!/usr/bin/env bash
# Two silent setups started half a second apart, as two deployments may push them: the
# second waits for none and changes nothing (1618), or finds the first done and
# repairs (0); never both broken. Five pairs, each on a fresh machine; after each, the
# install is whole: the module, the tools, the entry and the settings.
source "$(dirname "$0")/../fixtures.sh" "$@"
setup_begin
for pair in 1 2 3 4 5; do
  setup_machine
  run_batch "$(wine_windows_path "$setup") /S" first >"$work/first.code" &
  first_pid=$!
  sleep 0.5
  second="$(run_batch "$(wine_windows_path "$setup") /S" second)"
  wait "$first_pid"
  first="$(cat "$work/first.code")"
  case "$first/$second" in
    0/1618 | 1618/0 | 0/0) ;;
    *) fail "pair $pair ended with $first and $second" ;;
  esac
  { [ "$(module_copies)" = "./${module_folder#"$drive_c/"}/$KELVANE_LATER_MODULE.8be" ] &&
    [ -f "$tools/$KELVANE_CHECK_FILE" ] && [ -f "$tools/Uninstall.exe" ] &&
    [ -n "$(reg_value "$uninstall_key" PluginModule)" ] && [ -f "$settings" ]; } ||
    fail "after pair $pair ($first, $second) the install is not whole: $(module_copies); $(ls "$tools" 2>&1)"
  echo "setup: two setups at once, pair $pair: $first and $second, the install whole"
done
