#!/usr/bin/env bash
# Kills the editor (the headless driver) with SIGKILL and starts it again.
#
#   crash_recovery.sh DRIVER [TRIALS]
#
# First: changes, a wait past the recovery copy's quiet time, kill -9; the
# next start opens the project, the recovery question appears, and "Ano"
# brings back every change while the project's own files stay as saved.
# Then TRIALS runs (default 20, or $VIZO_CRASH_TRIALS) that change, save
# and write recovery copies over and over and are killed at a random moment.
# After each kill the project's files must each be whole (one old or new
# version, never a mix or a cut), and the next start must open the project
# whatever the recovery copy's state. Prints the figures at the end.
set -u
driver=${1:?usage: $0 DRIVER [TRIALS]}
trials=${2:-${VIZO_CRASH_TRIALS:-20}}
work=$(mktemp -d "${TMPDIR:-/tmp}/vizo-crash.XXXXXX") || exit 2
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
export HOME="$work/home" XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data"
mkdir -p "$HOME" "$XDG_STATE_HOME" "$XDG_DATA_HOME" "$work/cwd"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
run() {  # run SCRIPT_TEXT: one driver run to its end, output in $work/out.txt
    printf '%s\n' "$1" >"$work/run.vzs"
    timeout 120 "$driver" --size 320x200 --workdir "$work/cwd" "$work/run.vzs" >"$work/out.txt" 2>"$work/err.txt"
}
project="$work/VizoRurovoProject"
scene="$project/Files/Scenes/Main.scene"
recovery="$XDG_STATE_HOME/VizoRurovo/recovery"

# A whole editor text file: the mark and the header, then only whole object
# lines (61 tab-separated fields), every line ended by CR LF.
whole_file() {  # whole_file PATH HEADER
    local path=$1 header=$2
    [ -f "$path" ] || return 1
    [ "$(tail -c 2 "$path" | od -An -c | tr -d ' ')" = '\r\n' ] || return 1
    head -c 3 "$path" | cmp -s - <(printf '\xEF\xBB\xBF') || return 1
    awk -v header="$header" -F '\t' '
        { sub(/\r$/, "") }
        NR == 1 { sub(/^\xEF\xBB\xBF/, ""); if ($0 != header) bad = 1; next }
        /^O\t/ { if (NF != 61) bad = 1; objects++; next }
        /^(FILES|CURRENT_SCENE)\t/ { next }
        { bad = 1 }
        END { exit (bad || objects < 6) }' "$path"
}
object_count() { grep -ac $'^O\t' "$1"; }

run "answer-folder $work
press ctrl+N
frame
press ESCAPE
frame" || { echo "cannot create the project"; cat "$work/err.txt"; exit 1; }
[ -f "$project/project.vorn" ] || { echo "no project was created"; exit 1; }

# --- Changes, the quiet time, kill -9, and the recovery on the next start.
printf '%s\n' "answer-folder $project" "press ctrl+O" "frame" "press G" "frame" "press G" "frame" \
    "press ctrl+D" "frame 100000" >"$work/edit.vzs"
"$driver" --size 320x200 --workdir "$work/cwd" "$work/edit.vzs" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 1 400); do
    ls "$recovery"/*/recovery.txt >/dev/null 2>&1 && break
    sleep 0.05
done
kill -9 "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
ls "$recovery"/*/recovery.txt >/dev/null 2>&1 || fail "no recovery copy was written before the kill"
[ "$(object_count "$scene")" = 6 ] || fail "the kill changed the saved scene"
run "answer-folder $project
answer-box yes
press ctrl+O
frame
print status
print title
print object 7
print object 8
print object 9"
grep -q '^status: Obnoveny neulozene zmeny z ' "$work/out.txt" || fail "no recovery on the next start: $(cat "$work/out.txt")"
grep -q '^title: \*VizoRurovo - VizoRurovoProject' "$work/out.txt" || fail "the recovered scene is not marked unsaved"
grep -q '^{"name":"GameObject_07_Copy"' "$work/out.txt" || fail "the recovered scene lacks the changes"
grep -q '^null' "$work/out.txt" || fail "the recovered scene has more than the changes"
[ "$(object_count "$scene")" = 6 ] || fail "recovering wrote over the saved scene"
# "Ne" removes the copy: the start after asks nothing.
run "answer-folder $project
answer-box no
press ctrl+O
frame
print status"
grep -q '^status: Neulozene zmeny z minula byly zahozeny.' "$work/out.txt" || fail "Ne: $(cat "$work/out.txt")"
ls "$recovery"/*/recovery.txt >/dev/null 2>&1 && fail "Ne left the recovery copy"

# --- Kills at random moments during saves and recovery writes.
{
    echo "answer-folder $project"
    echo "answer-box yes"
    echo "press ctrl+O"
    echo "frame"
    for _ in $(seq 1 400); do
        echo "press G"
        echo "frame $((RANDOM % 300 + 1))"
        echo "press ctrl+S"
        echo "frame"
    done
} >"$work/churn.vzs"
recovered=0
opened=0
for trial in $(seq 1 "$trials"); do
    "$driver" --size 320x200 --workdir "$work/cwd" "$work/churn.vzs" >/dev/null 2>&1 &
    pid=$!
    sleep "$((RANDOM % 2)).$(printf '%03d' $((RANDOM % 1000)))"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    whole_file "$project/project.vorn" 'VIZORUROVO_PROJECT	1' || fail "trial $trial: project.vorn is not whole"
    whole_file "$scene" 'VIZORUROVO_SCENE	1' || fail "trial $trial: Main.scene is not whole"
    run "answer-folder $project
answer-box yes
press ctrl+O
frame
print status" || fail "trial $trial: the start after the kill failed ($?): $(cat "$work/err.txt")"
    if grep -q '^status: Obnoveny neulozene zmeny z ' "$work/out.txt"; then
        recovered=$((recovered + 1))
    elif grep -q '^status: Projekt otevren: ' "$work/out.txt"; then
        opened=$((opened + 1))
    else
        fail "trial $trial: the project did not open: $(cat "$work/out.txt")"
    fi
    # A copy brought back and not saved stays for the next trial's start.
done
echo "crash trials: $trials, recovered on restart: $recovered, opened as saved: $opened," \
    "objects in the saved scene at the end: $(object_count "$scene"), failures: $failures"
[ "$failures" -eq 0 ]
