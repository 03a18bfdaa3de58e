#!/usr/bin/env bash
# Builds the modules through the same builds as the tests and writes the release
# package dist/Kelvane4-<version>-win64.zip and the setup program beside it, through
# the build target release_package (scripts/lib/make-package.sh says what they hold).
#
#   ./scripts/package.sh
#
# The package goes to dist/ (or $KELVANE_DIST_DIR); $SOURCE_DATE_EPOCH and the signing
# variables are make-package.sh's.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELVANE_BUILD_DIR:-$root/build}"
arm64_build="${KELVANE_ARM64_BUILD_DIR:-$root/build-arm64}"

"$root/scripts/install-deps.sh"
KELVANE_BUILD_DIR="$build" "$root/scripts/build.sh"
KELVANE_BUILD_DIR="$build" KELVANE_ARM64_BUILD_DIR="$arm64_build" "$root/scripts/build-arm64.sh" --module-only
KELVANE_DIST_DIR="${KELVANE_DIST_DIR:-$root/dist}" KELVANE_ARM64_BUILD_DIR="$arm64_build" \
  cmake --build "$build" --target release_package
