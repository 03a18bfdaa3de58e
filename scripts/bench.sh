#!/usr/bin/env bash
# Export throughput against the disk's limit. For 8-bit RGB, 16-bit RGB, 32-bit float
# RGB and 16-bit gray it exports a generated image of about 100 megapixels through
# the built module in the host simulator under Wine, and in the same run and folder
# measures the raw limit (the same bytes in the same write sizes from a ready buffer,
# through the module's own file functions under Wine) and ImageMagick writing the
# same file from raw samples. Then it shows where the export's time goes and that
# the export's memory does not grow with the image.
#
#   ./scripts/bench.sh [--runs N] [--size WxH] [--large]
#
# --runs N   runs per measurement; medians are shown (default 5)
# --size WxH the image size (default 10000x10000, 100 megapixels)
# --kinds K  only these kinds, comma-separated (default rgb8,rgb16,rgbf,gray16)
# --large    instead: one 30000 x 30000 16-bit RGB export (a 5.4 GB file) with rows
#            generated on request, checked for its exact length and exact samples
#
# Files go to build/bench-run (or $KELVANE_BENCH_DIR), which must be on a real disk.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELVANE_BUILD_DIR:-$root/build}"
dir="${KELVANE_BENCH_DIR:-$build/bench-run}"

runs=5
size=10000x10000
kinds=(rgb8 rgb16 rgbf gray16)
large=0
while (($#)); do
  case "$1" in
    --runs) runs="${2:?--runs needs a number}"; shift 2 ;;
    --size) size="${2:?--size needs WxH}"; shift 2 ;;
    --kinds) IFS=, read -r -a kinds <<<"${2:?--kinds needs a list}"; shift 2 ;;
    --large) large=1; shift ;;
    -h|--help) sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "bench: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
done
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "bench: --runs takes a positive number" >&2; exit 2; }
[[ "$size" =~ ^([1-9][0-9]*)x([1-9][0-9]*)$ ]] || { echo "bench: --size takes WxH" >&2; exit 2; }
columns=${BASH_REMATCH[1]}
rows=${BASH_REMATCH[2]}

"$root/scripts/install-deps.sh"
KELVANE_BUILD_DIR="$build" "$root/scripts/build.sh" >/dev/null

module="$build/modules/Kelvane4_PH7_x64.8be"
hostsim="$build/tools/kelvane4-host.exe"
rawwrite="$build/bench/kelvane4-rawwrite.exe"
convertcost="$build/bench/kelvane4-convertcost.exe"
companion="$build/bench/companion"
# Debian's ImageMagick itself: a convert earlier on the PATH may be something else.
magick=/usr/bin/convert

mkdir -p "$dir/temp"
dir="$(cd "$dir" && pwd)"
exchange="$dir/temp/ZivazudUrovav"
read -r device fstype < <(df --output=source,fstype "$dir" | tail -1)
if [[ "$fstype" == tmpfs || "$fstype" == ramfs ]]; then
  echo "bench: $dir is on $fstype, not on a disk; set KELVANE_BENCH_DIR to a folder on a disk" >&2
  exit 1
fi

# The folder as a Windows program under Wine sees it.
winpath() { local p="$1"; printf 'Z:%s' "${p//\//\\}"; }
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
# Float arithmetic for the figures: calc 'a / b' ...
calc() { awk "BEGIN {printf \"%.6f\", $1}"; }
free_bytes() { df --output=avail -B1 "$dir" | tail -1 | tr -d ' '; }

# Its own Wine prefix, so that a test run's wineserver is never touched. The module
# finds Plugin.ini in the Wine user's profile and starts a companion that ends at once.
source "$root/scripts/wine-session.sh"
unset DISPLAY
wine_session_start "$build/bench-wineprefix"
trap 'wine_session_stop' EXIT
profile="$WINEPREFIX/drive_c/users/$(id -un)/Kelvane 4"
mkdir -p "$profile"
printf '[General]\r\nApplicationPath=%s\r\n' "$(winpath "$companion")" >"$profile/Plugin.ini"

# export_run KIND WxH [options]: one export; sets export_seconds (Prepare+Start+Finish
# as the simulator times them), export_memory (peak working set less the held image,
# bytes) and export_file. An export that fails is tried once more, with a note: under
# load, Wine has been seen to fail a process start now and then.
export_run() {
  local kind="$1" wxh="$2" attempt out; shift 2
  for attempt in 1 2; do
    rm -f "$exchange"/*
    sync
    out="$(wine "$hostsim" --synthetic "$wxh" --kind "$kind" --report-memory "$@" \
           --temp "$(winpath "$dir/temp")" "$(winpath "$module")" </dev/null | tr -d '\r')" || true
    grep -q '^result    0 (success)' <<<"$out" && break
    echo "bench: the export of $kind $wxh answered: $(grep '^result' <<<"$out")" >&2
    if ((attempt == 2)); then
      echo "$out" >&2
      exit 1
    fi
  done
  export_seconds="$(awk '$1 == "timing" {print $3}' <<<"$out")"
  export_memory="$(sed -n 's/.*peak working set less image \([0-9]*\) bytes.*/\1/p' <<<"$out")"
  export_file="$(ls "$exchange"/TestChart.* | head -1)"
}

# export_without_launch KIND WxH: the same export with no settings file, so that Start
# ends after the file is closed and the settings are looked for (answering -30901)
# and starts no companion; sets export_seconds.
export_without_launch() {
  local out
  mv "$profile/Plugin.ini" "$profile/Plugin.ini.away"
  rm -f "$exchange"/*
  sync
  out="$(wine "$hostsim" --synthetic "$2" --kind "$1" --temp "$(winpath "$dir/temp")" "$(winpath "$module")" \
         </dev/null | tr -d '\r')" || true
  mv "$profile/Plugin.ini.away" "$profile/Plugin.ini"
  if ! grep -q '^result    -30901 ' <<<"$out"; then
    echo "$out" >&2
    echo "bench: the export of $1 $2 without a companion did not end as expected" >&2
    exit 1
  fi
  export_seconds="$(awk '$1 == "timing" {print $3}' <<<"$out")"
}

# raw_run BYTES CHUNK HEADER: sets raw_seconds.
raw_run() {
  rm -f "$dir/raw.out"
  sync
  local out
  out="$(wine "$rawwrite" "$(winpath "$dir/raw.out")" "$1" "$2" "$3" </dev/null | tr -d '\r')"
  raw_seconds="$(sed -n 's/.*: \([0-9.]*\) s$/\1/p' <<<"$out")"
}

# magick_run ARGS...: the whole ImageMagick command, timed from outside; sets magick_seconds.
magick_run() {
  rm -f "$dir/magick.out"
  sync
  local began ended
  began=$EPOCHREALTIME
  MAGICK_CONFIGURE_PATH="$root/bench/imagemagick" "$magick" "$@"
  ended=$EPOCHREALTIME
  magick_seconds="$(calc "$ended - $began")"
}

if ((large)); then
  # 30000 x 30000 16-bit RGB: 5,400,000,000 bytes of samples after a 21-byte header.
  lc=30000 lr=30000
  header="P6\n$lc\n$lr\n65535\n"
  header_bytes=$(printf "$header" | wc -c)
  expected=$((header_bytes + lc * lr * 6))
  need=$((expected + 1024 * 1024 * 1024))
  avail=$(free_bytes)
  echo "Large export: ${lc} x ${lr} 16-bit RGB, rows generated on request, into $dir ($fstype on $device)"
  echo "free space: $avail bytes, needed: $expected bytes plus 1 GiB to spare"
  if ((avail < need)); then
    echo "bench: not enough free space for the large export" >&2
    exit 1
  fi
  export_run rgb16 "${lc}x${lr}" --rows-on-the-fly
  length=$(stat -c %s "$export_file")
  printf 'export    %.3f s for Prepare+Start+Finish, %.1f MB/s; peak working set less image %.1f MB\n' \
    "$export_seconds" "$(calc "$length / $export_seconds / 1e6")" "$(calc "$export_memory / 1e6")"
  status=0
  if ((length == expected)); then
    echo "length    $length bytes, as expected"
  else
    echo "length    $length bytes, expected $expected: WRONG"; status=1
  fi
  if [[ "$(head -c "$header_bytes" "$export_file" | od -A n -c | tr -s ' \n' ' ')" == \
        "$(printf "$header" | od -A n -c | tr -s ' \n' ' ')" ]]; then
    echo "header    P6 $lc $lr 65535, as expected"
  else
    echo "header    WRONG"; status=1
  fi

  # The chart's colour on the host's 0..32768 scale, worked out here from its
  # definition (four bands: gradient, colour blocks, gray ramp, gray steps), and the
  # file's sample: 0 stays 0, v becomes 2v - 1, 32768 and above become 65535.
  ramp() { if (($2 > 1)); then echo $(($1 * 32768 / ($2 - 1))); else echo 0; fi; }
  chart() {
    local x=$1 y=$2 band_rows band a g
    band_rows=$((lr >= 4 ? lr / 4 : 1))
    band=$((y * 4 / lr))
    case $band in
      0) a=$(ramp "$x" "$lc"); echo "$a $(ramp $((y % band_rows)) "$band_rows") $((32768 - a))" ;;
      1) local blocks=(0 4 2 1 3 5 6 7) bits
         bits=${blocks[$((x * 8 / lc))]}
         echo "$((bits & 4 ? 32768 : 0)) $((bits & 2 ? 32768 : 0)) $((bits & 1 ? 32768 : 0))" ;;
      2) g=$(ramp "$x" "$lc"); echo "$g $g $g" ;;
      *) g=$((x * 11 / lc * 32768 / 10)); echo "$g $g $g" ;;
    esac
  }
  sample() { local v=$1; if ((v == 0)); then echo 0; elif ((v >= 32768)); then echo 65535; else echo $((2 * v - 1)); fi; }
  # First and last pixel, one in each band, and pixels beyond 4 GiB into the file.
  for xy in 0,0 $((lc - 1)),$((lr - 1)) 12345,3000 17777,10000 15001,16000 29998,29999 7,24000 \
            $((lc / 2)),$((lr / 2)) 20000,28000 1,$((lr - 1)); do
    x=${xy%,*} y=${xy#*,}
    offset=$((header_bytes + (y * lc + x) * 6))
    read -r r g b <<<"$(chart "$x" "$y")"
    want="$(sample "$r") $(sample "$g") $(sample "$b")"
    got="$(od -A n -t u2 --endian=big -j "$offset" -N 6 "$export_file" | tr -s ' ' | sed 's/^ //')"
    if [[ "$got" == "$want" ]]; then verdict=ok; else verdict=WRONG; status=1; fi
    printf 'pixel     (%5d, %5d) at byte %10d: %-19s expected %-19s %s\n' "$x" "$y" "$offset" "$got" "$want" "$verdict"
  done
  rm -f "$export_file"
  echo "deleted   $export_file"
  exit $status
fi

pixels=$((columns * rows))
# Bytes per pixel in the file: 16-bit PPM for 8- and 16-bit images, float PFM for 32-bit.
declare -A file_pixel_bytes=([rgb8]=6 [rgb16]=6 [rgbf]=12 [gray16]=6)
for kind in "${kinds[@]}"; do
  [[ -n "${file_pixel_bytes[$kind]:-}" ]] || { echo "bench: unknown kind $kind" >&2; exit 2; }
done
# The module's chunk: at most 10000 pixels of one row.
chunk_pixels=$((columns < 10000 ? columns : 10000))
# Each kind needs its export, the raw file, ImageMagick's input and output at once.
need=$((4 * pixels * 12 + 1024 * 1024 * 1024))
avail=$(free_bytes)
if ((avail < need)); then
  echo "bench: $avail bytes free in $dir; $need needed" >&2
  exit 1
fi

small_columns=$((columns / 2)) small_rows=$((rows / 2))
cat <<EOF
Export benchmark: ${columns} x ${rows} ($(calc "$pixels / 1e6" | sed 's/0*$//; s/\.$//') megapixels), median of $runs runs
folder:   $dir ($fstype on $device); the page cache cannot be dropped here, so every run
          writes into the page cache as the disk's writeback allows; sync runs before each
          timed run, untimed, so that each starts with no dirty data of the previous one
export:   Prepare+Start+Finish as kelvane4-host times them (the module's whole Start:
          exchange folder, output file, transfer, close, settings, companion launch),
          image generated in memory beforehand, module $(basename "$module")
raw:      kelvane4-rawwrite under Wine: the same bytes in the module's write sizes from
          one ready buffer, through the module's own _sopen/_write/_close calls, timed
          from open to close
magick:   $("$magick" -version | head -1 | sed 's/^Version: //')
          the whole convert command (process start, reading raw samples that the page
          cache holds, writing the same PPM/PFM), timed from outside; its input is made
          beforehand from the export's own samples
EOF
echo

declare -A r_export r_bare r_raw r_big r_magick r_memory r_small_memory r_fixed r_copy r_convert r_bytes r_same
for kind in "${kinds[@]}"; do
  fpb=${file_pixel_bytes[$kind]}
  echo "measuring $kind ..."
  # A first export, not counted: it warms up Wine and gives ImageMagick's input.
  export_run "$kind" "$size"
  bytes=$(stat -c %s "$export_file")
  header_bytes=$((bytes - pixels * fpb))
  payload="$dir/payload.bin"
  tail -c +$((header_bytes + 1)) "$export_file" >"$payload"
  case $kind in
    rgb8)
      MAGICK_CONFIGURE_PATH="$root/bench/imagemagick" "$magick" -size "$size" -depth 16 -endian MSB \
        "rgb:$payload" -depth 8 "rgb:$dir/magick.in"
      magick_args=(-size "$size" -depth 8 "rgb:$dir/magick.in" -depth 16 "ppm:$dir/magick.out") ;;
    rgb16)
      mv "$payload" "$dir/magick.in"
      magick_args=(-size "$size" -depth 16 -endian MSB "rgb:$dir/magick.in" "ppm:$dir/magick.out") ;;
    rgbf)
      mv "$payload" "$dir/magick.in"
      magick_args=(-size "$size" -depth 32 -endian LSB -define quantum:format=floating-point
                   "rgb:$dir/magick.in" "pfm:$dir/magick.out") ;;
    gray16)
      MAGICK_CONFIGURE_PATH="$root/bench/imagemagick" "$magick" -size "$size" -depth 16 -endian MSB \
        "rgb:$payload" -channel R -separate -depth 16 -endian MSB "gray:$dir/magick.in"
      magick_args=(-size "$size" -depth 16 -endian MSB "gray:$dir/magick.in" "ppm:$dir/magick.out") ;;
  esac
  rm -f "$payload"

  exports=() bares=() raws=() bigs=() magicks=() memories=()
  # Interleaved, so that a change in the machine's load falls on all three alike.
  for ((i = 0; i < runs; i++)); do
    export_run "$kind" "$size"
    exports+=("$export_seconds") memories+=("$export_memory")
    export_without_launch "$kind" "$size"
    bares+=("$export_seconds")
    raw_run "$bytes" $((chunk_pixels * fpb)) "$header_bytes"
    raws+=("$raw_seconds")
    # The same bytes in calls of 1 MiB: what the module's chunk size costs in calls.
    raw_run "$bytes" 1048576 "$header_bytes"
    bigs+=("$raw_seconds")
    magick_run "${magick_args[@]}"
    magicks+=("$magick_seconds")
  done
  printf '  export %s s\n  export without launch %s s\n  raw %s s\n  raw in 1 MiB calls %s s\n  ImageMagick %s s\n' \
    "${exports[*]}" "${bares[*]}" "${raws[*]}" "${bigs[*]}" "${magicks[*]}"
  r_export[$kind]=$(median "${exports[@]}")
  r_bare[$kind]=$(median "${bares[@]}")
  r_raw[$kind]=$(median "${raws[@]}")
  r_big[$kind]=$(median "${bigs[@]}")
  r_magick[$kind]=$(median "${magicks[@]}")
  r_memory[$kind]=$(median "${memories[@]}")
  r_bytes[$kind]=$bytes
  # The peer must have written the same file: the same length within the header, and
  # for PPM the same samples (ImageMagick writes PFM rows bottom-up, from 16-bit values).
  magick_bytes=$(stat -c %s "$dir/magick.out")
  magick_header=$((magick_bytes - pixels * fpb))
  if ((magick_header < 0 || magick_header > 64)); then
    r_same[$kind]="ImageMagick wrote $magick_bytes bytes: not the same file"
  elif [[ $kind == rgbf ]]; then
    r_same[$kind]="same length ($magick_bytes bytes)"
  elif cmp -s -i "$header_bytes:$magick_header" "$export_file" "$dir/magick.out"; then
    r_same[$kind]="same samples"
  else
    r_same[$kind]="samples DIFFER"
  fi
  rm -f "$dir/magick.in" "$dir/magick.out" "$dir/raw.out" "$exchange"/*

  # The same export at a quarter of the pixels: its memory, less its image, should match.
  export_run "$kind" "${small_columns}x${small_rows}"
  r_small_memory[$kind]=$export_memory
  rm -f "$exchange"/*
  # The cost that does not depend on the image: the same export of 16 x 16 pixels,
  # without the launch, which is shown on its own.
  fixed=()
  for ((i = 0; i < runs; i++)); do
    export_without_launch "$kind" 16x16
    fixed+=("$export_seconds")
  done
  r_fixed[$kind]=$(median "${fixed[@]}")
  # The cost of everything but the write: the host's copy and the module's converter.
  cost="$(wine "$convertcost" "$kind" "$size" "$runs" </dev/null)"
  r_copy[$kind]="$(awk '$1 == "host" && $2 == "copy" {print $3}' <<<"$cost")"
  with_converter="$(awk '$1 == "+" && $2 == "converter" {print $3}' <<<"$cost")"
  r_convert[$kind]="$(calc "$with_converter - ${r_copy[$kind]}")"
done
rm -f "$exchange"/*

echo
printf '%-7s %8s %16s %16s %16s %16s %10s %10s %10s  %s\n' kind "file MB" "export s (MB/s)" "no launch s" \
  "raw s (MB/s)" "magick s (MB/s)" export/raw "no l./raw" export/IM "ImageMagick's file"
for kind in "${kinds[@]}"; do
  mb=$(calc "${r_bytes[$kind]} / 1e6")
  printf '%-7s %8.1f %7.3f (%6.0f) %7.3f (%6.0f) %7.3f (%6.0f) %7.3f (%6.0f) %10.3f %10.3f %10.3f  %s\n' "$kind" "$mb" \
    "${r_export[$kind]}" "$(calc "$mb / ${r_export[$kind]}")" "${r_bare[$kind]}" "$(calc "$mb / ${r_bare[$kind]}")" \
    "${r_raw[$kind]}" "$(calc "$mb / ${r_raw[$kind]}")" "${r_magick[$kind]}" "$(calc "$mb / ${r_magick[$kind]}")" \
    "$(calc "${r_export[$kind]} / ${r_raw[$kind]}")" "$(calc "${r_bare[$kind]} / ${r_raw[$kind]}")" \
    "$(calc "${r_export[$kind]} / ${r_magick[$kind]}")" "${r_same[$kind]}"
done
cat <<EOF
export: the whole export; no launch: the same without a settings file, so that no
companion is started (Start answers -30901 once the file is closed)
EOF

echo
echo "Where the export's time goes (seconds; the parts are measured apart, so the sum is a model):"
printf '%-7s %8s %10s %10s %10s %10s %10s %10s %16s\n' kind export "raw write" "host copy" converter fixed launch \
  sum "raw, 1 MiB calls"
for kind in "${kinds[@]}"; do
  launch=$(calc "${r_export[$kind]} - ${r_bare[$kind]}")
  sum=$(calc "${r_raw[$kind]} + ${r_copy[$kind]} + ${r_convert[$kind]} + ${r_fixed[$kind]} + $launch")
  printf '%-7s %8.3f %10.3f %10.3f %10.3f %10.3f %10.3f %10.3f %16.3f\n' "$kind" "${r_export[$kind]}" \
    "${r_raw[$kind]}" "${r_copy[$kind]}" "${r_convert[$kind]}" "${r_fixed[$kind]}" "$launch" "$sum" "${r_big[$kind]}"
done
cat <<EOF
host copy: the host's copy of each chunk out of its image (kelvane4-convertcost, the
           module's compiler and flags); converter: the module's Load, Convert and
           GetOutput on top of it; fixed: an export of 16 x 16 pixels without launch
           (exchange folder, file, settings lookup); launch: export less no launch, the
           companion's start, which under Wine forks the host's process and so grows
           with the memory the host holds; raw, 1 MiB calls: the raw limit written in
           calls of 1 MiB instead of the module's chunks, for comparison
EOF

echo
echo "Memory: the simulator's peak working set less the image it holds (MB)"
printf '%-7s %14s %14s\n' kind "$(calc "$small_columns * $small_rows / 1e6" | sed 's/0*$//; s/\.$//') MP" \
  "$(calc "$pixels / 1e6" | sed 's/0*$//; s/\.$//') MP"
for kind in "${kinds[@]}"; do
  printf '%-7s %14.1f %14.1f\n' "$kind" "$(calc "${r_small_memory[$kind]} / 1e6")" "$(calc "${r_memory[$kind]} / 1e6")"
done

echo
verdict() { awk "BEGIN {exit !($1)}" && echo met || echo MISSED; }
for kind in "${kinds[@]}"; do
  ratio=$(calc "${r_export[$kind]} / ${r_raw[$kind]}")
  bare=$(calc "${r_bare[$kind]} / ${r_raw[$kind]}")
  peer=$(calc "${r_export[$kind]} / ${r_magick[$kind]}")
  growth=$(calc "(${r_memory[$kind]} - ${r_small_memory[$kind]}) / 1e6")
  printf '%-7s export/raw %.3f <= 1.15: %-6s (no launch %.3f: %-6s)  export/ImageMagick %.3f <= 0.5: %-6s  memory growth %.1f MB <= 1: %s\n' \
    "$kind" "$ratio" "$(verdict "$ratio <= 1.15")" "$bare" "$(verdict "$bare <= 1.15")" "$peer" \
    "$(verdict "$peer <= 0.5")" "$growth" "$(verdict "$growth <= 1")"
done
