#!/usr/bin/env bash
# resize_test.sh: the window resized while frames are drawn. First on the menu, with the pointer
# moving over it, forty sizes in quick succession, then 25 px high and 1x1; then during a
# face-to-face game played by a script, through a window 25 px high, 1x1 and other slivers, and
# back, until the game is played. The game must live through it, its script must play to the
# end, and its last frame, back at full size, must show the board.
#
#   resize_test.sh ALQUERQUE_BINARY SCRIPT OUTPUT_FOLDER
set -euo pipefail
xvfb_run="$(cd "$(dirname "$0")/../support" && pwd)/xvfb_run.sh"

game=$1
script=$2
out=$3
if [ "${4:-}" != "--inside" ]; then
    mkdir -p "$out"
    rm -f "$out"/*.png "$out"/*.log
    exec bash "$xvfb_run" -s "-screen 0 1600x900x24 -nolisten tcp" bash "$0" "$game" "$script" "$out" \
        --inside
fi
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy

failures=0
fail() {
    echo "resize test: FAILED: $*" >&2
    failures=$((failures + 1))
}
pass() { echo "resize test: ok: $*"; }
game_pid=
cleanup() { [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true; }
trap cleanup EXIT
alive() { kill -0 "$game_pid" 2>/dev/null; }
start() {
    "$game" "$@" &
    game_pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "Alquerque 3D" | head -n 1)
    sleep 1
}
# resize W H PAUSE: the new size, the pointer moved over what is left of the window.
resize() {
    xdotool windowsize "$window" "$1" "$2" 2>/dev/null || true
    xdotool mousemove --window "$window" $(($1 / 2)) $(($2 / 2)) 2>/dev/null || true
    sleep "$3"
}

# 1. The menu, resized forty times while the pointer moves, then squeezed to slivers.
start --size 1280x720 --log 2>"$out/menu.log"
for step in $(seq 40); do
    resize $((200 + (step * 397) % 1300)) $((100 + (step * 211) % 700)) 0.05
done
for size in "1280 25" "600 25" "1 1" "25 1" "1 25" "1280 720"; do
    # shellcheck disable=SC2086
    resize $size 0.5
done
if alive; then pass "the menu lived through 40 resizes, 25 px and 1x1"; else
    fail "the menu ended while resized"; fi
kill "$game_pid" 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true
game_pid=

# 2. A game played while the window is squeezed and restored, over and over until the script
# has played it all; then the window is given back its size, and the run, held by the script's
# last line, is ended by SIGTERM (exit code 128 + 15).
"$game" script "$script" >"$out/headless.txt"
{ echo "frames 30"; cat "$script"; echo "frames 100000"; } >"$out/played.txt"
start --size 1000x700 --script "$out/played.txt" --screenshot "$out/last.png" --log \
    >"$out/played.out" 2>"$out/played.log"
boards() { grep -c '^board ' "$1" || true; }
# The squeezing starts once the board is up (the script prints it): a press on the menu's buttons while the window is
# a sliver may miss them, and the script would then have no board to play on.
for _ in $(seq 300); do
    [ "$(boards "$out/played.out")" -ge 1 ] && break
    alive || break
    sleep 0.1
done
sizes=("1000 25" "400 25" "1 1" "25 25" "1 500" "900 1" "640 480" "1 1" "1000 700")
squeezes=0
while alive && [ "$(boards "$out/played.out")" -lt "$(boards "$out/headless.txt")" ] &&
    [ "$squeezes" -lt 300 ]; do
    # shellcheck disable=SC2086
    resize ${sizes[$((squeezes % ${#sizes[@]}))]} 0.3
    squeezes=$((squeezes + 1))
done
resize 1000 700 1.5
if alive; then pass "the game lived through $squeezes sizes down to 25 px and 1x1"; else
    fail "the resized game ended early"; fi
kill -TERM "$game_pid" 2>/dev/null || true
status=0
wait "$game_pid" || status=$?
game_pid=
if [ "$status" -eq 143 ]; then pass "the run ended by SIGTERM with exit code 143"; else
    fail "the resized run ended with exit code $status"; fi
# A tap that lands while the window is a sliver can miss its point, so the game may differ from
# the headless one; the script must still have played to its end.
if [ "$(boards "$out/played.out")" -eq "$(boards "$out/headless.txt")" ]; then
    pass "the resized window's script played to its end ($(boards "$out/headless.txt") boards)"
else
    fail "the resized window printed $(boards "$out/played.out") boards," \
        "not $(boards "$out/headless.txt")"
fi
size=$(identify -format '%wx%h' "$out/last.png" 2>/dev/null || echo none)
wood=$(convert "$out/last.png" -sample 25% \
    -fx '(r > 0.35 && r > g && g > b && r - b > 0.15) ? 1 : 0' -format '%[fx:mean]' info: \
    2>/dev/null || echo 0)
if [ "$size" = "1000x700" ] && awk -v w="$wood" 'BEGIN { exit !(w >= 0.04) }'; then
    pass "the last frame, $size, shows the board ($wood wood)"
else
    fail "the last frame is $size with $wood wood"
fi

if [ "$failures" -gt 0 ]; then
    echo "resize test: $failures check(s) failed; files in $out" >&2
    exit 1
fi
echo "resize test: all checks passed; files in $out"
