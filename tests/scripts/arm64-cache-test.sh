#!/usr/bin/env bash
# The ARM64 cache's sourced helpers against known answers: pruning leaves an entry that
# a folder is bind-mounted into, and that folder's files, where rm's --one-file-system
# alone went on into it; the places the cache may lie in; and the check of a cache hit's
# toolchain. Runs as root, in a mount namespace of its own, as the test command does.
set -uo pipefail
if [ "${1:-}" != --inside ]; then
  exec unshare --mount --propagation private -- bash "$0" --inside
fi
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../scripts/lib/arm64-cache.sh"
source "$here/../../scripts/lib/arm64-toolchain-check.sh"
source "$here/expect.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvane4-arm64-cache.XXXXXX")
below_var=$(mktemp -d /var/tmp/kelvane4-arm64-cache.XXXXXX)
trap 'umount -R "$work/the cache/arm64-root-0old/work" 2>/dev/null; rm -rf --one-file-system "$work" "$below_var"' EXIT
present() { [ -e "$1" ] && echo present || echo absent; }

# --- pruning -----------------------------------------------------------------------
# The current entry, an old one with this machine's folder (here: a folder of the
# test's own with a file) bind-mounted into it, as inside scripts/arm64-mounts.sh's
# namespace, an old one without mounts, a half-made one and the lock. The blank in the
# cache's name is written as \040 in the mount table.
arm64_cache_dir="$work/the cache"
mkdir -p "$work/machine folder" "$arm64_cache_dir"/arm64-root-{0old/work,1older/usr,2current/usr,2current.partial}
echo keep >"$work/machine folder/precious"
touch "$arm64_cache_dir/arm64-root.lock" "$arm64_cache_dir/arm64-root-1older/usr/file"
mount --bind "$work/machine folder" "$arm64_cache_dir/arm64-root-0old/work" ||
  { echo "this test needs root with CAP_SYS_ADMIN for its bind mount" >&2; exit 1; }
said="$(arm64_cache_prune arm64-root "$arm64_cache_dir/arm64-root-2current" 2>&1)"
expect "the mounted folder's file" keep "$(cat "$work/machine folder/precious" 2>/dev/null)"
expect "the entry with a mount" present "$(present "$arm64_cache_dir/arm64-root-0old/work/precious")"
expect "what pruning says" \
  "arm64 cache: $arm64_cache_dir/arm64-root-0old is not removed, since something is mounted in it: $arm64_cache_dir/arm64-root-0old/work" \
  "$said"
expect "an old entry" absent "$(present "$arm64_cache_dir/arm64-root-1older")"
expect "a half-made entry" absent "$(present "$arm64_cache_dir/arm64-root-2current.partial")"
expect "the current entry" present "$(present "$arm64_cache_dir/arm64-root-2current/usr")"
expect "the lock" present "$(present "$arm64_cache_dir/arm64-root.lock")"
# Once unmounted, the entry goes at the next pruning, and the folder stays.
umount "$arm64_cache_dir/arm64-root-0old/work"
arm64_cache_prune arm64-root "$arm64_cache_dir/arm64-root-2current"
expect "the unmounted entry" absent "$(present "$arm64_cache_dir/arm64-root-0old")"
expect "the folder once mounted" keep "$(cat "$work/machine folder/precious" 2>/dev/null)"

# --- the cache's place: below /var, as the path resolves -----------------------------
ln -s /tmp "$below_var/to-tmp"
while IFS='|' read -r folder problem; do
  expect "the cache in $folder" "$problem" "$(arm64_cache_place_problem "$folder")"
done <<CASES
/var/cache/kelvane4|
/var/cache/a b|
/var|/var does not lie below /var
/variable/cache|/variable/cache does not lie below /var
/tmp/cache|/tmp/cache does not lie below /var
/var/../tmp/cache|/var/../tmp/cache (that is /tmp/cache) does not lie below /var
$below_var/to-tmp/cache|$below_var/to-tmp/cache (that is /tmp/cache) does not lie below /var
var/cache/kelvane4|var/cache/kelvane4 is no full path
$below_var/to-tmp/../cache|$below_var/to-tmp/../cache (that is /cache) does not lie below /var
CASES

# --- a cache hit's toolchain: every link leads to a file, the compilers run ---------
entry="$work/toolchain"
mkdir -p "$entry/bin" "$entry/clang-resource"
driver() { printf '#!/bin/sh\nexec %s "$@"\n' "$2" >"$entry/bin/$1" && chmod 755 "$entry/bin/$1"; }
driver aarch64-w64-mingw32-clang /bin/true
driver aarch64-w64-mingw32-clang++ /bin/true
ln -s /bin/true "$entry/bin/aarch64-w64-mingw32-ar"
ln -s /usr/include "$entry/clang-resource/include"
check() { arm64_toolchain_check "$entry" clang-16 lld-16 2>&1 && echo ok; }
expect "a whole toolchain" ok "$(check)"
ln -sfn /nonexistent/llvm-ar-16 "$entry/bin/aarch64-w64-mingw32-ar"
expect "a tool gone" \
  "arm64-toolchain: in $entry, bin/aarch64-w64-mingw32-ar leads to /nonexistent/llvm-ar-16, which is missing: reinstall its packages (apt-get install --reinstall clang-16 lld-16), or remove the entry to build it anew" \
  "$(check)"
ln -sfn /bin/true "$entry/bin/aarch64-w64-mingw32-ar"
driver aarch64-w64-mingw32-clang++ /nonexistent/clang++
expect "a compiler gone" \
  "arm64-toolchain: in $entry, bin/aarch64-w64-mingw32-clang++ does not run ($entry/bin/aarch64-w64-mingw32-clang++: 2: exec: /nonexistent/clang++: not found): reinstall its packages (apt-get install --reinstall clang-16 lld-16), or remove the entry to build it anew" \
  "$(check)"

expect_done "ARM64 cache helper"
