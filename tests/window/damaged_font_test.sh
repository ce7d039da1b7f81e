#!/usr/bin/env bash
# damaged_font_test.sh: the data folder's font files damaged in the ways a bad download or disk
# leaves them (cut short, garbage, empty, a folder in their place). The game must start, say in
# its log which file it could not use, draw its menu and a board with the system's copy, and
# end with exit code 0. Without the system's DejaVu Sans the test is skipped (exit code 77).
#
#   damaged_font_test.sh ALQUERQUE_BINARY SOUNDS_FOLDER OUTPUT_FOLDER
set -euo pipefail
xvfb_run="$(cd "$(dirname "$0")/../support" && pwd)/xvfb_run.sh"

game=$1
sounds=$2
out=$3
mkdir -p "$out"
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
system_font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
if [ ! -f "$system_font" ]; then
    source "$(dirname "$0")/../support/missing_tool.sh"
    skip_for_missing_tool "damaged font test" "the system's DejaVu Sans is not installed"
fi

failures=0
fail() {
    echo "damaged font test: FAILED: $*" >&2
    failures=$((failures + 1))
}

# damage NAME HOW: a data folder with the sounds and both font files damaged by HOW.
damage() {
    local name=$1 how=$2 data="$out/$1/data"
    rm -rf "${out:?}/$name"
    mkdir -p "$data/fonts"
    ln -s "$sounds" "$data/sounds"
    for font in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
        case $how in
            cut) head -c 100000 "$system_font" >"$data/fonts/$font" ;;
            garbage) head -c 60000 /dev/urandom >"$data/fonts/$font" ;;
            empty) : >"$data/fonts/$font" ;;
            folder) mkdir "$data/fonts/$font" ;;
        esac
    done
    printf '%s\n' "frames 20" "scene _SCENE_" "frames 20" >"$out/$name/script.txt"
    local status=0
    ALQUERQUE_DATA="$data" bash "$xvfb_run" -s "-screen 0 1280x720x24 -nolisten tcp" \
        "$game" --size 1280x720 --log --script "$out/$name/script.txt" \
        --screenshot "$out/$name/board.png" >"$out/$name/out.txt" 2>"$out/$name/log.txt" ||
        status=$?
    local unusable wood
    unusable=$(grep -c '^font file .* unusable' "$out/$name/log.txt" || true)
    wood=$(convert "$out/$name/board.png" -sample 25% \
        -fx '(r > 0.35 && r > g && g > b && r - b > 0.15) ? 1 : 0' -format '%[fx:mean]' info: \
        2>/dev/null || echo 0)
    if [ "$status" -ne 0 ]; then
        fail "$name: exit code $status"
    elif [ "$unusable" -ne 2 ]; then
        fail "$name: the log names $unusable unusable font files, not 2"
    elif ! awk -v w="$wood" 'BEGIN { exit !(w >= 0.04) }'; then
        fail "$name: the board does not show ($wood)"
    else
        echo "damaged font test: ok: $name: both files named in the log, the board drawn"
    fi
}

for how in cut garbage empty folder; do
    damage "$how" "$how"
done
if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "damaged font test: all checks passed"
