#!/usr/bin/env bash
# The scripts' cleanup list and waiting loop against known answers: entries run last
# first, once, with blanks and quotes in their words kept; a wait ends as soon as its
# command succeeds and fails when its time runs out.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../scripts/lib/wait-until.sh"

failures=0
expect() {
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3" >&2
    failures=$((failures + 1))
  fi
}

work="$(mktemp -d "${TMPDIR:-/tmp}/kelvane4-script-helpers.XXXXXX")"
# A script of its own, so that its EXIT trap runs as a script's would.
cat >"$work/script.sh" <<'SCRIPT'
source "$1"
record() { printf '%s\n' "$1" >>"$2/order"; }
at_exit record first "$2"
at_exit rm -f "$2/a file with blanks"
touch "$2/a file with blanks"
at_exit record 'second $HOME "quoted"' "$2"
[ "$3" = fail ] && exit 3
exit 0
SCRIPT
for how in pass fail; do
  rm -f "$work/order"
  status=0
  bash "$work/script.sh" "$here/../../scripts/lib/cleanup.sh" "$work" "$how" || status=$?
  expect "the script's own status ($how)" "$([ "$how" = fail ] && echo 3 || echo 0)" "$status"
  # shellcheck disable=SC2016 # the words as they were added, not expanded
  expect "the cleanup list, last first ($how)" "$(printf '%s\n' 'second $HOME "quoted"' first)" "$(cat "$work/order")"
  expect "the file with blanks removed ($how)" "no" "$([ -e "$work/a file with blanks" ] && echo yes || echo no)"
done

started=$SECONDS
( sleep 0.3; touch "$work/ready" ) &
wait_until 5 test -e "$work/ready"
expect "wait_until succeeds once the command does" 0 $?
((SECONDS - started <= 2)) || { echo "FAIL wait_until took $((SECONDS - started)) s for 0.3 s" >&2; failures=$((failures + 1)); }
wait_until 1 test -e "$work/never"
expect "wait_until fails when its time runs out" 1 $?

rm -rf "$work"
[ "$failures" = 0 ] || exit 1
echo "script helpers: ok"
