# Sourced by the scripts that drive the program in a private X server (the
# end-to-end test, the README's screenshot): a scratch folder $WORK, clean-up
# on exit, `fail`, a free display and the main window's id.
# The sourcing script sets XVFB_NAME (its name in messages) first.

WORK=$(mktemp -d)
# The program's remembered preferences go to a private folder, so every run
# starts from the start values and leaves the user's own alone.
export XDG_CONFIG_HOME="$WORK/config"
XVFB_PID=""
APP_PID=""

xvfb_cleanup() {
  if [[ -n "$APP_PID" ]] && kill -0 "$APP_PID" 2>/dev/null; then kill "$APP_PID" 2>/dev/null || true; fi
  if [[ -n "$XVFB_PID" ]] && kill -0 "$XVFB_PID" 2>/dev/null; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap xvfb_cleanup EXIT

fail() { echo "$XVFB_NAME: $*" >&2; exit 1; }

# start_xvfb FIRST LAST SCREEN: an X server on the first display number of
# FIRST..LAST nobody holds, screen SCREEN (e.g. 1280x1024x24); exports DISPLAY.
# Callers use ranges of their own, so that they can run side by side.
start_xvfb() {
  local n display=""
  for n in $(seq "$1" "$2"); do
    if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=$n; break; fi
  done
  [[ -n "$display" ]] || fail "no free X display"
  Xvfb ":$display" -screen 0 "$3" -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":$display"
  for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"
}

# start_program COMMAND...: runs the program in the background (APP_PID) and
# waits, at most XVFB_WINDOW_WAIT seconds (default 20), for its main window (WID).
start_program() {
  "$@" >"$WORK/app.log" 2>&1 &
  APP_PID=$!
  WID=$(timeout "${XVFB_WINDOW_WAIT:-20}" xdotool search --sync --onlyvisible --name '^Samplora Demo$' | head -n 1) || true
  [[ -n "$WID" ]] || fail "the main window did not appear"
  sleep 1
}
