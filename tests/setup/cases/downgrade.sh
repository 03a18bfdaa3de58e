#!/usr/bin/env bash
# Over a newer installed version (the entry's DisplayVersion 9.1.0, its first-logon
# step at 9,1,0,0), a silent setup stops with 8 and changes nothing; with /DOWNGRADE
# it installs, and the first-logon step's version does not go down.
source "$(dirname "$0")/../fixtures.sh" "$@"
setup_begin
expect_setup 0
setup_reg add "$uninstall_key" /v DisplayVersion /d 9.1.0 /f
setup_reg add "HKLM\\$active_setup_key" /v Version /d 9,1,0,0 /f
snapshot "$work/newer"
expect_setup 8
snapshot "$work/after"
same_snapshot "$work/newer" "$work/after" "the setup over a newer version"
expect_setup 0 /DOWNGRADE
[ "$(reg_value "$uninstall_key" DisplayVersion)" = "$KELVANE_PACKAGE_VERSION" ] ||
  fail "after the downgrade the entry's version is $(reg_value "$uninstall_key" DisplayVersion)"
version="$(reg_value "HKLM\\$active_setup_key" Version)"
[ "$version" = "9,1,0,0" ] || fail "after the downgrade the first-logon step's version is $version, not 9,1,0,0"
echo "setup: over 9.1.0: /S -> 8, nothing changed; /S /DOWNGRADE -> 0, the first-logon step stays at $version"
