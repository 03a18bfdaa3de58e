#!/usr/bin/env bash
# Every way a silent setup stops before anything changes, each with its own exit code:
# the host runs (2); an option not understood, or a value that cannot work, among them
# a /D= that names a file or a folder whose module folder is a file (4); another setup
# or uninstaller runs (1618). After all of them no file and no key has changed, and the
# dry run names the option at fault.
source "$(dirname "$0")/../fixtures.sh" "$@"
setup_begin
setup_baseline

setup_host_start
expect_setup 2
setup_host_stop

mkdir -p "$drive_c/Blocked" "$drive_c/Tools"
touch "$drive_c/Blocked/$KELVANE_PLUGIN_SUBFOLDER" "$drive_c/Tools/notes.txt"
snapshot "$work/before"
while read -r options; do
  expect_setup 4 "$options"
done <<'EOT'
/FOO
/MODUL=PH6
/s
/MODULE=PH5
/MODULE=PH6 /MODULE=PH7
/DOWNGRADE /DOWNGRADE
"/APPDIR=Kelvane 4"
/APPDIR="C:\Apps\Kelvane 4" /APPDIR="C:\Apps\Other"
/D=Plugins
/D=C:Plugins
/D=\Plugins
"/D=C:\Plugins"
/D="C:\Plugins"
/D=Q:\Plugins
/D=\\nohost\noshare\Plugins
/D=C:\Plugins /MODULE=PH6
/MODULE=PH6 "/D=C:\Plugins"
/D=C:\Tools\notes.txt
/D=C:\Blocked
EOT
# An application folder that the code page (1252 here) cannot spell, and that has no
# short name since it does not exist: the settings file could never name it.
status=0
setup_wine "$setup" /S '/APPDIR=C:\Программы\Kelvane 4' >"$work/typed.out" 2>&1 || status=$?
[ "$status" = 4 ] || fail "the setup with an /APPDIR= that code page 1252 cannot spell ended with $status, not 4: $(cat "$work/typed.out")"
echo "setup: /S /APPDIR=C:\\Программы\\Kelvane 4 (code page 1252) -> 4"

# Another setup or uninstaller holds the lock: the second waits for none and changes nothing.
setup_lock_hold
expect_setup 1618
expect_setup 1618 /MODULE=PH5
setup_lock_release

snapshot "$work/stopped"
same_snapshot "$work/before" "$work/stopped" "a setup that stopped changed files or keys"

# The dry run says which option and why.
setup_wine "$build/tools/$KELVANE_CHECK_FILE" --setup-plan /S '/D=C:\Tools\notes.txt' >"$work/plan.out" 2>&1 || true
tr -d '\r' <"$work/plan.out" | grep -qF '/D= names "C:\Tools\notes.txt", which is a file, not a folder.' ||
  fail "the dry run of /D= naming a file says: $(cat "$work/plan.out")"
echo "setup: every refusal changed nothing; the dry run names /D= for a file"
