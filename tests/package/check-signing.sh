#!/usr/bin/env bash
# The release package signed with a certificate made here and thrown away: every
# module, the check program, the uninstaller and the setup carry a SHA-256
# Authenticode signature that osslsigncode verifies against that certificate;
# without its signature each module is the module the tests ran, byte for byte;
# the password is printed nowhere; and the signed setup still passes its own
# integrity check under Wine.
#
#   tests/package/check-signing.sh
#
# scripts/test.sh runs it inside its Wine session of the build's prefix.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${KELVANE_BUILD_DIR:-$root/build}"
arm64_build="${KELVANE_ARM64_BUILD_DIR:-$root/build-arm64}"

fail() {
  echo "FAIL (signing): $*" >&2
  exit 1
}
work="$(mktemp -d "${TMPDIR:-/tmp}/kelvane4-signing.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# A self-signed code-signing certificate, its key in a PKCS#12 file under a random password.
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" -days 2 \
  -subj "/CN=Kelvane 4 test signer" -addext "extendedKeyUsage=codeSigning" 2>"$work/openssl.log" ||
  fail "openssl req: $(cat "$work/openssl.log")"
head -c 18 /dev/urandom | base64 >"$work/password"
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -out "$work/cert.pfx" \
  -passout "file:$work/password" || fail "openssl pkcs12"
rm "$work/key.pem"

KELVANE_BUILD_DIR="$build" KELVANE_ARM64_BUILD_DIR="$arm64_build" KELVANE_DIST_DIR="$work/dist" KELVANE_SIGN_PFX="$work/cert.pfx" \
  KELVANE_SIGN_PASSWORD_FILE="$work/password" "$root/scripts/package.sh" >"$work/package.log" 2>&1 || {
  cat "$work/package.log" >&2
  fail "scripts/package.sh failed"
}
! grep -rqF "$(cat "$work/password")" "$work/package.log" "$work/dist" || fail "the password was printed or stored"
source "$build/shared-names.sh"
source "$build/package/package-info.sh"
source "$build/package/setup-info.sh"

verify() {
  { osslsigncode verify -CAfile "$work/cert.pem" -in "$1" >"$work/verify.log" 2>&1 &&
    grep -q 'digest algorithm *: *SHA256' "$work/verify.log"; } ||
    fail "$(basename "$1") is not signed with the certificate: $(cat "$work/verify.log")"
}
setup="$work/dist/$KELVANE_SETUP_NAME.exe"
verify "$setup"
(cd "$work/dist" && sha256sum --strict -c SHA256SUMS >/dev/null) || fail "dist/SHA256SUMS"
mkdir "$work/zip" "$work/setup"
unzip -q "$work/dist/$KELVANE_PACKAGE_NAME.zip" -d "$work/zip"
(cd "$work/zip" && sha256sum --strict -c SHA256SUMS >/dev/null) || fail "the zip's SHA256SUMS"
(cd "$work/setup" && 7zz x -y "$setup" >/dev/null) || fail "7-Zip cannot unpack the setup"
for module in $KELVANE_PACKAGE_MODULES; do
  in_setup="$(find "$work/setup" -name "$module.8be")"
  verify "$work/zip/$module.8be"
  cmp "$work/zip/$module.8be" "$in_setup" || fail "the zip and the setup hold different $module.8be"
  osslsigncode remove-signature -in "$in_setup" -out "$work/unsigned.8be" >/dev/null
  cmp "$work/unsigned.8be" "$build/modules/$module.8be" || fail "$module.8be is not the tested module and a signature"
  rm "$work/unsigned.8be"
done
# The ARM64 module is in the zip only.
for module in $KELVANE_PACKAGE_ARM64_MODULES; do
  verify "$work/zip/$module.8be"
  osslsigncode remove-signature -in "$work/zip/$module.8be" -out "$work/unsigned.8be" >/dev/null
  cmp "$work/unsigned.8be" "$arm64_build/modules/$module.8be" || fail "$module.8be is not the tested module and a signature"
  rm "$work/unsigned.8be"
done
verify "$(find "$work/setup" -name "$KELVANE_CHECK_FILE")"
verify "$(find "$work/setup" -name Uninstall.exe)"
echo "signing: the setup, the modules, $KELVANE_CHECK_FILE and the uninstaller verify against the test certificate;" \
  "unsigned, the modules are the tested ones"

# NSIS checks its own bytes before anything else; a wrong option then stops it at once.
status=0
"$build/wine-run" "$setup" /S /MODULE=PH5 </dev/null >"$work/setup.out" 2>&1 || status=$?
[ "$status" = 4 ] || fail "the signed setup ended with $status, not 4 (a wrong option): $(cat "$work/setup.out")"
echo "signing: the signed setup passes its integrity check and reads its options"
