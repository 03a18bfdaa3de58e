#!/usr/bin/env bash
# Signs Windows programs and modules in place with the release certificate
# (Authenticode, SHA-256), when one is configured; scripts/package.sh and the setup's
# build (for its uninstaller) call it.
#
#   KELVANE_SIGN_PFX=cert.pfx KELVANE_SIGN_PASSWORD_FILE=pass.txt scripts/sign-file.sh FILE...
#
# KELVANE_SIGN_PFX           the certificate with its private key (PKCS#12)
# KELVANE_SIGN_PASSWORD_FILE a file whose first line is the key's password; osslsigncode
#                            reads it there, so that it is on no command line
# KELVANE_SIGN_TIMESTAMP_URL an RFC 3161 time-stamp server, used only when given
set -euo pipefail

: "${KELVANE_SIGN_PFX:?names no certificate}"
: "${KELVANE_SIGN_PASSWORD_FILE:?the certificate needs a password file}"
[ -r "$KELVANE_SIGN_PFX" ] || { echo "sign-file: cannot read $KELVANE_SIGN_PFX" >&2; exit 1; }
[ -r "$KELVANE_SIGN_PASSWORD_FILE" ] || { echo "sign-file: cannot read the password file" >&2; exit 1; }
timestamp=()
if [ -n "${KELVANE_SIGN_TIMESTAMP_URL:-}" ]; then
  timestamp=(-ts "$KELVANE_SIGN_TIMESTAMP_URL")
fi
for file in "$@"; do
  signed="$file.signed"
  rm -f -- "$signed"
  osslsigncode sign -pkcs12 "$KELVANE_SIGN_PFX" -readpass "$KELVANE_SIGN_PASSWORD_FILE" -h sha256 \
    "${timestamp[@]}" -in "$file" -out "$signed" >/dev/null || {
    rm -f -- "$signed"
    echo "sign-file: osslsigncode could not sign $file" >&2
    exit 1
  }
  mv -- "$signed" "$file"
done
