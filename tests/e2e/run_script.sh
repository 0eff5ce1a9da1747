#!/usr/bin/env bash
# Runs one end-to-end script through the headless driver and checks its output.
#
#   run_script.sh DRIVER SCRIPT
#
# The driver runs SCRIPT in a fresh temporary folder, which is its --workdir
# and holds HOME, XDG_STATE_HOME and XDG_DATA_HOME, so the recent-projects
# list and the trash of a test never touch the user's. The folder is exported
# as E2E_DIR for the script to use as ${E2E_DIR}, and removed afterwards.
# When a folder NAME.files lies beside the script, a copy of it is
# $E2E_DIR/files, so a script can open and change fixture projects without
# touching the source tree.
#
# When a file NAME.args lies beside the script, its first line holds further
# driver options (such as --exe-dir), split at spaces, with ${E2E_DIR}
# standing for the temporary folder.
#
# The driver's standard output must match SCRIPT's sibling NAME.out line by
# line. A line of NAME.out that ends in '*' matches any output line that
# begins with the text before the '*' (for paths and numbers that differ from
# run to run); every other line must match exactly.
#
# The driver's exit status must agree with what it printed: N after a last
# line "exit: N", 3 after a "FAIL line" line, 2 after an "error" line. So a
# script may expect a failing check or a malformed line, while a crash after
# the right output (a sanitizer report, say) still fails the test. Exits 0
# when all agrees, 1 with a diff or an explanation when not.
set -u

if [ $# -ne 2 ]; then
    echo "usage: $0 DRIVER SCRIPT" >&2
    exit 2
fi
driver=$1
script=$2
expected="${script%.vzs}.out"
if [ ! -f "$expected" ]; then
    echo "missing expected output $expected" >&2
    exit 2
fi

E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/vizo-e2e.XXXXXX") || exit 2
trap 'rm -rf "$E2E_DIR"' EXIT
export E2E_DIR
mkdir -p "$E2E_DIR/home" "$E2E_DIR/state" "$E2E_DIR/data" "$E2E_DIR/work"
fixtures="${script%.vzs}.files"
if [ -d "$fixtures" ]; then
    cp -R "$fixtures" "$E2E_DIR/files" || exit 2
fi
export HOME="$E2E_DIR/home"
export XDG_STATE_HOME="$E2E_DIR/state"
export XDG_DATA_HOME="$E2E_DIR/data"

extra=()
if [ -f "${script%.vzs}.args" ]; then
    IFS= read -r line <"${script%.vzs}.args" || true
    line=${line//'${E2E_DIR}'/$E2E_DIR}
    read -ra extra <<<"$line"
fi

actual="$E2E_DIR/actual.out"
"$driver" --workdir "$E2E_DIR/work" "${extra[@]}" "$script" >"$actual" 2>"$E2E_DIR/stderr.txt"
code=$?

# Compare line by line, honouring the trailing-'*' prefix rule.
mismatch=0
mapfile -t want <"$expected"
mapfile -t got <"$actual"
if [ ${#want[@]} -ne ${#got[@]} ]; then
    mismatch=1
else
    for i in "${!want[@]}"; do
        w=${want[$i]}
        g=${got[$i]}
        if [ "${w: -1}" = "*" ]; then
            prefix=${w%\*}
            [ "${g:0:${#prefix}}" = "$prefix" ] || { mismatch=1; break; }
        else
            [ "$w" = "$g" ] || { mismatch=1; break; }
        fi
    done
fi

# The status the printed output implies.
last=""
[ ${#got[@]} -gt 0 ] && last=${got[$((${#got[@]} - 1))]}
case "$last" in
    "exit: "*) implied=${last#exit: } ;;
    "FAIL line "*) implied=3 ;;
    "error"*) implied=2 ;;
    *) implied="(no final exit line)" ;;
esac

if [ $mismatch -ne 0 ]; then
    echo "output of $script differs from $expected:"
    diff -u "$expected" "$actual"
    if [ -s "$E2E_DIR/stderr.txt" ]; then
        echo "--- standard error:"
        cat "$E2E_DIR/stderr.txt"
    fi
    exit 1
fi
if [ "$implied" != "$code" ]; then
    echo "$script: the driver exited with $code but its output implies $implied"
    if [ -s "$E2E_DIR/stderr.txt" ]; then
        echo "--- standard error:"
        cat "$E2E_DIR/stderr.txt"
    fi
    exit 1
fi
exit 0
