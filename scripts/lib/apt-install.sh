# shellcheck shell=bash
# Sourced: installs Debian packages, as root and without questions. A package is named
# alone, or as <package>=<version> for exactly that version (scripts/lib/arm64-pins.sh).

# apt_missing <package>…: those of the packages that are not installed (at that
# version), one a line.
apt_missing() {
  local p name status
  for p in "$@"; do
    name="${p%%=*}"
    status="$(dpkg-query -W -f='${Status} ${Version}' "$name" 2>/dev/null)" || status=
    if [ "$name" = "$p" ]; then
      [[ "$status" == "install ok installed "* ]] || echo "$p"
    else
      [ "$status" = "install ok installed ${p#*=}" ] || echo "$p"
    fi
  done
}

apt_update() {
  DEBIAN_FRONTEND=noninteractive apt-get update -qq
}

# apt_install <package>…: installs them, another version of one up or down as named.
apt_install() {
  echo "installing: $*" >&2
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends --allow-downgrades "$@" >/dev/null
}

# apt_install_missing <package>…: installs those that are missing; quick when all are there.
apt_install_missing() {
  local missing
  mapfile -t missing < <(apt_missing "$@")
  ((${#missing[@]})) || return 0
  apt_update
  apt_install "${missing[@]}"
}
