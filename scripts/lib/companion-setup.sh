# shellcheck shell=bash
# Sourced: puts a companion where the modules look for it in a Wine prefix, and
# reads what the companion stand-in recorded. Source "$build/shared-names.sh" first;
# the functions that touch the prefix use WINEPREFIX.
#
# wine_windows_path PATH
#     Prints PATH as a program under Wine sees it: C:\… below $WINEPREFIX/drive_c,
#     Z:\… (the Linux root) anywhere else. PATH need not exist yet.
# companion_settings_file USER
#     Prints the Linux path of the Wine user USER's settings file, which names the
#     folder of the companion.
# companion_write_settings USER FOLDER
#     Writes that settings file (CR LF line ends): section General, ApplicationPath
#     the Windows path of the Linux folder FOLDER.
# companion_install PROGRAM FOLDER
#     Copies PROGRAM into FOLDER (made if missing) under the companion's file name,
#     and removes a record log left there by an earlier stand-in.
# companion_wait_for_record FOLDER SECONDS
#     Waits until the stand-in in FOLDER has written one complete record, for at most
#     SECONDS; returns 1 when none came in that time.
# companion_record_field FOLDER KEY
#     Prints the value of KEY in the first record of the stand-in in FOLDER.
# companion_received_ok FOLDER FILE SECONDS
#     Waits, as companion_wait_for_record does, for the stand-in in FOLDER to record
#     its start, and checks that it was started on FILE (a Linux path) and judged it
#     "ok"; otherwise prints what it saw and returns 1.

source "$(dirname "${BASH_SOURCE[0]}")/wait-until.sh"

wine_windows_path() {
  local path drive_c
  path="$(realpath -m -- "$1")"
  if [ -n "${WINEPREFIX:-}" ]; then
    drive_c="$(realpath -m -- "$WINEPREFIX/drive_c")"
    case "$path" in
      "$drive_c") printf 'C:%s' "\\"; return ;;
      "$drive_c"/*) path="${path#"$drive_c"/}"; printf 'C:\\%s' "${path//\//\\}"; return ;;
    esac
  fi
  printf 'Z:%s' "${path//\//\\}"
}

companion_settings_file() {
  printf '%s/drive_c/users/%s/%s/%s' "${WINEPREFIX:?}" "$1" "${KELVANE_SETTINGS_FOLDER:?}" "${KELVANE_SETTINGS_FILE:?}"
}

companion_write_settings() {
  local file
  file="$(companion_settings_file "$1")"
  mkdir -p "$(dirname "$file")"
  printf '[General]\r\nApplicationPath=%s\r\n' "$(wine_windows_path "$2")" >"$file"
}

companion_install() {
  mkdir -p "$2"
  cp "$1" "$2/${KELVANE_COMPANION_FILE:?}"
  rm -f "$2/received.log"
}

companion_record_complete() {
  grep -qx end "$1/received.log" 2>/dev/null
}

companion_wait_for_record() {
  wait_until "$2" companion_record_complete "$1"
}

companion_record_field() {
  sed -n "s/^$2 //p" "$1/received.log" | head -n 1
}

companion_received_ok() {
  local file
  companion_wait_for_record "$1" "$3" || { echo "the stand-in left no complete record"; return 1; }
  file="$(companion_record_field "$1" file)"
  [ "$file" = "$(wine_windows_path "$2")" ] || { echo "the stand-in got $file"; return 1; }
  [ "$(companion_record_field "$1" verdict)" = ok ] || { echo "the stand-in's verdict: $(cat "$1/received.log")"; return 1; }
}
