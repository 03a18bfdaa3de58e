# shellcheck shell=bash
# Sourced: wait_until SECONDS COMMAND [ARGUMENT...]: runs COMMAND every tenth of a
# second until it succeeds; returns 0 then, or 1 when SECONDS have passed without.
# The one waiting loop of the scripts: a limit that runs out is the caller's failure
# to report, never a retry of its own.
wait_until() {
  local seconds="$1" deadline
  shift
  deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}
