#!/usr/bin/env bash
# Drives the windowed editor under Xvfb with real pointer and key events:
# a recent-projects.txt written beforehand puts a project in the Hub, a click
# on its row opens it, the X arrow of PlayerCube is dragged with the mouse,
# and Ctrl+S saves. Passes when the saved scene and project file carry the
# moved position.
#
#   xvfb_gizmo_save.sh BUILD_DIR
#
# Needs Xvfb, xdotool and a build with vizorurovo and vizorurovo-headless.
# Not part of ctest: it needs an X server of its own.
set -eu
build=${1:?usage: $0 BUILD_DIR}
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
mkdir -p "$work/home" "$work/data" "$work/state/VizoRurovo" "$work/projects"
export HOME="$work/home" XDG_DATA_HOME="$work/data"

# The project, made by the headless build with its own state folder.
printf 'answer-folder %s\nframe\npress ctrl+N\nframe\n' "$work/projects" |
    XDG_STATE_HOME="$work/headless-state" "$build/vizorurovo-headless" - >/dev/null
project="$work/projects/VizoRurovoProject"
printf '%s\n' "$project" >"$work/state/VizoRurovo/recent-projects.txt"

Xvfb "$display" -screen 0 1600x1000x24 >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
export DISPLAY=$display XDG_STATE_HOME="$work/state"
"$build/vizorurovo" >"$work/app.log" 2>&1 &
app_pid=$!
window=""
for _ in $(seq 50); do
    window=$(xdotool search --name '^VizoRurovo' 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "no window"; exit 1; }
xdotool windowfocus --sync "$window"

# The first recent row of the Hub (1360 x 820 client area).
xdotool mousemove --window "$window" 500 220 click 1
sleep 1
title=$(xdotool getwindowname "$window")
[ "$title" = "VizoRurovo - VizoRurovoProject" ] || { echo "title after the Hub click: $title"; exit 1; }

# PlayerCube projects to (635, 390.5), its X arrow tip to (681, 390.5):
# dragging the head by the arrow's own length moves it 1.25 along x.
xdotool mousemove --window "$window" 681 390
sleep 0.2
xdotool mousedown 1
for x in 690 700 710 720 727; do
    xdotool mousemove --window "$window" "$x" 390
    sleep 0.1
done
xdotool mouseup 1
sleep 0.3
# Ctrl held across the key, as a person types it.
xdotool keydown ctrl
sleep 0.2
xdotool key s
sleep 0.2
xdotool keyup ctrl
sleep 1

status=0
for file in "$project/Files/Scenes/Main.scene" "$project/project.vorn"; do
    x=$(grep -a "PlayerCube" "$file" | cut -f3)
    case "$x" in
        1.2*) echo "ok: $file has PlayerCube at x $x" ;;
        *) echo "FAIL: $file has PlayerCube at x '$x'"; status=1 ;;
    esac
done
exit $status
