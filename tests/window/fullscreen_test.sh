#!/usr/bin/env bash
# fullscreen_test.sh: fullscreen where no window manager runs (bare Xvfb, as in a kiosk). F11 is
# pressed four times on the menu and four times on a board, then the game starts with
# --fullscreen, on a board and on the menu. The game must live through it all, fullscreen must
# cover the whole screen and windowed must give the window back its size, and every screenshot
# must show the whole screen (or window) drawn: no black band, no cropped corner. A plain run
# prints nothing on stderr.
#
# With `window-manager`, the same under openbox, a window manager that acts on fullscreen
# requests: --fullscreen must show the whole screen drawn at once, not a window-sized corner
# until the pointer moves. Without openbox that run is skipped (exit code 77).
#
#   fullscreen_test.sh ALQUERQUE_BINARY OUTPUT_FOLDER [window-manager]
set -euo pipefail
xvfb_run="$(cd "$(dirname "$0")/../support" && pwd)/xvfb_run.sh"

game=$1
out=$2
manager=${3:-}
if [ "${4:-}" != "--inside" ]; then
    if [ "$manager" = window-manager ] && ! command -v openbox >/dev/null; then
        source "$(dirname "$0")/../support/missing_tool.sh"
        skip_for_missing_tool "fullscreen test" "openbox is not installed"
    fi
    mkdir -p "$out"
    rm -f "$out"/*.png "$out"/*.log
    # -br: a black root window, which no drawn pixel of the game matches.
    exec bash "$xvfb_run" -s "-screen 0 1600x900x24 -br -nolisten tcp" \
        bash "$0" "$game" "$out" "$manager" --inside
fi
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
screen=1600x900
windowed=1280x720

failures=0
fail() {
    echo "fullscreen test: FAILED: $*" >&2
    failures=$((failures + 1))
}
pass() { echo "fullscreen test: ok: $*"; }

game_pid=
cleanup() { [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true; }
trap cleanup EXIT

# The cells of a 4x4 grid over a picture that are black: none, where the picture is drawn whole.
black_cells() {
    convert "$1" -scale '4x4!' -depth 8 txt:- | tail -n +2 |
        awk -F'[(),]' '{ if ($4 + 0 < 4 && $5 + 0 < 4 && $6 + 0 < 4) n++ } END { print n + 0 }'
}
# The share of a picture's middle third that is the board's wood.
wood_share() {
    convert "$1" -gravity center -crop 33%x33%+0+0 +repage -sample 25% \
        -fx '(r > 0.35 && r > g && g > b && r - b > 0.15) ? 1 : 0' -format '%[fx:mean]' info:
}
window_size() {
    { xdotool getwindowgeometry "$window" 2>/dev/null || true; } | awk '/Geometry:/ { print $2 }'
}
alive() { kill -0 "$game_pid" 2>/dev/null; }

# check NAME EXPECTED_SIZE [wood]: the game lives, its window has the size, and a screenshot of
# the screen (fullscreen) or of the window shows it drawn whole. With `patience` set (seconds),
# a picture not yet drawn whole is taken again until then: a run's first frames, which a
# sanitizer build on a busy machine may take seconds to reach.
check() {
    local name=$1 expected=$2 board=${3:-}
    local deadline=$((SECONDS + ${patience:-0}))
    while :; do
        local problem=
        if ! alive; then
            fail "$name: the game ended"
            return
        fi
        local size
        size=$(window_size)
        if [ "$size" != "$expected" ]; then
            problem="the window is $size, not $expected"
        else
            if [ "$expected" = "$screen" ]; then
                import -window root "$out/$name.png" || true
            else
                import -window "$window" "$out/$name.png" || true
            fi
            local black
            black=$(black_cells "$out/$name.png" 2>/dev/null || echo 16)
            if [ "$black" -ne 0 ]; then
                problem="$black of 16 cells of the picture are black"
            elif [ -n "$board" ] &&
                ! awk -v w="$(wood_share "$out/$name.png")" 'BEGIN { exit !(w >= 0.2) }'; then
                problem="the board does not fill the middle of the picture"
            fi
        fi
        if [ -z "$problem" ]; then
            pass "$name: $size, drawn whole"
            return
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            fail "$name: $problem"
            return
        fi
        sleep 0.5
    done
}

# toggle PREFIX [wood]: F11 four times from windowed (from fullscreen when `from_fullscreen`
# is set), checked after each.
toggle() {
    local prefix=$1 board=${2:-} first=1
    [ -n "${from_fullscreen:-}" ] && first=0
    for press in 1 2 3 4; do
        xdotool key --window "$window" F11 || true
        sleep 1.5
        if [ $((press % 2)) -eq "$first" ]; then
            check "$prefix-$press-fullscreen" "$screen" "$board"
        else
            check "$prefix-$press-windowed" "$windowed" "$board"
        fi
    done
}

start() {
    "$game" "$@" &
    game_pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "Alquerque 3D" | head -n 1)
    sleep 1.5
}

# A run that would go on is ended from outside.
stop() {
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=
}

if [ "$manager" = window-manager ]; then
    openbox >"$out/openbox.log" 2>&1 &
    openbox_pid=$!
    sleep 1.5
    printf '%s\n' "scene _SCENE_Face_To_Face face_to_face=1" print "frames 100000" \
        >"$out/managed.txt"
    # The first picture as soon as the board shows, then one once the window manager has had
    # time: both the whole screen, drawn.
    "$game" --fullscreen --size "$windowed" --script "$out/managed.txt" --log \
        >"$out/managed.out" 2>"$out/managed.log" &
    game_pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "Alquerque 3D" | head -n 1)
    for _ in $(seq 300); do
        grep -q '^board ' "$out/managed.out" && break
        sleep 0.1
    done
    sleep 0.3
    check managed-at-once "$screen" wood
    sleep 1.5
    check managed-later "$screen" wood
    from_fullscreen=1 toggle managed wood
    stop
    kill "$openbox_pid" 2>/dev/null || true
    if [ "$failures" -gt 0 ]; then
        echo "fullscreen test: $failures check(s) failed under openbox; pictures in $out" >&2
        exit 1
    fi
    echo "fullscreen test: all checks passed under openbox; pictures in $out"
    exit 0
fi

# 1. The menu.
start --size "$windowed" --log 2>"$out/menu.log"
patience=30 check menu-0-windowed "$windowed"
toggle menu
stop

# 2. A board, held by a script while F11 is pressed (a still frame waits up to 0.1 s for
# events, so the frames last long enough).
printf '%s\n' "scene _SCENE_Face_To_Face face_to_face=1" "frames 100000" >"$out/board.txt"
start --size "$windowed" --script "$out/board.txt" --log >"$out/board.out" 2>"$out/board.log"
patience=30 check board-0-windowed "$windowed" wood
toggle board wood
stop

# 3. Started fullscreen.
start --fullscreen --size "$windowed" --script "$out/board.txt" --log >"$out/started.out" \
    2>"$out/started.log"
patience=30 check started-fullscreen "$screen" wood
stop

# 4. Started fullscreen for a few frames, without --log and with SDL's own choice of sound
# output (none on a machine without a sound card): its last frame fills the screen, it ends with
# exit code 0 and prints nothing on stderr.
status=0
env -u SDL_AUDIODRIVER "$game" --fullscreen --size "$windowed" --frames 30 \
    --screenshot "$out/plain-last.png" \
    >"$out/plain.out" 2>"$out/plain.err" || status=$?
last=$(identify -format '%wx%h' "$out/plain-last.png" 2>/dev/null || echo none)
if [ "$status" -eq 0 ] && [ "$last" = "$screen" ]; then
    pass "a plain fullscreen run ends with exit code 0, its last frame $last"
else
    fail "a plain fullscreen run: exit code $status, its last frame $last"
fi
if [ -s "$out/plain.err" ]; then
    fail "a plain run printed on stderr: $(head -n 3 "$out/plain.err")"
elif [ "$(black_cells "$out/plain-last.png")" -ne 0 ]; then
    fail "a plain run's last frame is not drawn whole"
else
    pass "a plain run prints nothing on stderr and draws the whole screen"
fi

if [ "$failures" -gt 0 ]; then
    echo "fullscreen test: $failures check(s) failed; pictures in $out" >&2
    exit 1
fi
echo "fullscreen test: all checks passed; pictures in $out"
