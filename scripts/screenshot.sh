#!/usr/bin/env bash
# Regenerates the README's screenshot: runs the program in a private X server,
# sets up a run as a teacher would (exponential distribution, 30 observations,
# 20 bins each, Reset, the slider moved to the end, all by keyboard) and saves the
# window as docs/screenshot.png. Fails if the three bar colours do not show.
# Usage: scripts/screenshot.sh [BUILD_DIR] [OUTPUT_PNG] [PROGRAM...]
# With PROGRAM (e.g. wine and the Windows build) that program is run instead of
# BUILD_DIR's, which is then not built.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
samplora_install "${SAMPLORA_BUILD_PACKAGES[@]}" xvfb xdotool imagemagick x11-utils

BUILD=${1:-build}
OUT=${2:-docs/screenshot.png}
shift $(($# < 2 ? $# : 2))
PROGRAM=("$@")
if [[ ${#PROGRAM[@]} -eq 0 ]]; then
  [[ -f "$BUILD/CMakeCache.txt" ]] || cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$BUILD" --target Samplora
  PROGRAM=("$BUILD/samplora-demo")
fi

XVFB_NAME=screenshot
. scripts/xvfb-session.sh
start_xvfb 1280x1024x24
unset QT_QPA_PLATFORM QT_SCALE_FACTOR
start_program "${PROGRAM[@]}"
# No window manager runs here, so the window is given the keyboard by hand.
xdotool windowfocus --sync "$WID"

# Everything by keyboard: the underlined Alt letters give each field the
# keyboard wherever the font in use has put it.
set_field() {  # alt-letter text: replaces a field's text
  xdotool key "alt+$1" ctrl+a
  xdotool type --delay 50 "$2"
  sleep 0.2
}
xdotool key alt+d
xdotool type --delay 80 "Exp"  # the list picks the entry its first letters name
sleep 0.3
set_field o 30  # # Observations
set_field b 20  # # Bins
set_field m 20  # # x-Mean Bins
xdotool key Return  # Reset
sleep 1
xdotool key alt+i End  # the slider, to the last iteration
sleep 1

import -window "$WID" "$WORK/shot.png"
has_colour() {
  local share
  share=$(convert "$WORK/shot.png" -fill black +opaque "$1" -fill white -opaque "$1" -format '%[fx:mean]' info:)
  awk -v share="$share" 'BEGIN { exit !(share + 0 > 0.001) }'
}
for colour in 'rgb(255,255,0)' 'rgb(0,128,0)' 'rgb(0,0,255)'; do
  has_colour "$colour" || fail "no $colour bars in the picture; the run was not set up"
done
mkdir -p "$(dirname "$OUT")"
# No time stamps in the file, so an unchanged picture gives an unchanged file.
convert "$WORK/shot.png" -strip "$OUT"
echo "screenshot: $OUT"
