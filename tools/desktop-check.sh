#!/usr/bin/env bash
# Checks the window build as a desktop program under Xvfb, in a sandboxed
# home: the CPU it takes and the frames it presents at rest and while the
# right mouse button flies the camera, and the UI scale (a window twice the
# size showing the 1x picture doubled; a click at a doubled position hits
# the same row).
#
#   tools/desktop-check.sh [BUILD_DIR]
#
# Needs Xvfb, xdotool and ImageMagick (import, convert, compare). Prints the
# figures it measured; exits 1 when a check fails.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
editor="$build/vizorurovo"
driver="$build/vizorurovo-headless"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/vizo-desktop.XXXXXX")
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
export HOME="$tmp/home" XDG_STATE_HOME="$tmp/state" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data"
mkdir -p "$HOME" "$XDG_STATE_HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$tmp/work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A project made with the basic template, first in the Hub's recent list.
printf 'answer-folder %s\nframe\npress ctrl+N\nframe 2\nclose\nframe\n' "$tmp/work" > "$tmp/make.vzs"
(cd "$tmp" && "$driver" --size 1360x820 make.vzs > /dev/null)

display=":$((90 + RANDOM % 400))"
Xvfb "$display" -screen 0 2800x1800x24 -nolisten tcp > /dev/null 2>&1 &
pids+=($!)
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getmouselocation > /dev/null 2>&1 && break; sleep 0.1; done

# Starts the editor; sets pid and window.
start_editor() {
    local log=$1; shift
    env "$@" VIZORUROVO_FRAME_STATS=1 "$editor" 2> "$log" &
    pid=$!
    pids+=("$pid")
    window=$(xdotool search --sync --onlyvisible --pid "$pid" --class vizorurovo | head -1)
    sleep 1.5
}
stop_editor() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
ticks=$(getconf CLK_TCK)
# Frames presented per the editor's once-a-second reports from line $2 on.
# Also the highest rate of a single report.
frames_since() {
    tail -n +"$2" "$1" | awk '/frames presented/ {n += $2; s += $6; r = $2 / $6; if (r > peak) peak = r}
                              END {printf "%d %.2f %.1f\n", n, s, peak}'
}

# --- At rest and flying, at 1x with the basic project open.
start_editor "$tmp/rest.log"
xdotool mousemove --window "$window" 500 220 click 1
sleep 2
title=$(xdotool getwindowname "$window")
echo "opened: $title"
xdotool mousemove --window "$window" 700 400
sleep 2
line=$(($(wc -l < "$tmp/rest.log") + 1))
before=$(cpu_ticks "$pid")
sleep 10
after=$(cpu_ticks "$pid")
read -r restFrames restSeconds _ <<< "$(frames_since "$tmp/rest.log" "$line")"
restCpu=$(awk -v t=$((after - before)) -v hz="$ticks" 'BEGIN {printf "%.2f", 100 * t / hz / 10}')
echo "at rest: ${restCpu}% of one core over 10 s; $restFrames frames presented in $restSeconds s"
awk -v c="$restCpu" 'BEGIN {exit !(c < 1.0)}' || fail "the editor at rest takes ${restCpu}% of a core"
[ "$restFrames" -eq 0 ] || fail "the editor at rest presented $restFrames frames"

# Flying with the right mouse button: $1 names the window's size.
fly() {
    local what=$1 line before after started elapsed frames seconds peak cpu
    xdotool mousemove --window "$window" 290 150
    sleep 1
    line=$(($(wc -l < "$log") + 1))
    before=$(cpu_ticks "$pid")
    started=$(date +%s.%N)
    xdotool mousedown 3
    for _ in $(seq 25); do xdotool mousemove_relative -- 2 0; sleep 0.2; done
    xdotool mouseup 3
    after=$(cpu_ticks "$pid")
    elapsed=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN {print b - a}')
    sleep 1.2
    read -r frames seconds peak <<< "$(frames_since "$log" "$line")"
    cpu=$(awk -v t=$((after - before)) -v hz="$ticks" -v e="$elapsed" 'BEGIN {printf "%.1f", 100 * t / hz / e}')
    echo "flying in a $what window: $frames frames over $seconds s, at most $peak in a second; ${cpu}% of one core"
    # The cap is what is checked: never faster than the display. How fast a
    # loaded machine draws is a measurement, printed above, not a check.
    awk -v r="$peak" 'BEGIN {exit !(r > 0 && r <= 61)}' || fail "flying presented up to $peak frames per second"
}
log="$tmp/rest.log"
fly "1360x820"
stop_editor

# A small window draws fast enough to show the cap of the display's rate
# (or 60 Hz when SDL reports no rate for the display).
printf 'VizoRurovo settings 1\r\nwindow\t560\t400\r\nmaximised\t0\r\npanels\t170\t320\t96\r\n' \
    > "$XDG_CONFIG_HOME/VizoRurovo/settings.txt"
log="$tmp/small.log"
start_editor "$log"
xdotool mousemove --window "$window" 250 220 click 1
sleep 2
fly "560x400"
stop_editor

# --- The UI scale: the Hub at 1x and at 2x, then a click at the doubled row.
rm -f "$XDG_CONFIG_HOME/VizoRurovo/settings.txt"
xdotool mousemove 2790 1790
start_editor "$tmp/one.log" VIZORUROVO_SCALE=1
read -r w1 h1 <<< "$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {split($2, g, "x"); print g[1], g[2]}')"
import -window "$window" "$tmp/one.png"
stop_editor
start_editor "$tmp/two.log" VIZORUROVO_SCALE=2
read -r w2 h2 <<< "$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {split($2, g, "x"); print g[1], g[2]}')"
import -window "$window" "$tmp/two.png"
echo "window at 1x: ${w1}x${h1}; at 2x: ${w2}x${h2}"
[ "$w2" -eq $((2 * w1)) ] && [ "$h2" -eq $((2 * h1)) ] || fail "the 2x window is not twice the 1x one"
convert "$tmp/one.png" -filter point -resize 200% "$tmp/one-doubled.png"
differing=$(compare -metric AE "$tmp/one-doubled.png" "$tmp/two.png" null: 2>&1 || true)
echo "pixels of the 2x window that differ from the 1x picture doubled: $differing"
[ "$differing" = "0" ] || fail "the 2x picture is not the 1x picture doubled"
xdotool mousemove --window "$window" 1000 440 click 1
sleep 2
scaledTitle=$(xdotool getwindowname "$window")
echo "opened at 2x: $scaledTitle"
[ "$scaledTitle" = "$title" ] || fail "the click at the doubled position opened \"$scaledTitle\""
stop_editor

[ "$failures" -eq 0 ] && echo "desktop check passed" || exit 1
