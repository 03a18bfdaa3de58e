#!/usr/bin/env bash
# One round trip: makes a test image, exports it through a module with the host
# simulator, and checks the exported file against what independent readers make of
# the same image; then checks the companion stand-in's verdict and preview.
#
#   roundtrip.sh CASE WxH WINE_RUN HOST_EXE MODULE STANDIN_EXE WINEPREFIX SHARED_NAMES
#
# CASE is png8-KIND or png16-KIND (KIND gray, graya, rgb, rgba), made by ImageMagick
# from samples written here and read back by netpbm (libpng); hdr-gradient, a
# run-length encoded Radiance file made by ImageMagick; or hdr-flat, a flat one
# written here with values above 1, zeros and tiny values. Radiance files are
# decoded here by rgbe_floats, not by stb, which the simulator uses.
#
# The export runs to the end, companion launch included: the simulator runs under
# a Wine user of the test's own (Wine takes the user name from USER), whose profile
# folder holds settings that point at a folder with the stand-in. SHARED_NAMES is the
# build's shared-names.sh.
set -euo pipefail

case_name=$1
size=$2
wine_run=$3
host_exe=$4
module=$5
standin_exe=$6
WINEPREFIX=$7
source "$8"
source "$(dirname "$0")/../../scripts/lib/companion-setup.sh"
columns=${size%x*}
rows=${size#*x}

fail() {
  echo "FAIL ($case_name): $*" >&2
  exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvane4-roundtrip.XXXXXX")
user="kelvane roundtrip $$"
profile="$WINEPREFIX/drive_c/users/$user"
cleanup() { rm -rf "$work" "$profile"; }
trap cleanup EXIT

mkdir -p "$work/temp"
companion_install "$standin_exe" "$work/app"
companion_write_settings "$user" "$work/app"

# One sample per line, from a plain netpbm file (P2 or P3 from pnmtoplainpnm): the
# header's four tokens are dropped.
samples_of_plain() { tr -s ' \t\n' '\n\n\n' | sed '/^$/d' | tail -n +5; }

# The samples in file order of a PAM written from columns, rows, maxval, depth and
# tuple type: edge values first, then a fixed pseudo-random sequence.
write_pam() {
  perl -e '
    my ($w, $h, $max, $depth, $type) = @ARGV;
    my @edge = $max == 255 ? (0, 1, 2, 127, 128, 254, 255)
                           : (0, 1, 2, 16384, 32767, 32768, 32769, 65533, 65534, 65535, 257, 65280);
    my $x = 12345;
    my @s;
    for my $i (0 .. $w * $h * $depth - 1) {
      if ($i < @edge) { push @s, $edge[$i]; next; }
      $x = ($x * 1103515245 + 12345) % 2147483648;
      push @s, ($x >> 7) % ($max + 1);
    }
    print "P7\nWIDTH $w\nHEIGHT $h\nDEPTH $depth\nMAXVAL $max\nTUPLTYPE $type\nENDHDR\n";
    print pack($max == 255 ? "C*" : "n*", @s);' "$@"
}

# A Radiance file's pixels as the little-endian floats the module must pass on:
# mantissa x 2^(exponent - 136), and 0 for exponent 0. Reads flat scanlines and the
# run-length encoding of widths 8 to 32767.
rgbe_floats() {
  perl -e '
    local $/;
    my $data = <STDIN>;
    $data =~ s/\A(.*?)\n\n//s or die "no header end\n";
    $data =~ s/\A-Y (\d+) \+X (\d+)\n// or die "no -Y H +X W line\n";
    my ($h, $w) = ($1, $2);
    my @bytes = unpack("C*", $data);
    my $at = 0;
    my $out = "";
    for my $y (1 .. $h) {
      my @line;  # w x 4 bytes
      if ($w >= 8 && $w < 32768 && $bytes[$at] == 2 && $bytes[$at + 1] == 2 && $bytes[$at + 2] < 128) {
        die "bad scanline width\n" unless $bytes[$at + 2] * 256 + $bytes[$at + 3] == $w;
        $at += 4;
        for my $c (0 .. 3) {
          my $x = 0;
          while ($x < $w) {
            my $count = $bytes[$at++];
            if ($count > 128) {
              $count -= 128;
              my $v = $bytes[$at++];
              $line[($x++) * 4 + $c] = $v for 1 .. $count;
            } else {
              $line[($x++) * 4 + $c] = $bytes[$at++] for 1 .. $count;
            }
          }
        }
      } else {
        @line = @bytes[$at .. $at + 4 * $w - 1];
        $at += 4 * $w;
      }
      for my $x (0 .. $w - 1) {
        my ($r, $g, $b, $e) = @line[4 * $x .. 4 * $x + 3];
        my $scale = $e == 0 ? 0 : 2 ** ($e - 136);
        $out .= pack("f<3", $r * $scale, $g * $scale, $b * $scale);
      }
    }
    die "trailing bytes\n" unless $at == @bytes;
    print $out;'
}

# Compares two files of one value per line and shows the first differences.
same_lines() {
  local what=$1 expected=$2 actual=$3
  if ! cmp -s "$expected" "$actual"; then
    echo "$what: expected (<) and actual (>) differ; line numbers count values:" >&2
    diff "$expected" "$actual" | head -n 20 >&2 || true
    fail "$what differs"
  fi
}

input=""
expected_header=""
case "$case_name" in
  png8-* | png16-*)
    depth=${case_name%%-*}
    depth=${depth#png}
    kind=${case_name#*-}
    case "$kind" in
      gray) planes=1 type=GRAYSCALE color_type=0 ;;
      graya) planes=2 type=GRAYSCALE_ALPHA color_type=4 ;;
      rgb) planes=3 type=RGB color_type=2 ;;
      rgba) planes=4 type=RGB_ALPHA color_type=6 ;;
      *) fail "unknown kind $kind" ;;
    esac
    maxval=$((depth == 8 ? 255 : 65535))
    write_pam "$columns" "$rows" "$maxval" "$planes" "$type" >"$work/made.pam"
    input="$work/in.png"
    convert "$work/made.pam" -define png:bit-depth="$depth" -define png:color-type="$color_type" \
      -define png:exclude-chunks=date,time "png:$input"
    # What the PNG really holds: bit depth and colour type from IHDR, samples from libpng.
    read -r held_depth held_type < <(od -A n -t u1 -j 24 -N 2 "$input")
    [ "$held_depth $held_type" = "$depth $color_type" ] ||
      fail "ImageMagick wrote bit depth $held_depth, colour type $held_type instead of $depth, $color_type"
    if ((planes % 2 == 0)); then
      pngtopam -alphapam "$input" | cmp -s - <(pamtopam <"$work/made.pam")
    else
      pngtopam "$input" | cmp -s - <(pamtopnm <"$work/made.pam")
    fi || fail "the PNG does not hold the samples it was made from"
    # Expected: 8-bit v -> v x 257; 16-bit v -> host scale h = (v x 32768 + 32767) / 65535,
    # then 0 -> 0, 1..32767 -> 2h - 1, 32768 -> 65535; gray three times; alpha dropped.
    gray=$((planes < 3 ? 1 : 0))
    pngtopam "$input" | pnmtoplainpnm | samples_of_plain |
      awk -v max="$maxval" -v gray="$gray" '{
        v = $1
        if (max == 255) o = v * 257
        else {
          h = int((v * 32768 + 32767) / 65535)
          o = h == 0 ? 0 : (h >= 32768 ? 65535 : 2 * h - 1)
        }
        print o; if (gray) { print o; print o }
      }' >"$work/expected.txt"
    expected_header=$(printf 'P6\n%s\n%s\n65535\n_' "$columns" "$rows")
    ;;
  hdr-gradient)
    input="$work/in.hdr"
    convert -size "${columns}x${rows}" -define gradient:direction=east gradient:red-blue "$input"
    ;;
  hdr-flat)
    input="$work/in.hdr"
    # Flat RGBE pixels: a fixed sequence over all exponents, the first pixel not
    # mistaken for a run-length scanline start.
    perl -e '
      my ($w, $h) = @ARGV;
      print "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y $h +X $w\n";
      my @special = ([255, 255, 255, 140], [0, 0, 0, 0], [1, 2, 3, 1], [128, 0, 255, 129], [200, 100, 50, 136]);
      for my $i (0 .. $w * $h - 1) {
        my @p = $i < @special ? @{$special[$i]} : (($i * 37) % 256, ($i * 91) % 256, ($i * 13) % 256, 120 + $i % 24);
        print pack("C4", @p);
      }' "$columns" "$rows" >"$input"
    ;;
  *) fail "unknown case" ;;
esac
if [ "${case_name%%-*}" = hdr ]; then
  rgbe_floats <"$input" >"$work/expected.bin"
  expected_header=$(printf 'PF\n%s\n%s\n-1.0000\n_' "$columns" "$rows")
fi
expected_header=${expected_header%_}

# The export, with a temporary folder of its own. Wine's errors and its process
# warnings stay on, so that a failed start of the companion says why.
export_image() {
  local status=0
  USER="$user" WINEDEBUG=err+all,warn+process "$wine_run" "$host_exe" --temp "$(wine_windows_path "$work/temp")" \
    "$(wine_windows_path "$module")" "$(wine_windows_path "$input")" >"$work/host.out" 2>"$work/host.err" || status=$?
  # The runtime writes text-mode line ends into files.
  sed -i 's/\r$//' "$work/host.out" "$work/host.err"
  return "$status"
}
# Once, on a loaded CI machine, Wine failed to start the companion while the same
# launch in the next case worked. Only that failure (-30901 comes from the launch
# alone) is tried a second time, and it is shown; any other failure ends the case.
status=0
export_image || status=$?
if [ "$status" -ne 0 ] && grep -q '^result    -30901 ' "$work/host.out"; then
  {
    echo "roundtrip ($case_name): the companion did not start; exporting once more. The first attempt:"
    cat "$work/host.out" "$work/host.err"
  } >&2
  status=0
  export_image || status=$?
fi
if [ "$status" -ne 0 ] || ! grep -q '^result    0 (success)$' "$work/host.out"; then
  cat "$work/host.out" "$work/host.err" >&2
  fail "the simulator ended with status $status"
fi
extension=ppm
[ "${case_name%%-*}" = hdr ] && extension=pfm
exported="$work/temp/$KELVANE_EXCHANGE_FOLDER/in.$extension"
[ -f "$exported" ] || fail "no $exported"

# The header exactly, and the length it promises.
header_length=${#expected_header}
head -c "$header_length" "$exported" | cmp -s - <(printf '%s' "$expected_header") ||
  fail "header: $(head -c "$header_length" "$exported" | od -c | head -n 3)"
bytes_per_pixel=6
[ "$extension" = pfm ] && bytes_per_pixel=12
expected_length=$((header_length + columns * rows * bytes_per_pixel))
[ "$(stat -c %s "$exported")" -eq "$expected_length" ] ||
  fail "length $(stat -c %s "$exported") instead of $expected_length"

# The samples, read by netpbm (PPM) or as raw little-endian words (PFM).
if [ "$extension" = ppm ]; then
  pnmtoplainpnm "$exported" | samples_of_plain >"$work/actual.txt"
  same_lines "samples" "$work/expected.txt" "$work/actual.txt"
else
  tail -c +"$((header_length + 1))" "$exported" >"$work/actual.bin"
  od -A n -v -t x4 --endian=little "$work/expected.bin" | tr -s ' ' '\n' | sed '/^$/d' >"$work/expected.txt"
  od -A n -v -t x4 --endian=little "$work/actual.bin" | tr -s ' ' '\n' | sed '/^$/d' >"$work/actual.txt"
  same_lines "float bits" "$work/expected.txt" "$work/actual.txt"
fi

# The stand-in's record: it runs on its own, so wait for it.
companion_wait_for_record "$work/app" 30 || fail "the stand-in left no complete record"
record() { companion_record_field "$work/app" "$1"; }
[ "$(record verdict)" = ok ] || fail "stand-in: verdict $(record verdict)"
[ "$(record size)" = "${columns}x${rows}" ] || fail "stand-in: size $(record size)"
[ "$(record preview)" = "$(wine_windows_path "$exported").preview.png" ] || fail "stand-in: preview $(record preview)"

# Its preview: 16-bit samples rounded to 8 bits, floats clamped to 0..1 and rounded.
if [ "$extension" = ppm ]; then
  awk '{ print int(($1 * 255 + 32767) / 65535) }' "$work/actual.txt" >"$work/preview-expected.txt"
else
  perl -e 'local $/; for my $f (unpack("f<*", <STDIN>)) {
             $f = 0 if $f < 0; $f = 1 if $f > 1; print int($f * 255 + 0.5), "\n" }' \
    <"$work/expected.bin" >"$work/preview-expected.txt"
fi
pngtopam "$exported.preview.png" | pnmtoplainpnm | samples_of_plain >"$work/preview.txt"
same_lines "preview" "$work/preview-expected.txt" "$work/preview.txt"

echo "ok ($case_name, ${columns}x${rows}): $(wc -l <"$work/actual.txt") samples as expected, stand-in verdict ok"
