#!/usr/bin/env bash
# Checks the install and the package of a build:
#   - cmake --install into a temporary prefix puts every file in its place,
#     the desktop entry passes desktop-file-validate and names the window's
#     class, the hicolor icons have the sizes their folders say;
#   - the installed programs, started away from the source and build trees,
#     find their icons (their first picture is the build tree's);
#   - cpack -G DEB makes a package whose dependencies come from the linked
#     libraries and which holds the same files; unpacked, its program finds
#     its icons; apt resolves its dependencies (simulated, nothing installed).
#
#   tools/install-check.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/vizo-install.XXXXXX")
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pngSide() { od -An -tu1 -j16 -N8 "$1" | awk '{printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }

prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" > /dev/null
expected=(
    bin/vizorurovo bin/vizorurovo-headless share/applications/vizorurovo.desktop
    share/icons/hicolor/48x48/apps/vizorurovo.png share/icons/hicolor/128x128/apps/vizorurovo.png
    share/icons/hicolor/256x256/apps/vizorurovo.png
)
for icon in resources/assets/*.png; do expected+=("share/vizorurovo/assets/$(basename "$icon")"); done
for f in "${expected[@]}"; do [ -f "$prefix/$f" ] || fail "the install lacks $f"; done
for exe in bin/vizorurovo bin/vizorurovo-headless; do [ -x "$prefix/$exe" ] || fail "$exe is not executable"; done
for icon in "$prefix"/share/icons/hicolor/*/apps/vizorurovo.png; do
    folder=$(basename "$(dirname "$(dirname "$icon")")")
    [ "$(pngSide "$icon")" = "$folder" ] || fail "$icon is $(pngSide "$icon"), not $folder"
done
entry="$prefix/share/applications/vizorurovo.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate refuses the desktop entry"
for key in Name Comment Exec Icon Terminal Categories StartupWMClass; do
    grep -q "^$key=" "$entry" || fail "the desktop entry has no $key"
done
grep -q '^Terminal=false$' "$entry" || fail "the desktop entry asks for a terminal"
class=$(sed -n 's/.*setenv("SDL_VIDEO_X11_WMCLASS", "\([^"]*\)".*/\1/p' src/platform/sdl/sdl_window.cpp)
grep -q "^StartupWMClass=$class$" "$entry" || fail "StartupWMClass is not the window class \"$class\""
echo "install: ${#expected[@]} files in place; desktop entry valid"

# The first picture of a program started in an empty folder with a home of
# its own: the Hub, with the application icon on it.
firstPicture() {
    local driver=$1 out=$2 run="$tmp/run"
    rm -rf "$run"
    mkdir -p "$run/home" "$run/work"
    printf 'frame\nshot %s\n' "$out" > "$run/shot.vzs"
    (cd "$run/work" && HOME="$run/home" XDG_STATE_HOME="$run/home/s" XDG_CONFIG_HOME="$run/home/c" \
        XDG_DATA_HOME="$run/home/d" "$driver" --size 900x600 ../shot.vzs > /dev/null)
}
firstPicture "$build/vizorurovo-headless" "$tmp/build.png"
firstPicture "$prefix/bin/vizorurovo-headless" "$tmp/installed.png"
mkdir -p "$tmp/alone"
cp "$prefix/bin/vizorurovo-headless" "$tmp/alone/"
firstPicture "$tmp/alone/vizorurovo-headless" "$tmp/alone.png"
cmp -s "$tmp/build.png" "$tmp/installed.png" || fail "the installed program does not show the icons the build shows"
cmp -s "$tmp/build.png" "$tmp/alone.png" && fail "a program without its icons shows the same picture: the check proves nothing"
echo "installed: the headless program finds its icons"

# The windowed editor, installed, under Xvfb when it is there.
if command -v Xvfb > /dev/null && command -v xdotool > /dev/null && command -v import > /dev/null; then
    display=":$((500 + RANDOM % 400))"
    Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp > /dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do DISPLAY=$display xdotool getmouselocation > /dev/null 2>&1 && break; sleep 0.1; done
    capture() {
        # One home path for both: the Hub shows where a new project would go.
        local exe=$1 out=$2 home="$tmp/window-home"
        rm -rf "$home"
        mkdir -p "$home"
        (cd "$tmp" && exec env DISPLAY=$display HOME="$home" XDG_STATE_HOME="$home/s" XDG_CONFIG_HOME="$home/c" \
            XDG_DATA_HOME="$home/d" "$exe" 2> /dev/null) &
        local pid=$!
        pids+=("$pid")
        local window
        window=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --class vizorurovo | head -1) || true
        sleep 1.5
        if [ -n "$window" ]; then DISPLAY=$display import -window "$window" "$out"; fi
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    }
    DISPLAY=$display xdotool mousemove 1590 990
    capture "$build/vizorurovo" "$tmp/win-build.png"
    capture "$prefix/bin/vizorurovo" "$tmp/win-installed.png"
    if [ ! -f "$tmp/win-installed.png" ]; then
        fail "the installed editor shows no window"
    elif [ "$(compare -metric AE "$tmp/win-build.png" "$tmp/win-installed.png" null: 2>&1 || true)" != "0" ]; then
        fail "the installed editor's window differs from the build's"
    else
        echo "installed: the editor starts and shows its icons"
    fi
fi

# The package.
(cd "$build" && cpack -G DEB > "$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; fail "cpack -G DEB failed"; }
deb=$(ls -t "$build"/vizorurovo_*.deb 2>/dev/null | head -1)
if [ -n "$deb" ]; then
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "package: $(basename "$deb"); Depends: $depends"
    for lib in libsdl2 libfreetype libpng libturbojpeg libglib2.0 libc6; do
        grep -q "$lib" <<< "$depends" || fail "the package does not depend on $lib"
    done
    contents=$(dpkg-deb -c "$deb")
    for f in "${expected[@]}"; do grep -q "\./usr/$f\$" <<< "$contents" || fail "the package lacks /usr/$f"; done
    # Unpacked into a root of its own, the packaged program finds its icons.
    dpkg-deb -x "$deb" "$tmp/root"
    firstPicture "$tmp/root/usr/bin/vizorurovo-headless" "$tmp/packaged.png"
    cmp -s "$tmp/build.png" "$tmp/packaged.png" || fail "the packaged program does not find its icons"
    # apt can resolve every dependency from the archives this machine uses
    # (a simulation: nothing is installed).
    if command -v apt-get > /dev/null; then
        apt-get install --simulate "$deb" > "$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log"; fail "apt cannot install the package"; }
    fi
fi

[ "$failures" -eq 0 ] && echo "install check passed" || exit 1
