#!/usr/bin/env bash
# same_game_test.sh: one script, run headless and in the real window (under Xvfb), prints the
# same board, value and result lines: the window plays exactly the game that the tests play.
#
#   same_game_test.sh ALQUERQUE_BINARY SCRIPT OUTPUT_FOLDER
set -euo pipefail

game=$1
script=$2
out=$3
mkdir -p "$out"
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy

"$game" script "$script" >"$out/headless.txt"
xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" \
    "$game" --size 1280x720 --script "$script" --screenshot "$out/same-game.png" \
    >"$out/window.txt" 2>"$out/window.log"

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
echo "same game test: ok: $lines lines alike"
