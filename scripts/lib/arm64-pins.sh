# shellcheck shell=bash
# Sourced after debian-release.sh and apt-install.sh: the package versions that the
# ARM64 toolchain and the arm64 root are made from, as scripts/arm64-pins.txt gives
# them, and what the cache key takes from them.
arm64_pins_file="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/arm64-pins.txt"

# arm64_pins <part> <kind>: "<package> <version>" for each pin of the part
# (toolchain, root) and kind (source, package, arm64).
arm64_pins() {
  awk -v part="$1" -v kind="$2" '$1 == part && $2 == kind { print $3, $4 }' "$arm64_pins_file"
}

# arm64_pins_release: the system's release, when the pins are for it.
arm64_pins_release() {
  local pinned system
  pinned="$(awk '$1 == "release" { print $2 }' "$arm64_pins_file")"
  system="$(debian_release)" || return 1
  if [ "$pinned" != "$system" ]; then
    echo "arm64 pins: $arm64_pins_file is for Debian $pinned, this system is $system: write $system and the versions its archive offers there" >&2
    return 1
  fi
  echo "$system"
}

# arm64_pins_offered <package> <pinned version> [<offered version>…]: true when the
# archive offers the pinned version; else one line that says what to do.
arm64_pins_offered() {
  local package=$1 pinned=$2 offered
  shift 2
  for offered in "$@"; do
    [ "$offered" = "$pinned" ] && return 0
  done
  offered="$*"
  offered="${offered// /, }"
  echo "arm64 pins: $package is pinned at $pinned, the archive offers ${offered:-no version}:" \
       "write the version to build with into $arm64_pins_file" >&2
  return 1
}

# arm64_pins_install <part>: installs the part's packages of this machine that are not
# installed at their pinned version; stops with a line for each the archive no longer offers.
arm64_pins_install() {
  local name version stale=0 pinned missing
  mapfile -t pinned < <(arm64_pins "$1" package | tr ' ' '=')
  mapfile -t missing < <(apt_missing "${pinned[@]}")
  ((${#missing[@]})) || return 0
  apt_update
  while read -r name version; do
    # shellcheck disable=SC2046  # one word per version
    arm64_pins_offered "$name" "$version" $(apt-cache madison "$name" | awk -F'|' '{ gsub(/ /, "", $2); print $2 }') ||
      stale=1
  done < <(printf '%s\n' "${missing[@]}" | tr '=' ' ')
  ((stale == 0)) || return 1
  apt_install "${missing[@]}"
}

# arm64_pins_key <part>: what a cache entry of the part is made from: the release and
# this machine's architecture, the part's pins, and the installed version of every
# package built from the same source as a pinned package of this machine (clang-16's
# libraries and headers with it).
arm64_pins_key() {
  local release sources
  release="$(arm64_pins_release)" || return 1
  echo "release $release $(dpkg --print-architecture)"
  awk -v part="$1" '$1 == part { print "pin", $2, $3, $4 }' "$arm64_pins_file"
  # shellcheck disable=SC2046  # one word per package
  sources="$(dpkg-query -W -f='${source:Package}\n' $(arm64_pins "$1" package | cut -d' ' -f1) 2>/dev/null |
             sort -u || true)"
  dpkg-query -W -f='${source:Package} ${Package} ${Version} ${Status}\n' |
    awk -v sources="$sources" '
      BEGIN { n = split(sources, s, "\n"); for (i = 1; i <= n; i++) wanted[s[i]] = 1 }
      $1 in wanted && $4 == "install" && $6 == "installed" { print "installed", $2, $3 }' | sort
}
