# shellcheck shell=bash
# Sourced by each of the setup's test cases (tests/setup/cases/): the setup as the
# build packaged it (build/dist, the build target release_package) and the machine it
# meets in the setup tests' Wine prefix (build/wine-setup.sh names it): two registered
# installations of the host, the companion stand-in registered under App Paths, copies
# of the modules where no host loads them, and a Wine user of the tests' own. The
# cases share the prefix and run one at a time (a resource lock of ctest).
#
#   source fixtures.sh BUILD_DIR CASE
#
# setup_machine             the machine as above, afresh
# setup_begin               a clean machine as above, a work folder and a wineserver
#                           for the case
# setup_baseline            a settled snapshot of the machine as it is: "$work/before"
# fail TEXT                 ends the case, failed, naming it
# setup_wine ARGS...        runs a Windows program in the prefix as the test's user
# setup_reg ARGS...         runs Wine's reg in the prefix, quietly
# run_setup OPTIONS...      the setup, /S and OPTIONS typed in a batch file: its exit code
# expect_setup CODE OPTIONS...
#                           the same, failing unless it ends with CODE; the decoys intact
# run_registered COMMAND    a command line as a deployment tool runs it: its exit code
# run_batch COMMAND [NAME]  the same, the exit code whole (Linux keeps 8 bits of it)
# snapshot NAME             every path, file sum and registry value outside Wine's own
#                           folder into NAME.paths, NAME.sums and NAME.reg
# same_snapshot A B WHAT    fails with the differences unless A and B are the same
# module_copies             each installed copy of the modules, but the user's decoys
# reg_value KEY NAME        a registry value's data
# setup_built_module NAME   the module file NAME as the package holds it
# setup_host_program MACHINE [program|folder]
#                           a newer host program under App Paths whose file header names
#                           MACHINE (AA64 for ARM64, 8664 for x64), by its path or folder
# setup_host_start / setup_host_stop
#                           the waiting test program as the host's process, in the later
#                           installation's folder, and its end
# setup_lock_hold / setup_lock_release
#                           the setup's lock held as another running setup holds it
# prefix_pids PATTERN, none_running PATTERN
#                           this prefix's processes whose command line holds PATTERN
# hold MODE FILE / release  a program of the user holds FILE open (read, read-delete) or
#                           mapped (map), as a viewer does, until release
set -euo pipefail
export LC_ALL=C
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$1"
case_name="$2"
source "$root/scripts/lib/cleanup.sh"
source "$root/scripts/lib/wait-until.sh"
source "$root/scripts/lib/wine-session.sh"
source "$root/scripts/lib/companion-setup.sh"
source "$build/shared-names.sh"
source "$build/package/package-info.sh"
source "$build/package/setup-info.sh"
source "$build/wine-setup.sh"
setup_user="kelvane-setup"
dist="$build/dist"
setup="$dist/$KELVANE_SETUP_NAME.exe"
zip="$dist/$KELVANE_PACKAGE_NAME.zip"

fail() {
  echo "FAIL (setup, $case_name): $*" >&2
  exit 1
}

{ [ -f "$setup" ] && [ -f "$zip" ]; } || fail "no package in $dist: build the target release_package first"

# Wine takes the code page (1252 here) from the locale, and the character set of the
# Linux file names too: UTF-8, so that a folder named with é is found.
setup_wine() {
  (unset LC_ALL; LOCPATH="$build/locale" LANG=en_US.UTF-8 USER="$setup_user" "$build/wine-run-setup" "$@") </dev/null
}

setup_reg() {
  setup_wine reg "$@" >/dev/null 2>&1
}

# shellcheck disable=SC2034 # the cases use them
setup_paths() {
  drive_c="$WINEPREFIX/drive_c"
  program_files="$drive_c/Program Files"
  shared_plugins="$program_files/Common Files/${KELVANE_SHARED_PLUGIN_FOLDER//\\//}"
  module_folder="$shared_plugins/$KELVANE_PLUGIN_SUBFOLDER"
  tools="$program_files/$KELVANE_TOOLS_FOLDER"
  tools_windows="$(wine_windows_path "$tools")"
  # The earlier installation names its folder in a value, with a trailing backslash;
  # the later one names both folders as subkeys' default values, its plug-ins elsewhere.
  host_earlier="$program_files/Adobe/Adobe Photoshop 2019"
  host_earlier_plugins="$host_earlier/$KELVANE_HOST_PLUGINS_FOLDER"
  host_later="$program_files/Adobe/Adobe Photoshop 2022"
  host_later_plugins="$drive_c/Photoshop 2022 Plug-ins"
  # The host program that App Paths registers, a newer one than both installations.
  host_newest="$program_files/Adobe/Adobe Photoshop 2025"
  host_app_paths_key="HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\$KELVANE_HOST_PROCESS"
  app="$program_files/Kelvane 4 stand-in"
  app_windows="$(wine_windows_path "$app")"
  profile="$drive_c/users/$setup_user"
  settings="$profile/$KELVANE_SETTINGS_FOLDER/$KELVANE_SETTINGS_FILE"
  host_key="HKLM\\$KELVANE_HOST_REGISTRY_KEY"
  uninstall_key="HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$KELVANE_SETUP_KEY"
  active_setup_key="SOFTWARE\\Microsoft\\Active Setup\\Installed Components\\$KELVANE_SETUP_KEY"
  app_paths_key="HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\$KELVANE_COMPANION_FILE"
  user_app_paths_key="HKCU\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\$KELVANE_COMPANION_FILE"
  downloads="$profile/Downloads/$KELVANE_PACKAGE_NAME"
  backup="$profile/Documents/Backup/$KELVANE_PLUGIN_SUBFOLDER"
  decoys=("$downloads/$KELVANE_EARLIER_MODULE.8be" "$downloads/$KELVANE_LATER_MODULE.8be"
          "$downloads/$KELVANE_LATER_ARM64_MODULE.8be" "$backup/$KELVANE_LATER_MODULE.8be")
}

# All that a setup, a case or these fixtures may have left.
setup_clean() {
  chattr -R -i "$program_files/Adobe" "$program_files/Common Files/Adobe" "$tools" "$drive_c/Blocked" 2>/dev/null || true
  rm -rf "$program_files/Adobe" "$program_files/Common Files/Adobe" "$tools" "$app" "$host_later_plugins" "$profile" \
    "$drive_c/users/$KELVANE_PLUGIN_SUBFOLDER" "$drive_c/Apps" "$drive_c/Blocked" "$drive_c/Outils"
  # The temporary folders of setups that were ended (as the cases end some); the
  # system clears them in time.
  rm -rf "$drive_c"/users/*/Temp/ns*.tmp
  setup_reg delete 'HKLM\SOFTWARE\Adobe' /f || true
  setup_reg delete "$uninstall_key" /f || true
  setup_reg delete "HKLM\\$active_setup_key" /f || true
  # The user's Active Setup keys, as a new prefix has none.
  setup_reg delete 'HKCU\SOFTWARE\Microsoft\Active Setup' /f || true
  setup_reg delete "$app_paths_key" /f || true
  setup_reg delete "$user_app_paths_key" /f || true
  setup_reg delete "$host_app_paths_key" /f || true
  # Windows makes a user's profile folder at the first logon.
  mkdir -p "$profile"
}

setup_hosts() {
  # The hosts' installers make the shared plug-in folder too.
  mkdir -p "$host_earlier_plugins" "$host_later/$KELVANE_HOST_PLUGINS_FOLDER" "$host_later_plugins" "$shared_plugins"
  setup_reg add "$host_key\\120.0" /v ApplicationPath /d "$(wine_windows_path "$host_earlier")\\" /f
  setup_reg add "$host_key\\130.0\\ApplicationPath" /ve /d "$(wine_windows_path "$host_later")" /f
  setup_reg add "$host_key\\130.0\\PluginPath" /ve /d "$(wine_windows_path "$host_later_plugins")" /f
}

setup_companion() {
  companion_install "$build/tools/companion-standin/$KELVANE_COMPANION_FILE" "$app"
  setup_reg add "$app_paths_key" /ve /d "$(wine_windows_path "$app/$KELVANE_COMPANION_FILE")" /f
}

setup_built_module() {
  local module="$work/built/$1"
  if [ ! -f "$module" ]; then
    mkdir -p "$work/built"
    unzip -p "$zip" "$1" >"$module"
  fi
  echo "$module"
}

setup_decoys() {
  local decoy
  for decoy in "${decoys[@]}"; do
    mkdir -p "$(dirname "$decoy")"
    cp "$(setup_built_module "$(basename "$decoy")")" "$decoy"
  done
}

setup_decoys_intact() {
  local decoy
  for decoy in "${decoys[@]}"; do
    cmp -s "$decoy" "$(setup_built_module "$(basename "$decoy")")" || fail "$1: the copy $decoy, where no host loads it, is gone"
  done
}

# Runs a batch file that holds COMMAND-LINE and prints its exit code, which the batch
# file writes down whole: Linux keeps only the low 8 bits of a process's status, and
# 1618 would read 82.
# NAME (typed by default) names the batch file and its output in the work folder, so
# that two can run at once.
run_batch() {
  local name="${2:-typed}"
  rm -f "$work/$name.exit"
  printf '@%s\r\n@>"%s" echo %%ERRORLEVEL%%\r\n' "$1" "$(wine_windows_path "$work/$name.exit")" >"$work/$name.cmd"
  setup_wine cmd /c "$(wine_windows_path "$work/$name.cmd")" >"$work/$name.out" 2>&1 || true
  tr -d '\r \n' <"$work/$name.exit" 2>/dev/null || echo "none"
}

# A program with its options as an administrator types them, from a batch file: Wine
# would quote each argument that holds a blank, and NSIS takes /D= and _?= only
# unquoted. Prints the exit code; the program's path must hold no blank.
run_typed() {
  local program="$1"
  shift
  run_batch "$(wine_windows_path "$program") $*"
}

run_setup() {
  run_typed "$setup" /S "$@"
}

expect_setup() {
  local want="$1" got
  shift
  got="$(run_setup "$@")"
  [ "$got" = "$want" ] || fail "the setup with /S $* ended with $got, not $want: $(cat "$work/typed.out")"
  setup_decoys_intact "the setup with /S $*"
  echo "setup: /S $* -> $got"
}

run_registered() {
  run_batch "$1"
}

snapshot() {
  (cd "$drive_c" && find . -path ./windows -prune -o -print | sort) >"$1.paths"
  (cd "$drive_c" && find . -path ./windows -prune -o -type f -print0 | sort -z | xargs -0 sha256sum) >"$1.sums"
  setup_reg export 'HKLM\SOFTWARE' "$(wine_windows_path "$work/hklm.reg")" /y
  setup_reg export 'HKCU\Software' "$(wine_windows_path "$work/hkcu.reg")" /y
  # Wine lists the machine's network adapters when a program first asks for them;
  # those keys are Wine's own and come and go with the machine.
  iconv -f UTF-16 -t UTF-8 "$work/hklm.reg" "$work/hkcu.reg" |
    awk '/^\[/ { skip = /\\NetworkCards(\\|\])/ } !skip' >"$1.reg"
}

same_snapshot() {
  local part
  for part in paths sums reg; do
    diff "$1.$part" "$2.$part" >&2 || fail "$3: the differences above"
  done
}

module_copies() {
  (cd "$drive_c" && find . -path "./users/$setup_user" -prune -o -path "./users/*/Temp" -prune -o \
     \( -name "$KELVANE_EARLIER_MODULE.8be" -o -name "$KELVANE_LATER_MODULE.8be" \
        -o -name "$KELVANE_LATER_ARM64_MODULE.8be" \) -print | sort)
}

reg_value() {
  setup_wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^    $2    REG_[A-Z_]*    //p"
}

setup_host_program() {
  local machine="$1" program="$host_newest/$KELVANE_HOST_PROCESS"
  mkdir -p "$host_newest"
  {
    printf 'MZ'
    head -c 58 /dev/zero
    printf '\x80\x00\x00\x00'
    head -c 64 /dev/zero
    printf 'PE\0\0'
    printf '%b' "\\x${machine:2:2}\\x${machine:0:2}"
    head -c 250 /dev/zero
  } >"$program"
  setup_reg delete "$host_app_paths_key" /f || true
  if [ "${2:-program}" = folder ]; then
    setup_reg add "$host_app_paths_key" /v Path /d "$(wine_windows_path "$host_newest")\\" /f
  else
    setup_reg add "$host_app_paths_key" /ve /d "\"$(wine_windows_path "$program")\"" /f
  fi
}

setup_host_start() {
  host_stop="$work/host.stop"
  rm -f "$host_stop" "$host_stop.running"
  cp "$build/tests/setup/kelvane4_waiting_process.exe" "$host_later/$KELVANE_HOST_PROCESS"
  setup_wine "$host_later/$KELVANE_HOST_PROCESS" "$(wine_windows_path "$host_stop")" >/dev/null 2>&1 &
  host_pid=$!
  at_exit touch "$host_stop"
  wait_until 30 test -e "$host_stop.running" || fail "$KELVANE_HOST_PROCESS did not start"
}

setup_host_stop() {
  touch "$host_stop"
  wait "$host_pid" || fail "$KELVANE_HOST_PROCESS ended with an error"
  rm "$host_later/$KELVANE_HOST_PROCESS"
}

# The processes of this prefix whose command line holds PATTERN: other tests run Wine
# programs of the same names in prefixes of their own.
prefix_pids() {
  local pid
  for pid in $(pgrep -f "$1"); do
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid"
  done
  return 0
}
none_running() { [ -z "$(prefix_pids "$1")" ]; }

# The lock that a running setup holds, held by the waiting program as another setup
# would, until setup_lock_release.
setup_lock_hold() {
  lock_stop="$work/lock.stop"
  rm -f "$lock_stop" "$lock_stop.running"
  setup_wine "$build/tests/setup/kelvane4_waiting_process.exe" "$(wine_windows_path "$lock_stop")" \
    "Global\\$KELVANE_SETUP_KEY" >/dev/null 2>&1 &
  locker=$!
  at_exit touch "$lock_stop"
  wait_until 30 test -e "$lock_stop.running" || fail "the lock holder did not start"
}

setup_lock_release() {
  touch "$lock_stop"
  wait "$locker" || fail "the lock holder ended with an error"
}

hold() {
  local ready="$work/held.ready"
  rm -f "$ready" "$work/held.stop"
  setup_wine "$build/tests/check/kelvane4-hold-file.exe" "$1" "$(wine_windows_path "$2")" \
    "$(wine_windows_path "$ready")" "$(wine_windows_path "$work/held.stop")" >"$work/hold.out" 2>&1 &
  holder=$!
  at_exit touch "$work/held.stop"
  wait_until 30 test -e "$ready" || fail "the file $2 was not held: $(cat "$work/hold.out")"
}

release() {
  touch "$work/held.stop"
  wait "$holder" || true
}

# The machine the cases start from, afresh.
setup_machine() {
  setup_clean
  setup_hosts
  setup_companion
  setup_decoys
}

setup_begin() {
  work="$(mktemp -d "${TMPDIR:-/tmp}/kelvane4-setup.XXXXXX")"
  at_exit rm -rf "$work"
  # As the test's user from the first program on: Wine writes the running user's shell
  # folders into the machine's registry when a program first asks for one.
  USER="$setup_user" wine_session_start "$WINEPREFIX"
  at_exit wine_session_stop
  setup_paths
  setup_machine
  run_setup /MODULE=PH5 >/dev/null
}

# The snapshot "$work/before", settled: Wine's own background processes may still
# write into the registry just after the start, so it is taken again until two in a
# row agree.
setup_baseline() {
  local attempt part settled
  snapshot "$work/before"
  for attempt in 1 2 3; do
    snapshot "$work/again"
    settled=1
    for part in paths sums reg; do
      cmp -s "$work/before.$part" "$work/again.$part" || settled=0
    done
    ((settled)) && return 0
    echo "retry: setup: Wine's own processes were still writing into the prefix (attempt $attempt); the baseline again" >&2
    for part in paths sums reg; do mv "$work/again.$part" "$work/before.$part"; done
  done
}
