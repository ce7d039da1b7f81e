#!/usr/bin/env bash
# lost_display_test.sh: the X server ends under a running game. The game must say so in one
# "alquerque:" line on stderr, print its statistics and exit with code 1: not Xlib's own
# message, not a hang, not a crash.
#
#   lost_display_test.sh ALQUERQUE_BINARY OUTPUT_FOLDER
set -euo pipefail

game=$1
out=$2
mkdir -p "$out"
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy

failures=0
fail() {
    echo "lost display test: FAILED: $*" >&2
    failures=$((failures + 1))
}
pass() { echo "lost display test: ok: $*"; }

# run NAME SCRIPT_OR_EMPTY: a display of its own (Xvfb picks a free number), the game on it,
# the display ended two seconds in.
run() {
    local name=$1
    shift
    rm -f "$out/$name.display"
    exec 3>"$out/$name.display"
    Xvfb -displayfd 3 -noreset -screen 0 1280x720x24 -nolisten tcp >"$out/$name.xvfb.log" 2>&1 &
    local xvfb=$!
    exec 3>&-
    for _ in $(seq 100); do
        [ -s "$out/$name.display" ] && break
        sleep 0.05
    done
    DISPLAY=":$(head -n 1 "$out/$name.display")" "$game" --size 1280x720 --stats "$@" \
        >"$out/$name.out" 2>"$out/$name.err" &
    local game_pid=$!
    sleep 2
    kill "$xvfb"
    local status=0
    for _ in $(seq 100); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$game_pid" 2>/dev/null; then
        kill -9 "$game_pid"
        fail "$name: the game hung after its display ended"
        return
    fi
    wait "$game_pid" || status=$?
    wait "$xvfb" 2>/dev/null || true
    local said
    said=$(cat "$out/$name.err")
    if [ "$status" -eq 1 ] && [ "$said" = "alquerque: lost the connection to the display" ] &&
        grep -q '^stats frames ' "$out/$name.out"; then
        pass "$name: one line, the stats, exit code 1"
    else
        fail "$name: exit code $status, stderr '$said'," \
            "$(grep -c '^stats ' "$out/$name.out" || true) stats lines"
    fi
}

run menu
printf '%s\n' "scene _SCENE_Face_To_Face face_to_face=1" "frames 100000" >"$out/board.txt"
run board --script "$out/board.txt"

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "lost display test: all checks passed"
