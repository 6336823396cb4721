#!/usr/bin/env bash
# Runs the real program in a private X server: Reset by a click, checks that the
# three histograms show their bar colours, then leaves through File > Exit and
# expects exit status 0. Every wait is bounded. With QT_SCALE_FACTOR set (2
# for a projector-sized screen) the layout's pixel positions scale with it.
set -euo pipefail

BIN=${1:?usage: run_e2e.sh PATH_TO_SAMPLORA PATH_TO_EXPECTED_ROWS}
EXPECTED_ROWS=${2:?usage: run_e2e.sh PATH_TO_SAMPLORA PATH_TO_EXPECTED_ROWS}
XVFB_NAME=e2e
. "$(dirname "$0")/../../scripts/xvfb-session.sh"
start_xvfb 2400x1600x24
unset QT_QPA_PLATFORM
# As a desktop session gives it; without it Qt says so on standard error.
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
SCALE=${QT_SCALE_FACTOR:-1}
px() { awk -v v="$1" -v s="$SCALE" 'BEGIN { printf "%d", v * s }'; }  # logical to screen pixels
start_program "$BIN"
eval "$(xdotool getwindowgeometry --shell "$WID")"  # X, Y, WIDTH, HEIGHT

# The picture fills the window right of the 155-pixel settings panel and above
# the bottom panel: individual histogram top left, cumulative bottom left,
# x-mean in the right half.
IMG_X=$((X + $(px 155))); IMG_W=$((WIDTH - $(px 155))); IMG_H=$((HEIGHT - $(px 39)))
HALF_W=$((IMG_W / 2)); HALF_H=$((IMG_H / 2))
has_colour() {  # geometry colour [fuzz]: a share of the area has the colour (within fuzz, e.g. 20%)
  local share
  share=$(convert "$WORK/shot.png" -crop "$1" +repage -fuzz "${3:-0}" -fill black +opaque "$2" -fill white -opaque "$2" \
          -format '%[fx:mean]' info:)
  awk -v share="$share" 'BEGIN { exit !(share + 0 > 0.001) }'
}
check_picture() {
  has_colour "${HALF_W}x${HALF_H}+${IMG_X}+${Y}" 'rgb(255,255,0)' || { echo "no yellow bars in the individual histogram"; return 1; }
  has_colour "${HALF_W}x${HALF_H}+${IMG_X}+$((Y + HALF_H))" 'rgb(0,128,0)' || { echo "no green bars in the cumulative histogram"; return 1; }
  has_colour "${HALF_W}x${IMG_H}+$((IMG_X + HALF_W))+${Y}" 'rgb(0,0,255)' || { echo "no blue bars in the x-mean histogram"; return 1; }
}

# Before the first Reset the picture holds the grey hint and no bar colour.
# The hint is antialiased: its greys lie near its colour, seldom on it.
import -window root "$WORK/shot.png"
has_colour "${IMG_W}x${IMG_H}+${IMG_X}+${Y}" 'rgb(128,128,128)' 20% || fail "no first-run hint"
check_picture >/dev/null && fail "bar colours before the first Reset"
# Nothing the user did wrong, so nothing on the terminal; not checked through
# a wrapper script (wine's, which writes notes of its own there).
if [[ $(head -c 2 "$BIN") != '#!' && -s "$WORK/app.log" ]]; then
  fail "the program wrote at start: $(head -c 300 "$WORK/app.log")"
fi

# Reset sits near (360, 7, 75 x 25) in the 39-pixel panel along the bottom. A
# click that lands while the window is still settling is tried again.
PROBLEM="Reset was never clicked"
for _ in 1 2 3; do
  xdotool mousemove --window "$WID" "$(px 400)" $((HEIGHT - $(px 20))) click 1
  sleep 1.5
  import -window root "$WORK/shot.png"
  PROBLEM=$(check_picture) && break
done
[[ -z "$PROBLEM" ]] || fail "$PROBLEM"

# Copy Data (Ctrl+Shift+D) and read the clipboard back; lines end in CR LF on
# Windows (under wine).
copy_data() {
  xdotool key --clearmodifiers ctrl+shift+d
  sleep 0.5
  timeout 5 xclip -selection clipboard -o | tr -d '\r'
}
data_lines() { copy_data | awk 'on && NF { n++ } /^iteration\t/ { on = 1 } END { print n + 0 }'; }

# Play (F5) advances the iteration; Pause (F5 again) holds it.
BEFORE=$(data_lines)
xdotool key F5
sleep 1.5
xdotool key F5
PLAYED=$(data_lines)
sleep 1
HELD=$(data_lines)
(( PLAYED > BEFORE )) || fail "Play did not advance the iteration ($BEFORE -> $PLAYED)"
[[ "$PLAYED" == "$HELD" ]] || fail "Pause did not hold the iteration ($PLAYED -> $HELD)"

# Set Seed (F6), Reset (Alt+R), two steps: the data are the seed's own, drawn one by one.
xdotool key F6
SEED_WID=$(timeout 10 xdotool search --sync --onlyvisible --name '^Set Seed$' | head -n 1) || true
[[ -n "$SEED_WID" ]] || fail "the Set Seed dialog did not appear"
sleep 0.5
# No window manager runs here: give the dialog the keyboard by hand.
xdotool windowfocus --sync "$SEED_WID"
xdotool key ctrl+a
xdotool type 12345
xdotool key Return
sleep 0.5
xdotool windowfocus --sync "$WID"
xdotool key alt+r
sleep 1
xdotool key alt+i Right Right  # the slider by its letter, two samples on
sleep 0.5
copy_data | awk '/^seed\t/ { print > "/dev/stderr" } on { print } /^iteration\t/ { on = 1 }' \
  > "$WORK/copied.tsv" 2> "$WORK/seed.txt"
grep -qx $'seed\t12345' "$WORK/seed.txt" || fail "Copy Data does not name seed 12345: $(cat "$WORK/seed.txt")"
ROWS=$(grep -c . "$WORK/copied.tsv")
(( ROWS == 3 )) || fail "Copy Data held $ROWS rows, not the 3 shown"
"$EXPECTED_ROWS" 12345 10 "$ROWS" | tr -d '\r' > "$WORK/expected.tsv"
diff -q "$WORK/expected.tsv" <(grep . "$WORK/copied.tsv") >/dev/null ||
  fail "the copied data differ from seed 12345 drawn one by one"

# F1 opens How to Use beside the main window.
xdotool windowfocus --sync "$WID"
xdotool key F1
timeout 10 xdotool search --sync --onlyvisible --name '^How to Use$' >/dev/null || fail "F1 did not open How to Use"

# File > Exit through the menu bar, then the process must end.
for _ in 1 2 3; do
  xdotool mousemove --window "$WID" "$(px 20)" "$(px 10)" click 1
  sleep 0.5
  xdotool key x
  for _ in $(seq 50); do
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$APP_PID" 2>/dev/null || break
done
kill -0 "$APP_PID" 2>/dev/null && fail "the program did not end after File > Exit"
STATUS=0
wait "$APP_PID" || STATUS=$?
APP_PID=""
[[ $STATUS -eq 0 ]] || fail "the program ended with status $STATUS"
echo "e2e: ok"
