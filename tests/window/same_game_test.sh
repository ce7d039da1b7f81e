#!/usr/bin/env bash
# same_game_test.sh: one script, run headless and in the real window (under Xvfb), prints the
# same board, value and result lines: the window plays exactly the game that the tests play.
# With ALQUERQUE_WHOLE_FRAMES=1 no frame is shown by the partial present; without it, under
# Xvfb's software GL, frames are (`stats presents_partial`).
# Then the window plays it again, resized as it starts, and holds still at the end, and what the
# screen shows must be the frame the game drew: a frame that shows only its changed parts leaves
# nothing stale.
#
#   same_game_test.sh ALQUERQUE_BINARY SCRIPT OUTPUT_FOLDER
set -euo pipefail
xvfb_run="$(cd "$(dirname "$0")/../support" && pwd)/xvfb_run.sh"

game=$1
script=$2
out=$3
mkdir -p "$out"
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy

"$game" script "$script" >"$out/headless.txt"
bash "$xvfb_run" -s "-screen 0 1280x720x24 -nolisten tcp" \
    "$game" --size 1280x720 --script "$script" --screenshot "$out/same-game.png" --stats \
    >"$out/window.txt" 2>"$out/window.log"
partial=$(awk '$1 == "stats" && $2 == "presents_partial" { print $3 }' "$out/window.txt")
whole=${ALQUERQUE_WHOLE_FRAMES:-}
if [ -z "$partial" ]; then
    echo "same game test: FAILED: no stats presents_partial line" >&2
    exit 1
elif [ -n "$whole" ] && [ "$whole" != "0" ] && [ "$partial" -ne 0 ]; then
    echo "same game test: FAILED: $partial frames took the partial present with whole frames asked" >&2
    exit 1
elif { [ -z "$whole" ] || [ "$whole" = "0" ]; } && [ "$partial" -eq 0 ]; then
    echo "same game test: FAILED: no frame took the partial present under Xvfb" >&2
    exit 1
fi

pick() { grep -E '^(board|value|result) ' "$1"; }
if ! diff <(pick "$out/headless.txt") <(pick "$out/window.txt") >"$out/diff.txt"; then
    echo "same game test: FAILED: the window's lines differ from the headless ones:" >&2
    cat "$out/diff.txt" >&2
    exit 1
fi
lines=$(pick "$out/headless.txt" | wc -l)
if [ "$lines" -lt 3 ]; then
    echo "same game test: FAILED: the script printed no board" >&2
    exit 1
fi

# The screen against the game's own last frame, once everything is still: the script's last
# line, then time to settle, well inside the frames that end the script. The window is made
# smaller in the frames before the script starts, so the game that follows is played in a
# resized window and its frames show parts of it.
lines_before_hold=$(wc -l <"$out/headless.txt")
{ echo "frames 60"; cat "$script"; echo "frames 60"; } >"$out/held.txt"
bash "$xvfb_run" -s "-screen 0 1280x720x24 -nolisten tcp" bash -c '
    "$1" --size 1280x720 --script "$2/held.txt" --screenshot "$2/drawn.png" \
        >"$2/held-out.txt" 2>"$2/held.log" &
    game=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "Alquerque 3D" | head -n 1)
    xdotool windowsize "$window" 960 600
    for _ in $(seq 600); do
        [ "$(wc -l <"$2/held-out.txt")" -ge "$3" ] && break
        kill -0 "$game" 2>/dev/null || break
        sleep 0.1
    done
    sleep 1
    timeout 20 import -window "$window" "$2/screen.png"
    wait "$game"' held "$game" "$out" "$lines_before_hold" || {
    echo "same game test: FAILED: the resized window's run did not end well" >&2
    exit 1
}
if ! diff <(pick "$out/headless.txt") <(pick "$out/held-out.txt") >"$out/held-diff.txt"; then
    echo "same game test: FAILED: the resized window played another game:" >&2
    cat "$out/held-diff.txt" >&2
    exit 1
fi
differing=$(compare -metric AE "$out/screen.png" "$out/drawn.png" "$out/screen-diff.png" 2>&1 || true)
if [ "$differing" != "0" ]; then
    echo "same game test: FAILED: the screen differs from the drawn frame in $differing pixels" >&2
    exit 1
fi
echo "same game test: ok: $lines lines alike, also in a resized window, whose screen shows the frame drawn"
