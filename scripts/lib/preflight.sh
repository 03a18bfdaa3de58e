# shellcheck shell=bash
# Sourced after arm64-cache.sh: the checks of scripts/preflight.sh, each on the places
# it is given, so that a test can hand it places of its own. A check prints one line
# for each thing that is missing, what it is and what to do, and then returns 1.

preflight_say() {
  echo "preflight: $*"
}

# preflight_root: root, as the test command installs packages and mounts folders.
preflight_root() {
  local uid
  uid="$(id -u)"
  [ "$uid" = 0 ] && return 0
  preflight_say "not root (user id $uid): the tests install Debian packages and mount folders;" \
                "run them as root (sudo ./scripts/test.sh)"
  return 1
}

# preflight_machine_root: the machine's own root, not the root of a user namespace
# alone: debootstrap makes the arm64 root's device files with mknod, and its packages
# hold files of other users.
preflight_machine_root() {
  local inside outside count map
  read -r inside outside count </proc/self/uid_map
  map="$inside $outside $count"
  [ "$map" = "0 0 4294967295" ] && return 0
  preflight_say "root of a user namespace only (user ids mapped: $map): making the arm64 root needs device" \
                "files and files of other users; run the tests as the machine's root, or in a container" \
                "with its privileges"
  return 1
}

# preflight_binfmt <folder>: the binfmt_misc folder (/proc/sys/fs/binfmt_misc) has
# qemu-aarch64's rule, enabled and with the F flag (the emulator opened at registration,
# so that it runs for programs in the arm64 root), or one can be made there.
preflight_binfmt() {
  local folder=$1 rule="$1/qemu-aarch64" said
  if [ -f "$rule" ]; then
    if [ "$(head -n1 "$rule")" != enabled ]; then
      preflight_say "the binfmt rule qemu-aarch64 is disabled: enable it (as root: echo 1 >$rule)"
      return 1
    fi
    if ! grep -q '^flags:.*F' "$rule"; then
      preflight_say "the binfmt rule qemu-aarch64 lacks the F flag ($(grep '^flags:' "$rule")), so that arm64" \
                    "programs would not find their emulator in the arm64 root: remove it (as root: echo -1 >$rule)," \
                    "and scripts/arm64-root.sh registers Debian's rule with F"
      return 1
    fi
    return 0
  fi
  if [ -f "$folder/register" ]; then
    [ -w "$folder/register" ] && return 0
    preflight_say "no binfmt rule qemu-aarch64, and $folder/register cannot be written here (a container" \
                  "without privileges?): register Debian's rule on the machine itself (as root there: apt-get" \
                  "install qemu-user-static, then cat /usr/lib/binfmt.d/qemu-aarch64.conf >$folder/register)"
    return 1
  fi
  # Not mounted: scripts/arm64-root.sh mounts it. Tried in a mount namespace of its own.
  said="$(unshare --mount --propagation private -- mount -t binfmt_misc binfmt_misc "$folder" 2>&1)" && return 0
  preflight_say "binfmt_misc is not mounted on $folder and cannot be here (${said%%$'\n'*}): run the tests" \
                "as the machine's root, or in a container with its privileges"
  return 1
}

# preflight_mounts: a mount namespace of its own with a bind mount in it, as
# scripts/arm64-mounts.sh makes for the ARM64 Wine (CAP_SYS_ADMIN).
preflight_mounts() {
  local probe said
  probe="$(mktemp -d)"
  mkdir "$probe/from" "$probe/onto"
  touch "$probe/from/seen"
  # shellcheck disable=SC2016  # the arguments of the probe's own shell
  said="$(unshare --mount --propagation private -- \
            sh -c 'mount --rbind "$1" "$2" && test -e "$2/seen"' probe "$probe/from" "$probe/onto" 2>&1)" ||
    said="${said:-the bind mount does not show its folder}"
  rm -r "$probe"
  [ -z "$said" ] && return 0
  preflight_say "no bind mount in a mount namespace of its own (${said%%$'\n'*}): the ARM64 tests" \
                "show this machine's folders in the arm64 root so; run them as root with CAP_SYS_ADMIN, or" \
                "in a container with its privileges"
  return 1
}

# preflight_cache_place <folder>: the cache may lie there (arm64_cache_place_problem).
preflight_cache_place() {
  local problem
  problem="$(arm64_cache_place_problem "$1")"
  [ -z "$problem" ] && return 0
  preflight_say "the cache $problem: set KELVANE_CACHE_DIR to a folder below /var, or leave it unset" \
                "(/var/cache/kelvane4)"
  return 1
}

# preflight_disk <folder> <MB> <what>…: each file system holding one of the folders (or
# the nearest folder above that exists) has the MB that are needed there in all.
preflight_disk() {
  local folder mb what place fs
  local -A needed=() names=()
  while (($# >= 3)); do
    folder=$1 mb=$2 what=$3
    shift 3
    place="$folder"
    until [ -e "$place" ]; do place="$(dirname "$place")"; done
    fs="$(df --output=target "$place" | tail -n1)"
    needed[$fs]=$((${needed[$fs]:-0} + mb))
    names[$fs]="${names[$fs]:+${names[$fs]}, }$what $mb MB"
  done
  local status=0 free
  for fs in "${!needed[@]}"; do
    free=$(($(df -k --output=avail "$fs" | tail -n1) / 1024))
    ((free >= needed[$fs])) && continue
    preflight_say "disk: $fs has $free MB free, and about ${needed[$fs]} MB are needed there (${names[$fs]}):" \
                  "free some, or put them elsewhere (KELVANE_BUILD_DIR, KELVANE_ARM64_BUILD_DIR, KELVANE_CACHE_DIR)"
    status=1
  done
  return $status
}
