# Sourced by the scripts that drive the program in a private X server (the
# end-to-end test, the README's screenshot): a scratch folder $WORK, clean-up
# on exit, `fail`, an X server of its own and the main window's id.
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

# start_xvfb SCREEN: an X server of its own, screen SCREEN (e.g. 1280x1024x24);
# exports DISPLAY. The server picks a display number nobody holds and says it
# once it accepts clients (-displayfd), so that any number of callers can run
# side by side.
start_xvfb() {
  : >"$WORK/display"  # there before the first read, which would otherwise race the redirection
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  local display=""
  for _ in $(seq 200); do
    # read succeeds once the number's line is whole.
    read -r display <"$WORK/display" && break
    display=""
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  [[ -n "$display" ]] || fail "Xvfb did not start: $(tail -n 3 "$WORK/xvfb.log")"
  export DISPLAY=":$display"
  xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not answer on $DISPLAY"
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
