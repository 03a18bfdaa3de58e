# shellcheck shell=bash
# Sourced by the scripts' tests: a check against a known answer, and the verdict.

failures=0
# expect <what> <expected> <actual>: notes a failure, with both values, when they differ.
expect() {
  local what=$1 expected=$2 actual=$3
  if [ "$expected" != "$actual" ]; then
    printf 'FAIL %s\n  expected: %q\n  actual:   %q\n' "$what" "$expected" "$actual" >&2
    failures=$((failures + 1))
  fi
}

# expect_done <name>: ends the test, failing when a check failed.
expect_done() {
  if ((failures)); then
    echo "$failures of the $1's checks failed" >&2
    exit 1
  fi
  echo "$1: all checks passed"
}
