# shellcheck shell=bash
# Sourced after arm64-pins.sh: the cache that the ARM64 toolchain and the ARM64 Debian
# root are kept in. One folder for the machine, not for the clone, so that every clone
# on it (a developer's, CI's) reuses what another built. Each entry is named after the
# hash of its key, what it is made from: the script that makes it and the packages
# (scripts/arm64-pins.txt, and the versions installed), so that another script or
# another version makes a new entry. An entry is made beside its final name and
# renamed when complete, so that an interrupted run leaves nothing that looks finished.
arm64_cache_dir="${KELVANE_CACHE_DIR:-/var/cache/kelvane4}"

# arm64_cache_key <script> <part>: the key's parts, one a line.
arm64_cache_key() {
  echo "script $(basename "$1") $(sha256sum <"$1" | cut -d' ' -f1)"
  arm64_pins_key "$2"
}

# arm64_cache_entry <name> <key>: the folder for that key.
arm64_cache_entry() {
  echo "$arm64_cache_dir/$1-$(printf '%s\n' "$2" | sha256sum | cut -c1-16)"
}

# arm64_cache_done <entry>: true when the entry is complete.
arm64_cache_done() {
  [ -f "$1/.complete" ]
}

# arm64_cache_finish <stage> <entry> <key>: writes the key into the made entry, marks
# it complete and puts it in its place.
arm64_cache_finish() {
  printf '%s\n' "$3" >"$1/.key"
  touch "$1/.complete"
  mv "$1" "$2"
}

# arm64_cache_place_problem <folder>: nothing when the folder may hold the cache, else
# why not. It must lie below /var, which the arm64 root holds itself: under the
# emulator Wine resolves its own path through the root, which shows this machine's
# other top-level folders (/work, /tmp) in place of its own (cmake/Arm64Wine.cmake).
arm64_cache_place_problem() {
  local real
  case "$1" in /*) ;; *) echo "$1 is no full path"; return ;; esac
  real="$(realpath -m "$1")"
  case "$real" in
    /var/?*) ;;
    "$1") echo "$1 does not lie below /var" ;;
    *) echo "$1 (that is $real) does not lie below /var" ;;
  esac
}

# arm64_cache_lock <name>: holds a lock on fd 9 for the rest of the calling
# script, so that two runs at once build an entry once.
arm64_cache_lock() {
  mkdir -p "$arm64_cache_dir"
  exec 9>"$arm64_cache_dir/$1.lock"
  flock 9
}

# arm64_cache_mounts <folder>: the mount points at or below the folder that this
# process's mount namespace has, one a line.
arm64_cache_mounts() {
  local folder mount
  folder="$(realpath -m "$1")"
  while read -r _ _ _ _ mount _; do
    # mountinfo writes a blank, a tab, a line end and a backslash as \ and three octal digits.
    mount="$(printf '%b' "${mount//\\/\\0}")"
    case "$mount/" in "$folder"/*) echo "$mount" ;; esac
  done </proc/self/mountinfo
}

# arm64_cache_remove <folder>: removes the folder, unless something is mounted in it.
# rm's --one-file-system does not stop at a bind mount from the same disk, so it would
# go on into the mounted folder: inside scripts/arm64-mounts.sh's namespace an arm64
# root holds this machine's /work and /tmp.
arm64_cache_remove() {
  local mounts
  mounts="$(arm64_cache_mounts "$1")"
  if [ -n "$mounts" ]; then
    echo "arm64 cache: $1 is not removed, since something is mounted in it: ${mounts//$'\n'/, }" >&2
    return 1
  fi
  rm -rf --one-file-system "$1"
}

# arm64_cache_prune <name> <entry>: removes the entries of other keys and any half-made
# one, except those that something is mounted in.
arm64_cache_prune() {
  local old
  for old in "$arm64_cache_dir/$1"-*; do
    [ -e "$old" ] || continue
    [ "$old" = "$2" ] && continue
    case "$old" in *.lock) continue ;; esac
    arm64_cache_remove "$old" || true
  done
}

# arm64_cache_jobs: parallel jobs for the builds, at most 6.
arm64_cache_jobs() {
  local n
  n="$(nproc)"
  echo $((n < 6 ? n : 6))
}
