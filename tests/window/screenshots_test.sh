#!/usr/bin/env bash
# screenshots_test.sh: the real window's pictures of what a player sees, each from a short
# script under Xvfb: both boards, a picked stone with its move hints, the last move marked, the
# computer moving (the status line says so, its capture under way), the keyboard's cursor, the
# view from above, portrait and very wide windows. Each picture must show the board's wood; the
# README shows copies of them.
#
#   screenshots_test.sh ALQUERQUE_BINARY OUTPUT_FOLDER
set -euo pipefail

game=$1
out=$2
mkdir -p "$out"
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
failures=0

# shoot NAME WxH SCRIPT_LINES...: runs the lines in a window of that size, keeps its last frame.
shoot() {
    local name=$1 size=$2
    shift 2
    printf '%s\n' "$@" "frames 30" >"$out/$name.txt"
    local width=${size%x*} height=${size#*x}
    xvfb-run -a -s "-screen 0 $((width + 64))x$((height + 64))x24 -nolisten tcp" \
        "$game" --size "$size" --script "$out/$name.txt" --screenshot "$out/$name.png" \
        >"$out/$name.out" 2>"$out/$name.log" || {
        echo "screenshots test: FAILED: $name: the game failed" >&2
        failures=$((failures + 1))
        return
    }
    local wood
    wood=$(convert "$out/$name.png" -sample 25% -fx '(r > 0.35 && r > g && g > b && r - b > 0.15) ? 1 : 0' \
        -format '%[fx:mean]' info:)
    if awk -v w="$wood" 'BEGIN { exit !(w >= 0.04) }'; then
        echo "screenshots test: ok: $name ($wood of the picture is wood)"
    else
        echo "screenshots test: FAILED: $name shows too little of the board ($wood)" >&2
        failures=$((failures + 1))
    fi
}

shoot game12 1280x720 "scene _SCENE_"
shoot game15 1280x720 "scene Bead_15_Face_To_Face"
shoot hints 1280x720 "scene _SCENE_Face_To_Face face_to_face=1" "cell 3 2" "cell 2 2" settle \
    "cell 1 2"
shoot last_move 1280x720 "seed 5" "scene _SCENE_ difficulty=2" "cell 3 2" "cell 2 2" settle
shoot computer_moving 1280x720 "seed 4" "scene _SCENE_" "cell 3 2" "cell 2 2" "frames 30"
shoot keyboard_cursor 1280x720 "scene _SCENE_Face_To_Face face_to_face=1" "key up" "key up" \
    "key left"
shoot top_down 1280x720 "scene Bead_15_Face_To_Face face_to_face=1" "key t" "frames 30" \
    "cell 4 2"
shoot portrait 720x1280 "scene _SCENE_"
shoot wide 2560x1080 "scene Bead_15"

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "screenshots test: all pictures taken in $out"
