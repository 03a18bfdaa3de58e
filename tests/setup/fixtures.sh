# Sourced by the setup's tests: the setup made into a folder of the test's own, and
# the machine it meets in the setup tests' Wine prefix (build/wine-setup.sh names it):
# two registered installations of the host, the companion stand-in registered under
# App Paths, and a Wine user of the tests' own. Set build and root, and define fail;
# the ARM64 module comes from $KELVANE_ARM64_BUILD_DIR (build-arm64/).
#
# setup_prepare WORK        makes the release package into WORK/dist (setup: the
#                           setup's path) and sources the build's names and helpers
# setup_user                the Wine user the setups and the exports run as
# setup_paths               sets the Linux paths below
# setup_clean               removes all that a setup or these fixtures may have left
# setup_hosts               registers the two installations and makes their folders
#                           and the shared plug-in folder
# setup_companion           installs the stand-in and registers it under App Paths
# setup_decoys              puts copies of the modules where no host loads them: an
#                           unzipped release in the user's Downloads, a backup in
#                           Documents (decoys: the list of their paths)
# setup_decoys_intact       fails unless every decoy is there with the build's bytes
# setup_built_module NAME   the path of the module file NAME as its build made it
# setup_host_program MACHINE [program|folder]
#                           registers a newer host program under App Paths (by its
#                           path, or by its folder as the Path value) whose file header
#                           names MACHINE (AA64 for ARM64, 8664 for x64): a few hundred
#                           bytes of "MZ", the signature's offset at 0x3C, "PE\0\0" and
#                           the machine
# setup_host_program_remove removes that program, its folder and its App Paths entry
# setup_host_start WORK     runs the waiting test program as the host's process in the
#                           later installation's folder (its pid in host_pid), until
# setup_host_stop           ends it and removes it
# setup_wine ARGS...        runs a Windows program in the prefix as the test's user
# setup_reg ARGS...         runs Wine's reg in the prefix, quietly

setup_user="kelvane-setup"
arm64_build="${KELVANE_ARM64_BUILD_DIR:-$root/build-arm64}"

setup_prepare() {
  KELVANE_BUILD_DIR="$build" KELVANE_ARM64_BUILD_DIR="$arm64_build" KELVANE_DIST_DIR="$1/dist" \
    "$root/scripts/package.sh" >"$1/package.log" 2>&1 || {
    cat "$1/package.log" >&2
    fail "scripts/package.sh failed"
  }
  source "$build/shared-names.sh"
  source "$build/package/package-info.sh"
  source "$build/package/setup-info.sh"
  source "$root/scripts/lib/companion-setup.sh"
  source "$root/scripts/lib/wine-session.sh"
  source "$build/wine-setup.sh"
  setup="$1/dist/$KELVANE_SETUP_NAME.exe"
}

setup_paths() {
  drive_c="$WINEPREFIX/drive_c"
  program_files="$drive_c/Program Files"
  shared_plugins="$program_files/Common Files/${KELVANE_SHARED_PLUGIN_FOLDER//\\//}"
  tools="$program_files/$KELVANE_TOOLS_FOLDER"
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

setup_wine() {
  USER="$setup_user" "$build/wine-run-setup" "$@" </dev/null
}

setup_reg() {
  setup_wine reg "$@" >/dev/null 2>&1
}

setup_clean() {
  # A copy made unremovable by a test that stopped early.
  chattr -i "$host_later/$KELVANE_HOST_PLUGINS_FOLDER/$KELVANE_LATER_MODULE.8be" 2>/dev/null || true
  rm -rf "$program_files/Adobe" "$program_files/Common Files/Adobe" "$tools" "$app" "$host_later_plugins" "$profile"
  setup_reg delete 'HKLM\SOFTWARE\Adobe' /f || true
  setup_reg delete "$uninstall_key" /f || true
  setup_reg delete "HKLM\\$active_setup_key" /f || true
  setup_reg delete "HKCU\\$active_setup_key" /f || true
  # The user's Active Setup keys, as a new prefix has none: an older uninstaller may
  # have left them empty, and the uninstall check compares with what was there before.
  setup_reg delete 'HKCU\SOFTWARE\Microsoft\Active Setup' /f || true
  setup_reg delete "$app_paths_key" /f || true
  setup_reg delete "$user_app_paths_key" /f || true
  setup_reg delete "$host_app_paths_key" /f || true
  # A module installed into a broad folder by a test that stopped early.
  rm -rf "$drive_c/users/$KELVANE_PLUGIN_SUBFOLDER" "$drive_c/Apps"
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

setup_built_module() {
  if [ "$1" = "$KELVANE_LATER_ARM64_MODULE.8be" ]; then
    echo "$arm64_build/modules/$1"
  else
    echo "$build/modules/$1"
  fi
}

setup_host_program() {
  local machine="$1" program="$host_newest/$KELVANE_HOST_PROCESS"
  mkdir -p "$host_newest"
  {
    printf 'MZ'
    head -c 58 /dev/zero
    printf '\x80\x00\x00\x00'
    head -c 64 /dev/zero
    printf "PE\\0\\0\\x${machine:2:2}\\x${machine:0:2}"
    head -c 250 /dev/zero
  } >"$program"
  setup_reg delete "$host_app_paths_key" /f || true
  if [ "${2:-program}" = folder ]; then
    setup_reg add "$host_app_paths_key" /v Path /d "$(wine_windows_path "$host_newest")\\" /f
  else
    setup_reg add "$host_app_paths_key" /ve /d "\"$(wine_windows_path "$program")\"" /f
  fi
}

setup_host_program_remove() {
  rm -rf "$host_newest"
  setup_reg delete "$host_app_paths_key" /f
}

setup_host_start() {
  local tenths
  host_stop="$1/host.stop"
  rm -f "$host_stop" "$host_stop.running"
  cp "$build/tests/setup/kelvane4_waiting_process.exe" "$host_later/$KELVANE_HOST_PROCESS"
  setup_wine "$host_later/$KELVANE_HOST_PROCESS" "$(wine_windows_path "$host_stop")" >/dev/null 2>&1 &
  host_pid=$!
  for ((tenths = 0; tenths < 300; tenths++)); do
    [ -e "$host_stop.running" ] && return 0
    sleep 0.1
  done
  fail "$KELVANE_HOST_PROCESS did not start"
}

setup_host_stop() {
  touch "$host_stop"
  wait "$host_pid" || fail "$KELVANE_HOST_PROCESS ended with an error"
  host_pid=""
  rm "$host_later/$KELVANE_HOST_PROCESS"
}
