#!/usr/bin/env bash
# Makes a minimal arm64 Debian root of this system's release with Debian's Wine for
# arm64 in it, and prints its folder. Its programs run here through Debian's
# qemu-user-static, registered with the kernel's binfmt_misc with the F flag (the
# emulator is opened once, at registration, so that it needs no copy inside the root). The ARM64 build wraps the
# root's Wine (cmake/Arm64Wine.cmake) with QEMU_LD_PREFIX set to the root: the
# emulator then looks every absolute path up in the root first and falls back to
# this machine's, so that no chroot is needed. This machine's other top-level
# folders appear in the root through bind mounts in a mount namespace of the
# wrapper's own (scripts/arm64-mounts.sh).
#
# The root is made with debootstrap of the system's own release from the system's
# Debian mirror, with the packages of scripts/arm64-pins.txt at the versions given
# there, and kept in the machine's cache (scripts/lib/arm64-cache.sh) under the hash of
# this script and those versions, so that the next run takes seconds. Nothing is
# written outside the cache folder but by apt-get install and the binfmt_misc
# registration. Runs as root.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/debian-release.sh"
source "$here/lib/apt-install.sh"
source "$here/lib/arm64-pins.sh"
source "$here/lib/arm64-cache.sh"
source "$here/lib/preflight.sh"

release="$(arm64_pins_release)"
arm64_pins_install root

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
# Another package's rule without F, or one disabled, stops the script, as the preflight says.
preflight_binfmt "$binfmt" >&2 || exit 1
preflight_cache_place "$arm64_cache_dir" >&2 || exit 1
key="$(arm64_cache_key "$0" root)"
entry="$(arm64_cache_entry arm64-root "$key")"
arm64_cache_lock arm64-root

if arm64_cache_done "$entry"; then
  echo "$entry"
  exit 0
fi
arm64_cache_prune arm64-root "$entry"
stage="$entry.partial"
apt_state="$entry.apt"
arm64_cache_remove "$stage"
arm64_cache_remove "$apt_state"
started=$SECONDS
step() { echo "== $* ($((SECONDS - started)) s)" >&2; }

# The pinned packages for arm64, asked of the archive before the root is made.
step "the archive's packages for arm64"
debian_private_apt "$apt_state" "$release" deb arm64
arm64_packages=()
while read -r name version; do
  # shellcheck disable=SC2046  # one word per version
  arm64_pins_offered "$name" "$version" \
    $(apt-cache "${debian_apt_options[@]}" madison "$name" | awk -F'|' '{ gsub(/ /, "", $2); print $2 }') || exit 1
  arm64_packages+=("$name=$version")
done < <(arm64_pins root arm64)
arm64_cache_remove "$apt_state"

mirror="$(debian_release_mirror "$release")"
step "debootstrap arm64 $release"
debootstrap --arch=arm64 --variant=minbase "$release" "$stage" "$mirror" >"$stage.log" 2>&1 ||
  { tail -20 "$stage.log" >&2; exit 1; }
step "${arm64_packages[*]} for arm64"
cp /etc/resolv.conf "$stage/etc/resolv.conf"
chroot "$stage" /usr/bin/env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "${arm64_packages[@]}" >>"$stage.log" 2>&1 ||
  { tail -20 "$stage.log" >&2; exit 1; }
chroot "$stage" apt-get clean
# Every package of the root with its version, the base that debootstrap chose too.
chroot "$stage" dpkg-query -W >"$stage/.packages"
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
arm64_cache_finish "$stage" "$entry" "$key"
step "done: $entry"
echo "$entry"
