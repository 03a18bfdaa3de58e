#!/usr/bin/env bash
# Makes a minimal arm64 Debian 12 root with Debian's Wine for arm64 in it, and prints
# its folder. Its programs run here through Debian's qemu-user-static, registered
# with the kernel's binfmt_misc with the F flag (the emulator is opened once, at
# registration, so that it needs no copy inside the root). The ARM64 build wraps the
# root's Wine (cmake/Arm64Wine.cmake) with QEMU_LD_PREFIX set to the root: the
# emulator then looks every absolute path up in the root first and falls back to
# this machine's, so that no chroot is needed. This machine's other top-level
# folders appear in the root through bind mounts in a mount namespace of the
# wrapper's own (scripts/arm64-mounts.sh).
#
# The root is made with debootstrap from the system's Debian mirror and kept in the
# machine's cache (scripts/lib/arm64-cache.sh) under this script's hash, so that the
# next run takes seconds. Nothing is written outside the cache folder but by apt-get
# install and the binfmt_misc registration. Runs as root.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/arm64-cache.sh"
source "$here/lib/apt-install.sh"

packages=(debootstrap qemu-user-static)
apt_install_missing "${packages[@]}"

# The emulator for arm64 programs, as Debian's qemu-user-static describes it, with
# the F flag. Registered once per boot of the machine.
binfmt=/proc/sys/fs/binfmt_misc
if [ ! -f "$binfmt/register" ]; then
  mount -t binfmt_misc binfmt_misc "$binfmt"
fi
if [ ! -f "$binfmt/qemu-aarch64" ]; then
  rule="$(cat /usr/lib/binfmt.d/qemu-aarch64.conf)"
  case "${rule##*:}" in *F*) ;; *) echo "qemu-aarch64's binfmt rule has no F flag: $rule" >&2; exit 1 ;; esac
  echo "$rule" >"$binfmt/register"
fi
grep -q '^flags:.*F' "$binfmt/qemu-aarch64" || { echo "qemu-aarch64 is registered without the F flag" >&2; exit 1; }

entry="$(arm64_cache_entry arm64-root "$0")"
arm64_cache_lock arm64-root

if [ -f "$entry/.complete" ]; then
  echo "$entry"
  exit 0
fi
arm64_cache_prune arm64-root "$entry"
stage="$entry.partial"
arm64_cache_remove "$stage"
started=$SECONDS
step() { echo "== $* ($((SECONDS - started)) s)" >&2; }

# The mirror the system itself installs from.
mirror="$(sed -n 's/^URIs:[[:space:]]*\([^[:space:]]*\).*/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null |
          grep -v security | head -n1 || true)"
if [ -z "$mirror" ]; then
  mirror="$(sed -n 's/^deb[[:space:]]\+\([^[:space:]]*\)[[:space:]]\+bookworm[[:space:]].*/\1/p' \
            /etc/apt/sources.list 2>/dev/null | head -n1 || true)"
fi
[ -n "$mirror" ] || { echo "no Debian mirror for bookworm in the apt sources" >&2; exit 1; }

step "debootstrap arm64 bookworm"
debootstrap --arch=arm64 --variant=minbase bookworm "$stage" "$mirror" >"$stage.log" 2>&1 ||
  { tail -20 "$stage.log" >&2; exit 1; }
step "wine64 for arm64"
cp /etc/resolv.conf "$stage/etc/resolv.conf"
chroot "$stage" /usr/bin/env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends wine64 >>"$stage.log" 2>&1 ||
  { tail -20 "$stage.log" >&2; exit 1; }
chroot "$stage" apt-get clean
chroot "$stage" dpkg-query -W -f='${Package} ${Version}\n' wine64 libwine >"$stage/.packages"
# Wine starts its server through a shell script, which this machine's shell would
# run outside the emulator and so start this machine's own wineserver: the server
# for arm64 itself stands in its place.
ln -sfn wineserver64 "$stage/usr/lib/wine/wineserver"
# From here on the root is never entered with chroot: the folders for the kernel,
# temporary files and homes are this machine's.
for folder in dev proc sys run tmp root home mnt media srv opt; do
  arm64_cache_remove "${stage:?}/$folder"
done
# The root's own top-level folders; scripts/arm64-mounts.sh shows every other one of
# this machine's in the root.
(cd "$stage" && find . -mindepth 1 -maxdepth 1 ! -name '.*' -printf '%f\n' | sort) >"$stage/.own-folders"
rm -f "$stage.log"
touch "$stage/.complete"
mv "$stage" "$entry"
step "done: $entry"
echo "$entry"
