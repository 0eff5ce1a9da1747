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
. "$(dirname "$0")/xvfb_session.sh"
mkdir -p "$work/state/VizoRurovo" "$work/projects"

# The project, made by the headless build with its own state folder.
printf 'answer-folder %s\nframe\npress ctrl+N\nframe\n' "$work/projects" |
    XDG_STATE_HOME="$work/headless-state" "$build/vizorurovo-headless" - >/dev/null
project="$work/projects/VizoRurovoProject"
printf '%s\n' "$project" >"$work/state/VizoRurovo/recent-projects.txt"

start_xvfb
export XDG_STATE_HOME="$work/state"
start_window '^VizoRurovo' sh -c 'exec "$1" >"$2" 2>&1' - "$build/vizorurovo" "$work/app.log"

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
