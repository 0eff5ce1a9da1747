#!/usr/bin/env bash
# Builds a game with the headless program and starts the built VornGame.exe
# itself under Xvfb: a window titled "VornGame" must appear, its picture must
# stand still while nothing is pressed, change while W is held (xdotool
# drives the PlayerController object), and Escape must end the player with
# exit code 0.
#
#   xvfb_game_runtime.sh BUILD_DIR
#
# Needs Xvfb, xdotool, xwd and a build with vizorurovo and vizorurovo-headless.
# Not part of ctest: it needs an X server of its own.
set -eu
build=${1:?usage: $0 BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb_session.sh"
mkdir -p "$work/state" "$work/out"
export XDG_STATE_HOME="$work/state"

# A game with a player on W/S/A/D and a score, built by the headless program.
cp -R "$here/../e2e/play_pickups.files/Pickups" "$work/Pickups"
printf 'answer-folder %s\npress ctrl+O\nframe\nanswer-folder %s\npress ctrl+B\nframe\nprint status\n' \
    "$work/Pickups" "$work/out" | "$build/vizorurovo-headless" - >"$work/build.log"
game="$work/out/Pickups_Build/VornGame.exe"
grep -q "status: Projekt sestaven do: $work/out/Pickups_Build" "$work/build.log" ||
    { echo "FAIL: the build: $(cat "$work/build.log")"; exit 1; }
cmp -s "$game" "$build/vizorurovo" || { echo "FAIL: VornGame.exe is not a copy of vizorurovo"; exit 1; }

start_xvfb
# Started from elsewhere: the player finds its project beside itself.
start_window '^VornGame$' sh -c 'cd "$1" && exec "$2" >"$3" 2>&1' - "$work/home" "$game" "$work/game.log"
echo "ok: a window titled $(xdotool getwindowname "$window")"
# The icon comes from the assets/ folder the build put beside the player.
if command -v xprop >/dev/null; then
    icon=""
    for _ in $(seq 20); do
        xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (' && icon=yes && break
        sleep 0.1
    done
    [ -n "$icon" ] || { echo "FAIL: the window has no icon"; exit 1; }
    echo "ok: the window has its icon"
fi

picture() { xwd -id "$window" -silent | md5sum | cut -d' ' -f1; }
# Let the falling crate and the player come to rest.
sleep 2
still1=$(picture)
sleep 0.5
still2=$(picture)
[ "$still1" = "$still2" ] || { echo "FAIL: the picture moves without input"; exit 1; }
echo "ok: the picture stands still without input"

xdotool keydown w
sleep 0.6
xdotool keyup w
sleep 0.3
moved=$(picture)
[ "$moved" != "$still2" ] || { echo "FAIL: a held W changed nothing"; exit 1; }
echo "ok: a held W changes the picture"

xdotool key Escape
status=""
for _ in $(seq 50); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
        wait "$app_pid" && status=0 || status=$?
        break
    fi
    sleep 0.1
done
game_pid_was=$app_pid
app_pid=""
[ -n "$status" ] || { echo "FAIL: Escape did not end the player"; kill "$game_pid_was"; exit 1; }
[ "$status" = 0 ] || { echo "FAIL: the player exited with $status"; cat "$work/game.log"; exit 1; }
echo "ok: Escape ends the player with exit code 0"
