#!/usr/bin/env bash
# Drives the windowed editor under Xvfb with real keys through its dialogs:
# a key that is down when a folder picker opens must not stay held in the
# editor once the picker is gone, although its release went to the picker.
#
#   1. A project is opened from the Hub; Ctrl+O opens the picker for another
#      project, Esc cancels it; a while later Ctrl+S saves. O nudges the
#      selected object down while it is held, so every object of the saved
#      scene must still stand where the project was created with it.
#   2. Ctrl+Shift+S opens the picker of "save as", Esc cancels it. S flies
#      the camera backwards while it is held, so two pictures of the window
#      taken a second apart must be the same.
#
#   xvfb_dialog_keys.sh BUILD_DIR
#
# Needs Xvfb, xdotool, xwd (x11-apps) and a build with vizorurovo and
# vizorurovo-headless. No desktop portal, zenity or kdialog may answer the
# picker: the program's own picker is the one driven here. Not part of
# ctest: it needs an X server of its own.
set -eu
build=${1:?usage: $0 BUILD_DIR}
for tool in Xvfb xdotool xwd; do
    command -v "$tool" >/dev/null || { echo "needs $tool"; exit 2; }
done
for picker in zenity kdialog; do
    if command -v "$picker" >/dev/null; then
        echo "$picker is installed and would answer the picker in place of the program's own"
        exit 2
    fi
done
. "$(dirname "$0")/xvfb_session.sh"
mkdir -p "$work/state/VizoRurovo" "$work/projects"
# No session bus: the desktop portal cannot be asked.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"

# The project, made by the headless build with its own state folder.
printf 'answer-folder %s\nframe\npress ctrl+N\nframe\n' "$work/projects" |
    XDG_STATE_HOME="$work/headless-state" "$build/vizorurovo-headless" - >/dev/null
project="$work/projects/VizoRurovoProject"
scene="$project/Files/Scenes/Main.scene"
printf '%s\n' "$project" >"$work/state/VizoRurovo/recent-projects.txt"
# Name and position of every object, as created.
positions() { grep -a '^O' "$1" | cut -f2-5; }
positions "$scene" >"$work/created.txt"

start_xvfb
export XDG_STATE_HOME="$work/state"
start_window '^VizoRurovo' sh -c 'exec "$1" >"$2" 2>&1' - "$build/vizorurovo" "$work/app.log"

# The first recent row of the Hub (1360 x 820 client area). A click that
# comes before the window has drawn its first Hub misses the row: try again.
title=""
for _ in 1 2 3; do
    xdotool mousemove --window "$window" 500 220 click 1
    sleep 1
    title=$(xdotool getwindowname "$window")
    [ "$title" = "VizoRurovo - VizoRurovoProject" ] && break
done
[ "$title" = "VizoRurovo - VizoRurovoProject" ] || { echo "title after the Hub click: $title"; exit 1; }
# Keep the pointer off the panels' edges and rows.
xdotool mousemove --window "$window" 700 400
sleep 0.3

status=0

# 1. Ctrl+O, then Esc in the picker; the O key's release went to the picker.
xdotool key ctrl+o
sleep 0.5
xdotool key Escape
sleep 1.5
xdotool keydown ctrl
sleep 0.2
xdotool key s
sleep 0.2
xdotool keyup ctrl
sleep 1
positions "$scene" >"$work/saved.txt"
if cmp -s "$work/created.txt" "$work/saved.txt"; then
    echo "ok: after Ctrl+O and Esc the saved objects stand where they were created"
else
    echo "FAIL: objects moved after Ctrl+O and Esc (name, x, y, z as created, then as saved):"
    diff "$work/created.txt" "$work/saved.txt" || true
    status=1
fi

# 2. Ctrl+Shift+S, then Esc in the picker; the S key's release went to it.
# A press of O first lets go of an O that the first check left held, so that
# this one judges the S key alone.
xdotool key o
sleep 0.3
xdotool key ctrl+shift+s
sleep 0.5
xdotool key Escape
sleep 0.5
xwd -silent -id "$window" >"$work/first.xwd"
sleep 1
xwd -silent -id "$window" >"$work/second.xwd"
if cmp -s "$work/first.xwd" "$work/second.xwd"; then
    echo "ok: after Ctrl+Shift+S and Esc the view stands still"
else
    echo "FAIL: the view keeps changing after Ctrl+Shift+S and Esc (the camera flies on)"
    status=1
fi
exit $status
