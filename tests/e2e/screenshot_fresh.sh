#!/usr/bin/env bash
# Fails when scripts/screenshot.sh would now make a picture whose size or bar
# colours differ from the README's docs/screenshot.png, or whose controls (the
# settings column and the bottom bar, seen as coarse grey thumbnails) have
# changed: a cheap check that the README still shows the current window, not a
# pixel comparison of the data.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${1:?usage: screenshot_fresh.sh BUILD_DIR}
WORKDIR=$(mktemp -d)
trap 'rm -rf "$WORKDIR"' EXIT
FRESH=$WORKDIR/fresh.png
scripts/screenshot.sh "$BUILD" "$FRESH" >/dev/null
describe() {  # size, then which bar colours show
  local colours=""
  for colour in 'rgb(255,255,0)' 'rgb(0,128,0)' 'rgb(0,0,255)'; do
    share=$(convert "$1" -fill black +opaque "$colour" -fill white -opaque "$colour" -format '%[fx:mean]' info:)
    colours+=$(awk -v s="$share" 'BEGIN { print (s + 0 > 0.001) ? "1" : "0" }')
  done
  echo "$(identify -format '%wx%h' "$1") bars $colours"
}
OLD=$(describe docs/screenshot.png)
NEW=$(describe "$FRESH")
if [[ "$OLD" != "$NEW" ]]; then
  echo "docs/screenshot.png is stale ($OLD; the window now gives $NEW): run scripts/screenshot.sh"
  exit 1
fi
# Mean difference of the controls' thumbnails, 0 .. 1; the same window gives 0.
controls() {  # png region out
  convert "$1" -crop "$2" +repage -colorspace gray -resize 16x48\! "$3"
}
HEIGHT=${NEW%% *}; HEIGHT=${HEIGHT#*x}
for region in "155x${HEIGHT}+0+0" "100%x39+0+$((HEIGHT - 39))"; do
  controls docs/screenshot.png "$region" "$WORKDIR/old.png"
  controls "$FRESH" "$region" "$WORKDIR/new.png"
  diff=$(compare -metric MAE "$WORKDIR/old.png" "$WORKDIR/new.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/') || true
  if ! awk -v d="$diff" 'BEGIN { exit !(d + 0 < 0.005) }'; then
    echo "docs/screenshot.png is stale: its controls ($region) differ by $diff from the window's: run scripts/screenshot.sh"
    exit 1
  fi
done
echo "screenshot: fresh ($NEW)"
