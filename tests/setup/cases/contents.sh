#!/usr/bin/env bash
# What the setup holds, as 7-Zip unpacks it: the tested files, byte for byte, unsigned,
# and the guide's edition for the installed folder, which names no file of the zip's
# that is not installed; both editions say for whom the ARM64 module is.
source "$(dirname "$0")/../fixtures.sh" "$@"
work="$(mktemp -d "${TMPDIR:-/tmp}/kelvane4-setup.XXXXXX")"
at_exit rm -rf "$work"
mkdir "$work/unpacked" "$work/zip"
(cd "$work/unpacked" && 7zz x -y "$setup" >/dev/null) || fail "7-Zip cannot unpack the setup"
(cd "$work/zip" && unzip -q "$zip")
for file in "$KELVANE_EARLIER_MODULE.8be" "$KELVANE_LATER_MODULE.8be" "$KELVANE_LATER_ARM64_MODULE.8be" \
  "$KELVANE_CHECK_FILE"; do
  cmp "$(find "$work/unpacked" -name "$file" | head -n 1)" "$work/zip/$file" || fail "the setup's $file is not the package's"
done
cmp "$work/zip/$KELVANE_EARLIER_MODULE.8be" "$build/modules/$KELVANE_EARLIER_MODULE.8be" || fail "the package's module is not the build's"
cmp "$work/zip/$KELVANE_CHECK_FILE" "$build/tools/$KELVANE_CHECK_FILE" || fail "the package's check program is not the build's"
cmp "$(find "$work/unpacked" -name INSTALL.txt | head -n 1)" "$KELVANE_PACKAGE_DIR/setup/INSTALL.txt" ||
  fail "the setup's INSTALL.txt is not the installed edition"
for name in Plugin.ini.example SHA256SUMS; do
  grep -q "$name" "$KELVANE_PACKAGE_DIR/INSTALL.txt" || fail "the zip's guide does not name $name"
  ! grep -q "$name" "$KELVANE_PACKAGE_DIR/setup/INSTALL.txt" || fail "the installed guide names $name, which is not installed"
done
grep -q "Uninstall.exe" "$KELVANE_PACKAGE_DIR/setup/INSTALL.txt" || fail "the installed guide does not list Uninstall.exe"
for guide in "$KELVANE_PACKAGE_DIR/INSTALL.txt" "$KELVANE_PACKAGE_DIR/setup/INSTALL.txt"; do
  tr -s '\r\n ' ' ' <"$guide" | grep -qF "$KELVANE_LATER_ARM64_MODULE.8be where Adobe Photoshop runs as an ARM64 program" ||
    fail "$(basename "$(dirname "$guide")")/INSTALL.txt does not say for whom the setup installs $KELVANE_LATER_ARM64_MODULE.8be"
done
! osslsigncode extract-signature -in "$setup" -out "$work/signature" >/dev/null 2>&1 || fail "the setup is signed"
echo "setup: holds the three modules, $KELVANE_CHECK_FILE and INSTALL.txt as packaged, and no signature"
