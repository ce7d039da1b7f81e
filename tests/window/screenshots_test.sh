#!/usr/bin/env bash
# screenshots_test.sh: the real window's pictures of what a player sees, each from a short
# script under Xvfb: both boards, a picked stone with its move hints, the last move marked, the
# computer moving (the status line says so, its capture under way), the keyboard's cursor, the
# view from above (still, and halfway through the camera's move), portrait, the coordinates beside the board, the move list, a phone's screen at 3
# pixels a point (Xvfb's -dpi 288, read from the display as a real screen's would be) and very
# wide windows, and the menu and a phone's game in Spanish and Arabic. Each picture but the move
# list's must show the board's wood (a page, its buttons); docs/building.md shows copies of them.
#
#   screenshots_test.sh ALQUERQUE_BINARY OUTPUT_FOLDER
#
# Before a call, DPI=N gives the X screen N dots per inch (96 by default), FRAMES=N ends the
# script after N frames instead of 30, and WOOD=0 leaves the board's wood unmeasured.
set -euo pipefail
xvfb_run="$(cd "$(dirname "$0")/../support" && pwd)/xvfb_run.sh"

game=$1
out=$2
mkdir -p "$out"
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
failures=0

# shoot NAME WxH SCRIPT_LINES...: runs the lines in a window of that size, keeps its last frame.
shoot() {
    local name=$1 size=$2
    shift 2
    printf '%s\n' "$@" "frames ${FRAMES:-30}" >"$out/$name.txt"
    local width=${size%x*} height=${size#*x}
    bash "$xvfb_run" -s "-screen 0 $((width + 64))x$((height + 64))x24 -dpi ${DPI:-96} -nolisten tcp" \
        "$game" --size "$size" --script "$out/$name.txt" --screenshot "$out/$name.png" \
        >"$out/$name.out" 2>"$out/$name.log" || {
        echo "screenshots test: FAILED: $name: the game failed" >&2
        failures=$((failures + 1))
        return
    }
    if [ "${WOOD:-1}" = 0 ]; then
        echo "screenshots test: ok: $name"
        return
    fi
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
FRAMES=9 shoot top_down_moving 1280x720 "scene _SCENE_Face_To_Face face_to_face=1" "key t"
shoot portrait 720x1280 "scene _SCENE_"
DPI=288 shoot phone 1170x2532 "scene _SCENE_"
DPI=288 shoot phone_menu 1170x2532 "scene Menu" "rect Play"
shoot wide 2520x1080 "scene Bead_15"
shoot coordinates 1280x720 "scene _SCENE_Face_To_Face face_to_face=1" "click PauseButton" \
    "click Settings" "click CoordinatesToggle" "click Close" "cell 3 2" "cell 2 2" settle \
    "cell 1 2" "cell 3 2" settle
# The move list after fourteen moves, opened from the pause page. Its page covers the board, so
# it is not measured for wood.
WOOD=0 shoot move_list 1280x720 "scene _SCENE_Face_To_Face face_to_face=1" \
    "cell 3 3" "cell 2 2" settle "cell 1 1" "cell 3 3" settle "cell 4 4" "cell 2 2" settle \
    "cell 1 3" "cell 3 3" settle "cell 4 3" "cell 2 3" settle "cell 0 1" "cell 1 1" settle \
    "cell 4 2" "cell 3 3" settle "cell 1 4" "cell 1 3" settle "cell 3 2" "cell 4 2" settle \
    "cell 1 1" "cell 0 1" settle "cell 3 1" "cell 1 1" settle "cell 0 1" "cell 2 1" settle \
    "cell 3 0" "cell 3 1" settle "cell 1 2" "cell 3 2" settle "click PauseButton" "click Moves"
# In other languages: the menu in Spanish, and in Arabic (its pages mirrored), and a game in
# Arabic on a phone held upright and turned sideways.
shoot menu_es 1280x720 "language es" "scene Menu"
shoot menu_ar 1280x720 "language ar" "scene Menu"
shoot options_ar 1280x720 "language ar" "scene Menu" "click Options"
DPI=288 shoot phone_ar 1170x2532 "language ar" "seed 3" "scene _SCENE_" "cell 3 2" "cell 2 2" \
    settle
DPI=288 shoot landscape_phone_ar 2532x1170 "language ar" "seed 3" "scene _SCENE_" "cell 3 2" \
    "cell 2 2" settle

# The phone's screen is read as 3 pixels a point: the main menu's buttons span 60 % of it.
if ! awk '$1 == "rect" && $2 == "Play" { found = 1; ok = ($5 >= 0.6 * 1170 && $6 >= 132) }
          END { exit !(found && ok) }' "$out/phone_menu.out"; then
    echo "screenshots test: FAILED: phone_menu: the buttons are not sized in points:" \
        "$(grep '^rect' "$out/phone_menu.out")" >&2
    failures=$((failures + 1))
fi

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "screenshots test: all pictures taken in $out"
