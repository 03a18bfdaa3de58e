#!/usr/bin/env bash
# Makes the release package from what the builds made, and builds nothing: the build
# target release_package runs it (package/CMakeLists.txt), scripts/package.sh through
# that target. Writes dist/Kelvane4-<version>-win64.zip: both x64 modules, the ARM64
# module (from build-arm64/ or $KELVANE_ARM64_BUILD_DIR) and the check program as
# built, INSTALL.txt, Plugin.ini.example and SHA256SUMS; the same commit always gives
# the same bytes: every entry has the commit's time, mode 0644 and a fixed place in the
# zip. Beside it the setup program Kelvane4-<version>-setup.exe (package/setup/), and
# SHA256SUMS of both.
#
#   make-package.sh BUILD_DIR
#
# The package goes to BUILD_DIR/dist (or $KELVANE_DIST_DIR); $SOURCE_DATE_EPOCH, when
# set, replaces the commit's time. With KELVANE_SIGN_PFX and KELVANE_SIGN_PASSWORD_FILE
# (see scripts/sign-file.sh) the modules, the check program, the uninstaller and the
# setup are signed; without them nothing is.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$1"
arm64_build="${KELVANE_ARM64_BUILD_DIR:-$root/build-arm64}"
dist="${KELVANE_DIST_DIR:-$build/dist}"
source "$build/package/package-info.sh"
source "$build/package/setup-info.sh"
source "$build/shared-names.sh"
epoch="${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}"
for module in $KELVANE_PACKAGE_ARM64_MODULES; do
  [ -f "$arm64_build/modules/$module.8be" ] ||
    { echo "make-package: no $arm64_build/modules/$module.8be: run scripts/build-arm64.sh --module-only first" >&2; exit 1; }
done

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
# The guide first, as a user browsing the zip sees it; the sums last.
files=(INSTALL.txt)
for module in $KELVANE_PACKAGE_MODULES; do
  files+=("$module.8be")
  cp "$build/modules/$module.8be" "$stage/"
done
for module in $KELVANE_PACKAGE_ARM64_MODULES; do
  files+=("$module.8be")
  cp "$arm64_build/modules/$module.8be" "$stage/"
done
files+=("$KELVANE_CHECK_FILE")
cp "$build/tools/$KELVANE_CHECK_FILE" "$stage/"
files+=(Plugin.ini.example)
signed=()
if [ -n "${KELVANE_SIGN_PFX:-}" ]; then
  (cd "$stage" && "$root/scripts/sign-file.sh" ./*.8be "$KELVANE_CHECK_FILE")
  signed=(-DKELVANE_SIGN_COMMAND="\"$root/scripts/sign-file.sh\" \"%1\"")
fi
cp "$KELVANE_PACKAGE_DIR/INSTALL.txt" "$KELVANE_PACKAGE_DIR/Plugin.ini.example" "$stage/"
# The guide's edition for the installed folder, for the setup only.
mkdir "$stage/setup"
cp "$KELVANE_PACKAGE_DIR/setup/INSTALL.txt" "$stage/setup/"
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

# The setup holds the same files as the zip; it keeps no file time (SetDateSave off).
setup="$KELVANE_SETUP_NAME.exe"
makensis -V2 -DKELVANE_NAMES="$KELVANE_SETUP_NAMES" -DKELVANE_STAGE="$stage" \
  -DKELVANE_OUTFILE="$stage/$setup" "${signed[@]}" "$KELVANE_SETUP_SCRIPT" >"$stage/makensis.log" || {
  cat "$stage/makensis.log" >&2
  exit 1
}
if [ -n "${KELVANE_SIGN_PFX:-}" ]; then
  "$root/scripts/sign-file.sh" "$stage/$setup"
fi
chmod 0644 "$stage/$setup"
mv "$stage/$setup" "$dist/$setup"
(cd "$dist" && sha256sum -- "$KELVANE_PACKAGE_NAME.zip" "$setup" >SHA256SUMS)
echo "package: $zip"
unzip -l "$zip"
echo "setup: $dist/$setup"
