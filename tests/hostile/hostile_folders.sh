#!/usr/bin/env bash
# Opens hostile project folders through the headless driver, saves them with
# Ctrl+S and Ctrl+Shift+S, and checks that nothing hangs or crashes, that
# nothing outside the project is written or copied in, and that each open
# ends with the right message.
#
#   hostile_folders.sh DRIVER
#
# Every case gets a copy of a freshly created project, made hostile in one
# way, beside a folder "outside" that holds files no save may touch or copy.
# The driver runs under a time limit; a hang is a failure, and so is any exit
# status but 0 (a sanitizer report ends the driver with another).
set -u
driver=${1:?usage: $0 DRIVER}
limit=${HOSTILE_TIME_LIMIT:-120}
work=$(mktemp -d "${TMPDIR:-/tmp}/vizo-hostile.XXXXXX") || exit 2
chmod 755 "$work"
trap '[ -n "${KEEP:-}" ] || { chmod -R u+rwX "$work" 2>/dev/null; rm -rf "$work"; }' EXIT
failures=0
fail() {
    echo "FAIL [$case_name]: $*"
    failures=$((failures + 1))
}

# A run of the driver with its own home and state folders.
run_driver() {  # run_driver CASE_DIR SCRIPT_FILE [prefix command...]
    local dir=$1 script=$2
    shift 2
    mkdir -p "$dir/home" "$dir/state" "$dir/data" "$dir/cwd"
    HOME="$dir/home" XDG_STATE_HOME="$dir/state" XDG_DATA_HOME="$dir/data" \
        timeout "$limit" "$@" "$driver" --workdir "$dir/cwd" "$script" >"$dir/out.txt" 2>"$dir/err.txt"
}

# The base project every case copies.
mkdir -p "$work/base"
printf 'answer-folder %s\nframe\nkey ctrl+N\nframe\nprint status\n' "$work/base" >"$work/base.vzs"
run_driver "$work/base-run" "$work/base.vzs" || { echo "cannot create the base project"; cat "$work/base-run/err.txt"; exit 1; }
base="$work/base/VizoRurovoProject"
[ -f "$base/project.vorn" ] || { echo "the base project has no project.vorn"; exit 1; }
box_line=$(grep -a -m1 $'^O\t' "$base/Files/Scenes/Main.scene" | tr -d '\r')

# new_case NAME: a case folder with its own copy of the project and an
# outside folder; sets $case_dir, $project and $outside.
new_case() {
    [ -n "${case_name:-}" ] && echo "$case_name: $((SECONDS - case_start)) s"
    case_start=$SECONDS
    case_name=$1
    case_dir="$work/cases/$1"
    project="$case_dir/P"
    outside="$case_dir/outside"
    mkdir -p "$case_dir/saveas" "$outside/folder"
    cp -a "$base" "$project"
    printf 'SECRET-OF-THE-USER\n' >"$outside/secret.txt"
    printf 'SECRET-OF-THE-USER\n' >"$outside/folder/key.txt"
    cp "$base/Files/Scenes/Main.scene" "$outside/outside.scene"
    sed -i 's/Box/SECRET-OF-THE-USER/' "$outside/outside.scene"
    cp "$base/project.vorn" "$outside/project.vorn"
}

# A scene line for an object named NAME with field INDEX (0-based) set to
# VALUE, from the base scene's first object line.
object_line() {  # object_line NAME [INDEX VALUE]...
    local name=$1
    shift
    awk -v name="$name" -v pairs="$*" 'BEGIN { FS = OFS = "\t" }
        { $2 = name; n = split(pairs, p, " "); for (i = 1; i < n; i += 2) { while (NF < p[i] + 1) $(NF + 1) = ""; $(p[i] + 1) = p[i + 1] } print }' <<<"$box_line"
}

write_scene() {  # write_scene FILE < lines
    { printf '\xef\xbb\xbfVIZORUROVO_SCENE\t1\r\n'; sed 's/$/\r/'; } >"$1"
}

# open_and_save [prefix command...]: opens $project, saves it, and unless
# $no_save_as is set saves it as into $case_dir/saveas; the output lands in
# $case_dir/out.txt.
open_and_save() {
    cat >"$case_dir/run.vzs" <<SCRIPT
frame
answer-folder $project
key ctrl+O
frame
print status
key ctrl+S
frame
print status
SCRIPT
    [ -n "${no_save_as:-}" ] || printf 'answer-folder %s\nkey ctrl+shift+S\nframe\nprint status\n' "$case_dir/saveas" >>"$case_dir/run.vzs"
    snapshot_outside >"$case_dir/outside.before"
    run_driver "$case_dir" "$case_dir/run.vzs" "$@"
    local code=$?
    if [ $code -eq 124 ]; then fail "the driver hung (no end within ${limit}s)"; return; fi
    [ $code -eq 0 ] || fail "the driver ended with status $code: $(head -c 2000 "$case_dir/err.txt")"
    snapshot_outside >"$case_dir/outside.after"
    cmp -s "$case_dir/outside.before" "$case_dir/outside.after" || fail "something outside the project changed"
    holds_secret "$case_dir/saveas" && fail "a file from outside was copied into the saved copy"
    holds_secret "$project" && fail "a file from outside was copied into the project"
}

# Whether a real file under a folder holds the outside's text. Links into
# outside are there by design and not followed; the sparse files of the
# cases are too large to be a copied secret and are not read.
holds_secret() {
    [ -n "$(find "$1" -type f -size -10M -exec grep -la 'SECRET-OF-THE-USER' {} + 2>/dev/null)" ]
}

snapshot_outside() {
    (cd "$outside" && find . -printf '%p %y %s %T@\n' | sort && find . -type f -exec sha256sum {} + | sort)
}

# expect_status N TEXT: the Nth printed status (1 open, 2 save, 3 save as)
# begins with TEXT.
expect_status() {
    local line
    line=$(sed -n "${1}p" "$case_dir/out.txt")
    case "$line" in
        "status: $2"*) ;;
        *) fail "status $1 is \"$line\", expected it to begin with \"$2\"" ;;
    esac
}

opened="Projekt otevren: "
opened_without="Projekt otevren, ale project.vorn nebyl nalezen."
unreadable="Projekt nebyl otevren, scenu nelze precist: "
saved="Ctrl+S: projekt ulozen"
saved_as="Projekt ulozen do: "

# --- project.vorn that is no plain file of the project -------------------
new_case vorn-fifo
rm "$project/project.vorn" && mkfifo "$project/project.vorn"
open_and_save
expect_status 1 "$opened_without"

for target in /dev/zero /proc/self/status "$outside/project.vorn"; do
    new_case "vorn-link-$(basename "$target")"
    ln -sf "$target" "$project/project.vorn"
    open_and_save
    expect_status 1 "$opened_without"
    expect_status 3 "$saved_as"
done

# --- the scene ------------------------------------------------------------
new_case scene-fifo
rm "$project/Files/Scenes/Main.scene" && mkfifo "$project/Files/Scenes/Main.scene"
open_and_save
expect_status 1 "$unreadable"

for target in /dev/zero /proc/self/status "$outside/outside.scene"; do
    new_case "scene-link-$(basename "$target")"
    ln -sf "$target" "$project/Files/Scenes/Main.scene"
    open_and_save
    expect_status 1 "$opened"
    expect_status 3 "$saved_as"
done

new_case scene-sparse-over-budget
truncate -s 300M "$project/Files/Scenes/Main.scene"
open_and_save
expect_status 1 "$unreadable"

# --- textures and models the scene names ------------------------------------
new_case assets-special
mkdir -p "$project/Files/imported"
mkfifo "$project/Files/imported/fifo.png" "$project/Files/imported/fifo.obj"
ln -s /dev/zero "$project/Files/imported/zero.png"
ln -s /dev/zero "$project/Files/imported/zero.obj"
ln -s /proc/self/status "$project/Files/imported/status.obj"
truncate -s 300M "$project/Files/imported/sparse.png"
truncate -s 2G "$project/Files/imported/sparse.obj"
{
    n=0
    for t in fifo.png zero.png sparse.png; do n=$((n + 1)); object_line "tex$n" 37 1 40 "Files/imported/$t"; done
    for m in fifo.obj zero.obj status.obj sparse.obj; do n=$((n + 1)); object_line "model$n" 11 "file:Files/imported/$m"; done
} | write_scene "$project/Files/Scenes/Main.scene"
# No save as: the copy would write the sparse files out in full.
no_save_as=1 open_and_save
expect_status 1 "$opened"
expect_status 2 "$saved"

# --- links out of the project -------------------------------------------
new_case files-link-out
mv "$project/Files" "$case_dir/moved-files"
ln -s "$outside" "$project/Files"
open_and_save
expect_status 3 "$saved_as"

new_case links-inside-files
ln -s "$outside/secret.txt" "$project/Files/secret.txt"
ln -s "$outside/folder" "$project/Files/folder"
ln -s "$outside" "$project/Files/scripts/up"
open_and_save
expect_status 1 "$opened"
expect_status 2 "$saved"
expect_status 3 "$saved_as"

# --- the recent list ------------------------------------------------------
for kind in folder fifo; do
    new_case "recent-$kind"
    mkdir -p "$case_dir/state/VizoRurovo"
    if [ $kind = folder ]; then mkdir "$case_dir/state/VizoRurovo/recent-projects.txt"; else mkfifo "$case_dir/state/VizoRurovo/recent-projects.txt"; fi
    open_and_save
    expect_status 1 "$opened"
done

# --- long parent chains, cycles and deep trees ------------------------------
new_case parent-chain
awk -v line="$box_line" 'BEGIN { FS = OFS = "\t"; for (i = 0; i < 20000; i++) { n = split(line, f, "\t"); f[2] = "C" i; f[3] = "0.01"; f[14] = i - 1; s = f[1]; for (k = 2; k <= n; k++) s = s OFS f[k]; print s } }' |
    write_scene "$project/Files/Scenes/Main.scene"
open_and_save
expect_status 1 "$opened"
expect_status 2 "$saved"

new_case parent-cycle
awk -v line="$box_line" 'BEGIN { FS = OFS = "\t"; for (i = 0; i < 20000; i++) { n = split(line, f, "\t"); f[2] = "C" i; f[14] = (i + 1) % 20000; s = f[1]; for (k = 2; k <= n; k++) s = s OFS f[k]; print s } }' |
    write_scene "$project/Files/Scenes/Main.scene"
open_and_save
expect_status 1 "$opened"
expect_status 2 "$saved"

new_case deep-files-tree
# Made 100 levels at a time: a path of 6,000 characters is past what one
# system call takes, so the shell must walk down into it.
hundred=$(printf 'd/%.0s' $(seq 100))
(cd "$project/Files" && for _ in $(seq 30); do mkdir -p "$hundred" && cd "$hundred" || exit 1; done)
open_and_save
expect_status 1 "$opened"
expect_status 2 "$saved"

# --- read-only and unreadable files, as a user whom permissions bind ----------
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
    as_nobody=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
    if "${as_nobody[@]}" test -x "$driver"; then
        new_case read-only
        chmod 444 "$project/Files/Scenes/Main.scene" "$project/project.vorn"
        chown -R nobody "$case_dir"
        before=$(sha256sum "$project/Files/Scenes/Main.scene" "$project/project.vorn")
        open_and_save "${as_nobody[@]}"
        expect_status 1 "$opened"
        expect_status 2 "Projekt se nepodarilo ulozit."
        [ "$before" = "$(sha256sum "$project/Files/Scenes/Main.scene" "$project/project.vorn")" ] || fail "a read-only file was replaced"

        new_case unreadable
        chmod 000 "$project/Files/Scenes/Main.scene"
        chown -R nobody "$case_dir"
        open_and_save "${as_nobody[@]}"
        expect_status 1 "$unreadable"
    else
        echo "skipped the permission cases: nobody cannot run $driver"
    fi
else
    echo "skipped the permission cases: they need root to switch to nobody"
fi

echo "$case_name: $((SECONDS - case_start)) s"
if [ $failures -ne 0 ]; then
    echo "$failures hostile-folder check(s) failed; case folders were in $work"
    exit 1
fi
echo "every hostile folder was handled"
