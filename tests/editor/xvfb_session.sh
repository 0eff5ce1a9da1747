# Sourced by the scripts that drive a window build under Xvfb: a work folder
# with its own home and data folders, an X server on a free-looking display,
# and a start that waits for the program's window.
#
#   . xvfb_session.sh            work, display; cleanup on exit
#   start_xvfb                   the X server, DISPLAY set
#   start_window TITLE CMD...    runs CMD, waits for a window named TITLE
#                                (a grep pattern) in $window, focused
work=$(mktemp -d "${TMPDIR:-/tmp}/vizo-xvfb.XXXXXX")
display=:$((90 + RANDOM % 9))
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/data"
export HOME="$work/home" XDG_DATA_HOME="$work/data"

start_xvfb() {
    Xvfb "$display" -screen 0 1600x1000x24 >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
    export DISPLAY=$display
}

start_window() {
    local title=$1
    shift
    "$@" &
    app_pid=$!
    window=""
    for _ in $(seq 50); do
        window=$(xdotool search --name "$title" 2>/dev/null | head -1) && [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "FAIL: no window titled $title"; exit 1; }
    xdotool windowfocus --sync "$window"
}
