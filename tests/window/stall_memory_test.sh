#!/usr/bin/env bash
# stall_memory_test.sh: the real window (under Xvfb with Mesa's software OpenGL) starts a game
# without a stall and does not grow with trips through the menu.
#
#   stall_memory_test.sh ALQUERQUE_BINARY OUTPUT_FOLDER stall
#       From the menu (shown for a second and a half, as a person reads it) into a 12 game face
#       to face and through a capture: no frame after the first takes more than 50 ms
#       (`stats frame_max_after_first_ms`; the best of up to three runs; skipped when a machine
#       with more work than cores leaves the figure meaningless), and the window plays the game
#       the headless run does.
#   stall_memory_test.sh ALQUERQUE_BINARY OUTPUT_FOLDER memory
#       Two runs through the menu, a 12 game with a capture, its restart, back to the menu, a 15
#       game and back again, 2 times and 12 times: the longer run's peak memory is at most 12 MB
#       above the shorter one's (the music the longer run reaches included), and at most 180 MB
#       (about 156 MB on a quiet machine; the window's kept images take some 16 bytes a pixel).
set -euo pipefail
xvfb_run="$(cd "$(dirname "$0")/../support" && pwd)/xvfb_run.sh"

game=$1
out=$2
mode=$3
mkdir -p "$out"
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy

fail() {
    echo "stall and memory test: FAILED: $*" >&2
    exit 1
}
# A window run of a script with --stats; its output in OUT/NAME-out.txt.
window_run() {
    local name=$1
    bash "$xvfb_run" -s "-screen 0 1280x720x24 -nolisten tcp" \
        "$game" --size 1280x720 --script "$out/$name.txt" --stats \
        >"$out/$name-out.txt" 2>"$out/$name.log" || fail "the $name run ended with code $?"
}
stat_of() { awk -v name="stats $2" '$1 " " $2 == name { print $3 }' "$out/$1-out.txt"; }
at_most() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; }

if [ "$mode" = stall ]; then
    cat >"$out/game.txt" <<'EOF'
seed 5
scene Menu
frames 90
click Play
click Game12
click FaceToFace
cell 3 2
cell 2 2
settle
cell 1 2
cell 3 2
settle
frames 30
print
EOF
    "$game" script "$out/game.txt" >"$out/headless.txt"
    board() { grep -E '^board ' "$1"; }
    [ -n "$(board "$out/headless.txt")" ] || fail "the script printed no board"
    # A stall that the game makes comes back in every run; one that a busy machine makes (the
    # software rasteriser shares the cores with everything else) seldom does twice: up to three
    # runs, the first at most 50 ms passes. On a machine with more work than cores every frame
    # is several times slower and the figure means nothing, and so it is on fewer than four
    # cores, where the rasteriser alone needs more than the machine has: the test is then
    # skipped (exit 77) rather than failed, with the figures. Fewer than four cores stay too
    # few however often the game is run, so there one run, whose game is still checked, is all.
    measured=
    for run in 1 2 3; do
        window_run game
        [ "$(board "$out/headless.txt")" = "$(board "$out/game-out.txt")" ] ||
            fail "the window played another game than the headless run"
        longest=$(stat_of game frame_max_after_first_ms)
        [ -n "$longest" ] || fail "no stats frame_max_after_first_ms line"
        measured="$measured ${longest}"
        if at_most "$longest" 50; then
            echo "stall and memory test: ok: the longest frame after the first took" \
                "$longest ms (runs:$measured ms; the first frame $(stat_of game first_frame_ms)" \
                "ms; load $(cut -d ' ' -f 1 /proc/loadavg) on $(nproc) cores)"
            exit 0
        fi
        [ "$(nproc)" -ge 4 ] || break
    done
    load=$(cut -d ' ' -f 1 /proc/loadavg)
    if awk -v load="$load" -v cores="$(nproc)" 'BEGIN { exit !(load > cores || cores < 4) }'; then
        echo "stall and memory test: skipped: the machine is too busy or too small (load $load" \
            "on $(nproc) cores); the longest frames after the first took$measured ms"
        exit 77
    fi
    fail "in each of three runs a frame after the first took more than 50 ms:$measured ms"
elif [ "$mode" = memory ]; then
    trip() {
        cat <<'EOF'
click Play
click Game12
click FaceToFace
cell 3 2
cell 2 2
settle
cell 1 2
cell 3 2
settle
key escape
click Restart
cell 3 2
cell 2 2
settle
key escape
click Menu
click Play
click Game15
click FaceToFace
cell 4 3
cell 3 2
settle
key escape
click Menu
EOF
    }
    for trips in 2 12; do
        { echo "seed 3"; echo "scene Menu"; for _ in $(seq "$trips"); do trip; done; } \
            >"$out/trips-$trips.txt"
        window_run "trips-$trips"
    done
    short=$(stat_of trips-2 peak_rss_mb)
    long=$(stat_of trips-12 peak_rss_mb)
    [ -n "$short" ] && [ -n "$long" ] || fail "no stats peak_rss_mb line"
    at_most "$long" "$(awk -v s="$short" 'BEGIN { print s + 12 }')" ||
        fail "12 trips through the menu peaked at $long MB, 2 at $short MB"
    at_most "$long" 180 || fail "12 trips through the menu peaked at $long MB (at most 180)"
    echo "stall and memory test: ok: peak memory $short MB after 2 trips, $long MB after 12"
else
    fail "unknown mode '$mode'"
fi
