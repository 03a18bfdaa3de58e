# shellcheck shell=bash
# Sourced: one cleanup list for the script that sources it, run once when it exits,
# whichever way, the last added first. Each entry is a command and its arguments,
# kept as words (no text is evaluated), so that paths with blanks pass whole.
#
#   at_exit COMMAND [ARGUMENT...]   adds an entry
cleanup_entries=()

at_exit() {
  local IFS=$'\x1f'
  cleanup_entries+=("$*")
}

cleanup_run() {
  local i words
  for ((i = ${#cleanup_entries[@]} - 1; i >= 0; i--)); do
    IFS=$'\x1f' read -r -a words <<<"${cleanup_entries[i]}"
    "${words[@]}" || true
  done
  cleanup_entries=()
}

trap cleanup_run EXIT
