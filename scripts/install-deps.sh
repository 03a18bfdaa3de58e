#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, as root, without questions.
# Quick when everything is there already.
set -euo pipefail
source "$(dirname "$0")/lib/apt-install.sh"

# locales: the definitions from which the build generates the locales of its
# code-page Wine prefixes (localedef itself is in libc-bin).
packages=(cmake make g++-mingw-w64-x86-64 wine wine64 xvfb xauth xdotool x11-apps googletest netpbm
          imagemagick libstb-dev nlohmann-json3-dev clang libclang-rt-14-dev zip unzip python3 locales
          nsis osslsigncode openssl 7zip shellcheck)

apt_install_missing "${packages[@]}"
