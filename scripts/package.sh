#!/usr/bin/env bash
# Builds the modules through the same build as the tests and writes the release
# package dist/Kelvane4-<version>-win64.zip: both modules and the check program as
# built, INSTALL.txt, Plugin.ini.example and SHA256SUMS. The same commit always
# gives the same bytes: every entry has the commit's time, mode 0644 and a fixed
# place in the zip.
#
#   ./scripts/package.sh
#
# The zip goes to dist/ (or $KELVANE_DIST_DIR); $SOURCE_DATE_EPOCH, when set,
# replaces the commit's time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELVANE_BUILD_DIR:-$root/build}"
dist="${KELVANE_DIST_DIR:-$root/dist}"

"$root/scripts/install-deps.sh"
KELVANE_BUILD_DIR="$build" "$root/scripts/build.sh"
source "$build/package/package-info.sh"
source "$build/shared-names.sh"
epoch="${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}"

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
# The guide first, as a user browsing the zip sees it; the sums last.
files=(INSTALL.txt)
for module in $KELVANE_PACKAGE_MODULES; do
  files+=("$module.8be")
  cp "$build/modules/$module.8be" "$stage/"
done
files+=("$KELVANE_CHECK_FILE")
cp "$build/tools/$KELVANE_CHECK_FILE" "$stage/"
files+=(Plugin.ini.example)
cp "$KELVANE_PACKAGE_DIR/INSTALL.txt" "$KELVANE_PACKAGE_DIR/Plugin.ini.example" "$stage/"
(cd "$stage" && sha256sum -- "${files[@]}" >SHA256SUMS)
files+=(SHA256SUMS)

# Zip keeps each file's mode and its time as local time: both are fixed here.
(
  cd "$stage"
  chmod 0644 -- "${files[@]}"
  touch -d "@$epoch" -- "${files[@]}"
  TZ=UTC zip -X -D -9 -q package.zip -- "${files[@]}"
)
mkdir -p "$dist"
zip="$dist/$KELVANE_PACKAGE_NAME.zip"
mv "$stage/package.zip" "$zip"
echo "package: $zip"
unzip -l "$zip"
