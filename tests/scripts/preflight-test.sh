#!/usr/bin/env bash
# The preflight's checks against known answers, each on a machine that lacks its thing,
# made so for the check alone: another user, a user namespace, a process without
# CAP_SYS_ADMIN (setpriv), binfmt_misc folders of the test's own, a small tmpfs, a cache
# outside /var. The machine's own binfmt registration is never touched. Runs as root,
# in a mount namespace of its own, as the test command does.
#
#   preflight-test.sh
set -uo pipefail
if [ "${1:-}" != --inside ]; then
  exec unshare --mount --propagation private -- bash "$0" --inside
fi
here="$(cd "$(dirname "$0")" && pwd)"
scripts="$(cd "$here/../../scripts" && pwd)"
source "$here/../../scripts/lib/arm64-cache.sh"
source "$here/../../scripts/lib/preflight.sh"
source "$here/expect.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvane4-preflight.XXXXXX")
trap 'umount -R "$work/small" "$work/read-only" 2>/dev/null; rm -rf --one-file-system "$work"' EXIT
# check <command>…: what a check said, and "ok" when it passed.
check() { "$@" 2>&1 && echo ok; }
# What runs a check in a process of its own: as another user, in a user namespace, or
# without CAP_SYS_ADMIN as in a container without privileges.
# shellcheck disable=SC2016  # the arguments of that process's own shell
in_lib=(bash -c 'source "$1/lib/arm64-cache.sh"; source "$1/lib/preflight.sh"; shift; "$@"' in-lib "$scripts")
as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups -- env HOME=/)
no_sys_admin=(setpriv --bounding-set -sys_admin --inh-caps -sys_admin --)

# --- root, and the machine's own --------------------------------------------------
expect "root" ok "$(check preflight_root)"
expect "another user" \
  "preflight: not root (user id 65534): the tests install Debian packages and mount folders; run them as root (sudo ./scripts/test.sh)" \
  "$(check "${as_nobody[@]}" "${in_lib[@]}" preflight_root)"
expect "the machine's root" ok "$(check preflight_machine_root)"
expect "root of a user namespace" \
  "preflight: root of a user namespace only (user ids mapped: 0 0 1): making the arm64 root needs device files and files of other users; run the tests as the machine's root, or in a container with its privileges" \
  "$(check unshare --user --map-root-user -- "${in_lib[@]}" preflight_machine_root)"

# --- the binfmt rule ------------------------------------------------------------------
# binfmt_misc folders of the test's own: what the kernel shows for a rule, with the F
# flag, without it, and disabled; a register file alone, writable or read-only; nothing
# (binfmt_misc not mounted).
binfmt_rule() {
  mkdir -p "$work/$1"
  touch "$work/$1/register"
  printf '%s\ninterpreter /usr/libexec/qemu-binfmt/aarch64-binfmt-P\nflags: %s\noffset 0\n' "$2" "$3" \
    >"$work/$1/qemu-aarch64"
}
binfmt_rule with-f enabled POF
binfmt_rule without-f enabled OC
binfmt_rule disabled disabled POF
mkdir -p "$work/register-only" "$work/read-only" "$work/not-mounted"
touch "$work/register-only/register" "$work/read-only/register"
mount --bind -o ro "$work/read-only" "$work/read-only"
while IFS='|' read -r folder said; do
  expect "binfmt: $folder" "${said:-ok}" "$(check preflight_binfmt "$work/$folder")"
done <<CASES
with-f|
without-f|preflight: the binfmt rule qemu-aarch64 lacks the F flag (flags: OC), so that arm64 programs would not find their emulator in the arm64 root: remove it (as root: echo -1 >$work/without-f/qemu-aarch64), and scripts/arm64-root.sh registers Debian's rule with F
disabled|preflight: the binfmt rule qemu-aarch64 is disabled: enable it (as root: echo 1 >$work/disabled/qemu-aarch64)
register-only|
read-only|preflight: no binfmt rule qemu-aarch64, and $work/read-only/register cannot be written here (a container without privileges?): register Debian's rule on the machine itself (as root there: apt-get install qemu-user-static, then cat /usr/lib/binfmt.d/qemu-aarch64.conf >$work/read-only/register)
not-mounted|
CASES
expect "binfmt: not mounted, and no CAP_SYS_ADMIN" \
  "preflight: binfmt_misc is not mounted on $work/not-mounted and cannot be here (unshare: unshare failed: Operation not permitted): run the tests as the machine's root, or in a container with its privileges" \
  "$(check "${no_sys_admin[@]}" "${in_lib[@]}" preflight_binfmt "$work/not-mounted")"

# --- mount namespaces with bind mounts ------------------------------------------------
expect "mounts" ok "$(check preflight_mounts)"
expect "mounts without CAP_SYS_ADMIN" \
  "preflight: no bind mount in a mount namespace of its own (unshare: unshare failed: Operation not permitted): the ARM64 tests show this machine's folders in the arm64 root so; run them as root with CAP_SYS_ADMIN, or in a container with its privileges" \
  "$(check "${no_sys_admin[@]}" "${in_lib[@]}" preflight_mounts)"

# --- the cache's place (its rule's own table is in arm64-cache-test.sh) ---------------
expect "cache below /var" ok "$(check preflight_cache_place /var/cache/kelvane4)"
expect "cache in /tmp" \
  "preflight: the cache /tmp/kelvane4 does not lie below /var: set KELVANE_CACHE_DIR to a folder below /var, or leave it unset (/var/cache/kelvane4)" \
  "$(check preflight_cache_place /tmp/kelvane4)"

# --- free disk: a tmpfs of 20 MB --------------------------------------------------------
mkdir -p "$work/small"
mount -t tmpfs -o size=20m kelvane4-preflight-test "$work/small"
mkdir "$work/small/build"
# Each row: what the check says (nothing when it passes), then folder, MB and name of
# each need.
while IFS='|' read -r said needs; do
  IFS='|' read -r -a needs <<<"$needs"
  expect "disk: ${needs[*]}" "${said:-ok}" "$(check preflight_disk "${needs[@]}")"
done <<CASES
|$work/small/build|10|build/
|$work/small/not yet/cache|19|the cache
preflight: disk: $work/small has 20 MB free, and about 30 MB are needed there (build/ 30 MB): free some, or put them elsewhere (KELVANE_BUILD_DIR, KELVANE_ARM64_BUILD_DIR, KELVANE_CACHE_DIR)|$work/small/build|30|build/
preflight: disk: $work/small has 20 MB free, and about 21 MB are needed there (build/ 12 MB, the cache 9 MB): free some, or put them elsewhere (KELVANE_BUILD_DIR, KELVANE_ARM64_BUILD_DIR, KELVANE_CACHE_DIR)|$work/small/build|12|build/|$work/small/cache|9|the cache
|$work/small/build|12|build/|$work|9|the cache
CASES

# --- the command's verdict: 1 stops the test command, 2 only its ARM64 part --------------
mkdir -p "$work/builds/build" "$work/builds/build-arm64"
verdict() {
  env KELVANE_BUILD_DIR="$work/builds/build" KELVANE_ARM64_BUILD_DIR="$work/builds/build-arm64" "$@" >"$work/said"
  echo "$? $(tail -n1 "$work/said")"
}
expect "verdict: another user" "1 preflight: the test command cannot run on this machine (above)" \
  "$(verdict KELVANE_CACHE_DIR=/var/cache/kelvane4 "${as_nobody[@]}" "$scripts/preflight.sh")"
expect "verdict: the cache in /tmp" \
  "2 preflight: the ARM64 tests cannot run on this machine (above): the others run, and the test command fails" \
  "$(verdict KELVANE_CACHE_DIR="$work/cache" "$scripts/preflight.sh")"
expect "verdict: the ARM64 part's own, the cache in /tmp" "2 preflight: the ARM64 tests cannot run on this machine (above)" \
  "$(verdict KELVANE_CACHE_DIR="$work/cache" "$scripts/preflight.sh" --arm64)"

expect_done "preflight"
