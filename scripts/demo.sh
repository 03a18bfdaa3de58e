#!/usr/bin/env bash
# Shows the modules at work without the host: installs what is missing, builds,
# and exports an image through the module for the later host generation with the
# host simulator, in a Wine prefix of the demo's own (build/demo-prefix). The
# plug-in starts the companion stand-in on the exported file; the stand-in is NOT
# the real Kelvane 4 application: it checks the file and writes a PNG preview
# beside it.
#
#   ./scripts/demo.sh          export the simulator's generated test chart
#   ./scripts/demo.sh IMAGE    export IMAGE (PNG of 8 or 16 bits, or Radiance HDR)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELVANE_BUILD_DIR:-$root/build}"

if (($# > 1)); then
  echo "usage: $0 [IMAGE]" >&2
  exit 2
fi
image=""
if (($# == 1)); then
  image="$(realpath -e -- "$1" 2>/dev/null)" || {
    echo "demo: no such file: $1" >&2
    exit 2
  }
fi

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
source "$build/shared-names.sh"
source "$root/scripts/lib/companion-setup.sh"

prefix="$build/demo-prefix"
demo="$build/demo"
module="$build/modules/$KELVANE_LATER_MODULE_FILE"
mkdir -p "$demo"

# Nothing here opens a window; without a display Wine also asks nothing on its first start.
unset DISPLAY
source "$root/scripts/lib/wine-session.sh"
[ -f "$prefix/system.reg" ] || echo "demo: preparing the Wine prefix $prefix (the first time takes a while)"
wine_session_start "$prefix"
trap wine_session_stop EXIT

# The user's profile folder is C:\users\<the user name Wine uses>.
user="$(wine cmd /c 'echo %WINEUSERNAME%' </dev/null | tr -d '\r')"
profile="$prefix/drive_c/users/$user"
{ [ -n "$user" ] && [ -d "$profile" ]; } || {
  echo "demo: no profile folder for the Wine user \"$user\"" >&2
  exit 1
}

# The stand-in where the companion application would be installed, and the
# settings file that points the plug-in at it.
app="$prefix/drive_c/Program Files/Kelvane 4 stand-in"
companion_install "$build/tools/companion-standin/$KELVANE_COMPANION_FILE" "$app"
companion_write_settings "$user" "$app"

echo "== export through $(basename "$module") with the host simulator"
arguments=("$(wine_windows_path "$module")")
[ -n "$image" ] && arguments+=("$(wine_windows_path "$image")")
# The stand-in writes to the same output; it is collected in a file and shown once
# the stand-in has finished, so that the lines do not interleave.
status=0
wine "$build/tools/kelvane4-host.exe" "${arguments[@]}" </dev/null >"$demo/host.out" 2>&1 || status=$?

# After a successful export the stand-in runs on its own: wait for its record, at
# most a minute.
recorded=0
companion_wait_for_record "$app" "$((status == 0 ? 60 : 0))" && recorded=1
tr -d '\r' <"$demo/host.out"
echo

if ((!recorded)); then
  echo "== the companion stand-in left no record in $app/received.log"
  echo "   (the simulator's report above says why the export did not get that far)"
  exit 1
fi
field() { companion_record_field "$app" "$1"; }
linux_path() { realpath -m -- "$(winepath -u "$1" 2>/dev/null)"; }
verdict="$(field verdict)"
echo "== the companion stand-in (not the real application) received the file"
echo "exported  $(linux_path "$(field file)")"
[ -n "$(field kind)" ] && echo "kind      $(field kind), $(field size) pixels"
[ -n "$(field length)" ] && echo "length    $(field length)"
preview="$(field preview)"
case "$preview" in
  "none: "*) echo "preview   $preview" ;;
  *) echo "preview   $(linux_path "$preview")" ;;
esac
echo "verdict   $verdict"
[ "$status" -eq 0 ] && [ "$verdict" = ok ]
