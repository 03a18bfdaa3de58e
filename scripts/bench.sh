#!/usr/bin/env bash
# Export throughput against the disk's limit. For 8-bit RGB, 16-bit RGB, 32-bit float
# RGB and 16-bit gray it exports a generated image of about 100 megapixels through
# the built module in the host simulator under Wine, and in the same run and folder
# measures the raw limit (the same bytes in the same write sizes from a ready buffer,
# through the module's own file functions under Wine) and ImageMagick writing the
# same file from raw samples. Then it shows where the export's time goes and that
# the export's memory does not grow with the image.
#
#   ./scripts/bench.sh [--runs N] [--size WxH] [--kinds K] [--large]
#
# --runs N   runs per measurement; medians are shown (default 5)
# --size WxH the image size (default 10000x10000, 100 megapixels)
# --kinds K  only these kinds, comma-separated (default rgb8,rgb16,rgbf,gray16)
# --large    instead: one 30000 x 30000 16-bit RGB export (a 5.4 GB file) with rows
#            generated on request, checked for its exact length and exact samples
#
# Files go to build/bench-run (or $KELVANE_BENCH_DIR), which must be on a real disk.
# This script installs, builds and keeps the Wine session; bench/bench.py measures
# and reports.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELVANE_BUILD_DIR:-$root/build}"
dir="${KELVANE_BENCH_DIR:-$build/bench-run}"
case "${1:-}" in -h|--help) sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;; esac

"$root/scripts/install-deps.sh"
KELVANE_BUILD_DIR="$build" "$root/scripts/build.sh" >/dev/null
source "$build/shared-names.sh"
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"

# Its own Wine prefix, so that a test run's wineserver is never touched. The module
# finds the settings file in the Wine user's profile and starts a companion that ends
# at once.
source "$root/scripts/lib/wine-session.sh"
source "$root/scripts/lib/companion-setup.sh"
unset DISPLAY
wine_session_start "$build/bench-wineprefix"
trap 'wine_session_stop' EXIT
companion_write_settings "$(id -un)" "$build/bench/companion"

python3 "$root/bench/bench.py" --root "$root" --build "$build" --dir "$dir" \
  --module "$build/modules/$KELVANE_LATER_MODULE_FILE" \
  --settings "$(companion_settings_file "$(id -un)")" --exchange-folder "$KELVANE_EXCHANGE_FOLDER" "$@"
