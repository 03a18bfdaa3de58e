#!/usr/bin/env bash
# The pinned package versions' sourced helpers against known answers: the pins of a
# part read from the file, the one line when the archive no longer offers a pinned
# version or the pins are for another release, which packages count as missing, and
# what the cache key takes from the pins and from what is installed.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../scripts/lib/debian-release.sh"
source "$here/../../scripts/lib/apt-install.sh"
source "$here/../../scripts/lib/arm64-pins.sh"
source "$here/expect.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvane4-arm64-pins.XXXXXX")
trap 'rm -rf "$work"' EXIT
release="$(debian_release)"
bash_version="$(dpkg-query -W -f='${Version}' bash)"
arm64_pins_file="$work/pins.txt"
cat >"$arm64_pins_file" <<PINS
# a comment
release $release
tools source a-source 1:2.0-1~deb12u1
tools package bash $bash_version
tools package libc-bin $(dpkg-query -W -f='${Version}' libc-bin)
other package b 3
other arm64 c 4+b1
PINS

expect "a part's packages" "bash $bash_version"$'\n'"libc-bin $(dpkg-query -W -f='${Version}' libc-bin)" \
  "$(arm64_pins tools package)"
expect "a part's sources" "a-source 1:2.0-1~deb12u1" "$(arm64_pins tools source)"
expect "the root's arm64 packages" "c 4+b1" "$(arm64_pins other arm64)"
expect "a kind the part has not" "" "$(arm64_pins other source)"
expect "the release" "$release" "$(arm64_pins_release 2>&1)"

# The archive's versions against the pinned one: nothing to say when it offers it, else
# one line with what it offers.
while IFS='|' read -r pinned offered says; do
  if [ -z "$says" ]; then
    expected=""
  else
    expected="arm64 pins: qemu-user-static is pinned at $pinned, the archive offers $says: write the version to build with into $arm64_pins_file"
  fi
  # shellcheck disable=SC2086  # one word per version
  expect "pinned $pinned, offered $offered" "$expected" "$(arm64_pins_offered qemu-user-static "$pinned" $offered 2>&1)"
done <<CASES
1:7.2+dfsg-7+deb12u18+b3|1:7.2+dfsg-7+deb12u18+b3|
1:7.2+dfsg-7+deb12u18+b3|1:7.2+dfsg-7+deb12u19 1:7.2+dfsg-7+deb12u18+b3|
1:7.2+dfsg-7+deb12u18+b3|1:7.2+dfsg-7+deb12u18|1:7.2+dfsg-7+deb12u18
1:7.2+dfsg-7+deb12u18+b3|1:7.2+dfsg-7+deb12u19 1:7.2+dfsg-7+deb12u15|1:7.2+dfsg-7+deb12u19, 1:7.2+dfsg-7+deb12u15
1:7.2+dfsg-7+deb12u18+b3||no version
CASES
arm64_pins_offered clang-16 1 2 2>/dev/null && status=0 || status=1
expect "the status when not offered" 1 "$status"

# Pins for another release.
sed -i "s/^release .*/release kelvane-test/" "$arm64_pins_file"
expect "another release" \
  "arm64 pins: $arm64_pins_file is for Debian kelvane-test, this system is $release: write $release and the versions its archive offers there" \
  "$(arm64_pins_release 2>&1)"
sed -i "s/^release .*/release $release/" "$arm64_pins_file"

# Missing: not installed, or installed at another version than named.
expect "missing packages" $'bash=0.0-kelvane\nkelvane-no-such-package' \
  "$(apt_missing bash "bash=$bash_version" bash=0.0-kelvane kelvane-no-such-package)"

# The key: the release and architecture, the part's pins, and every installed package
# built from the source of a pinned one: libc6 comes from glibc, as libc-bin does.
key="$(arm64_pins_key tools)"
expect "the key's release" "release $release $(dpkg --print-architecture)" "$(head -n1 <<<"$key")"
expect "the key's pins" \
  "pin source a-source 1:2.0-1~deb12u1"$'\n'"pin package bash $bash_version"$'\n'"pin package libc-bin $(dpkg-query -W -f='${Version}' libc-bin)" \
  "$(grep '^pin ' <<<"$key")"
expect "the pinned package installed" "installed bash $bash_version" "$(grep '^installed bash ' <<<"$key")"
expect "its source's other package" "installed libc6 $(dpkg-query -W -f='${Version}' libc6)" \
  "$(grep '^installed libc6 ' <<<"$key")"
expect "another part's package" "" "$(grep ' b ' <<<"$key")"

expect_done "ARM64 pins helper"
