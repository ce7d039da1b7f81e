#!/usr/bin/env bash
# window_test.sh: the real window, played as a person would. Under Xvfb with Mesa's software
# OpenGL, xdotool checks that one button is lit at a time (the keys' focus or the mouse's, the way
# used last), clicks through the menu to a 12 game against the computer, picks a white stone
# and moves it into the centre, waits for the computer's answer, opens and closes the pause menu,
# goes back to the menu, starts a 15 game face to face, and quits. Screenshots are kept in the
# output folder; every check can fail.
#
#   window_test.sh ALQUERQUE_BINARY OUTPUT_FOLDER
set -euo pipefail

game=$1
out=$2
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.log

failures=0
fail() {
    echo "window test: FAILED: $*" >&2
    failures=$((failures + 1))
}
pass() { echo "window test: ok: $*"; }

# 1. A virtual display of its own, and software GL.
exec 3>"$out/display"
Xvfb -displayfd 3 -noreset -screen 0 2560x1440x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do
    [ -s "$out/display" ] && break
    sleep 0.05
done
export DISPLAY=":$(head -n 1 "$out/display")"
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy

# Where a person taps, from a headless run of the same steps on a screen of the window's size.
where() {
    printf '%s\nwhere %s\n' "$1" "$2" | "$game" script - | awk '/^where /{print $(NF-1), $NF}'
}
# The share of the pixels in a box of a screenshot that pass a colour test (r, g, b in 0..1).
share() {
    local file=$1 x=$2 y=$3 w=$4 h=$5 test=$6
    convert "$file" -crop "${w}x${h}+${x}+${y}" +repage -fx "($test) ? 1 : 0" \
        -format '%[fx:mean]' info:
}
# The screen box between two opposite corner points of a board: bx, by, bw, bh.
board_box() {
    local x0 y0 x1 y1
    read -r x0 y0 < <(where "$1" "$2")
    read -r x1 y1 < <(where "$1" "$3")
    bx=$((x0 < x1 ? x0 : x1)); by=$((y0 < y1 ? y0 : y1))
    bw=$(( (x0 > x1 ? x0 : x1) - bx )); bh=$(( (y0 > y1 ? y0 : y1) - by ))
}
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }
wood='r > 0.35 && r > g && g > b && r - b > 0.15'
# The light wood of the playing surface, which neither the stones nor the buttons match.
surface='r > 0.62 && g > 0.45 && r > g && g > b && r - b > 0.2'
white='r > 0.7 && g > 0.7 && b > 0.65'
gold='r > 0.9 && g > 0.75 && b < 0.62 && r - b > 0.35'
shot() { import -window "$window" "$out/$1.png"; }
click() {
    xdotool mousemove --window "$window" "$1" "$2"
    sleep 0.15
    xdotool mousedown 1
    sleep 0.05
    xdotool mouseup 1
    sleep "${3:-0.6}"
}
wait_for_log() {
    local pattern=$1 count=${2:-1}
    for _ in $(seq 200); do
        [ "$(grep -c -- "$pattern" "$out/game.log" || true)" -ge "$count" ] && return 0
        sleep 0.1
    done
    fail "the log never showed '$pattern' ($count times)"
    return 1
}

# 2. The game, as a person starts it. Points and screenshots are the window's own.
"$game" --size 1280x720 --log 2>"$out/game.log" &
game_pid=$!
window=$(xdotool search --sync --onlyvisible --name "Alquerque 3D" | head -n 1)
wait_for_log "AWAKE"
sleep 0.5
shot 01-menu

menu="scene Menu"

# One highlight: with the mouse resting on Play, two Tabs put the focus outline on Options and
# Play stays unlit; the mouse moving onto Options lights it and the outline goes.
read -r px py < <(where "$menu" Play)
read -r ox oy < <(where "$menu" Options)
read -r qx qy < <(where "$menu" Quit)
face() { convert "$1" -crop "40x16+$(($2 - 150))+$(($3 - 8))" +repage -colorspace Gray \
    -format '%[fx:mean]' info:; }
outline() { share "$1" $(($2 - 100)) $(($3 - 40)) 200 14 'g > 0.75 && b > 0.8 && r < 0.45'; }
differ() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { x = a - b; if (x < 0) x = -x; exit !(x >= d) }'; }
xdotool mousemove --window "$window" "$px" "$py"
sleep 0.3
xdotool key --window "$window" Tab
sleep 0.2
xdotool key --window "$window" Tab
sleep 0.4
shot 01a-keys-lead
if at_least "$(outline "$out/01a-keys-lead.png" "$ox" "$oy")" 0.2 &&
    ! differ "$(face "$out/01a-keys-lead.png" "$px" "$py")" \
        "$(face "$out/01a-keys-lead.png" "$qx" "$qy")" 0.02; then
    pass "the keys lead: Options outlined, Play under the mouse unlit"
else
    fail "two buttons lit after Tab with the mouse on Play"
fi
xdotool mousemove --window "$window" "$ox" "$((oy + 4))"
sleep 0.4
shot 01b-mouse-leads
if at_least 0.01 "$(outline "$out/01b-mouse-leads.png" "$ox" "$oy")" &&
    differ "$(face "$out/01b-mouse-leads.png" "$ox" "$oy")" \
        "$(face "$out/01b-mouse-leads.png" "$qx" "$qy")" 0.03; then
    pass "the mouse leads: Options lit under it, no outline"
else
    fail "after the mouse moved, the outline stayed or Options was not lit"
fi
read -r x y < <(where "$menu" Play); click "$x" "$y"
read -r x y < <(where "$menu
click Play" Game12); click "$x" "$y"
read -r x y < <(where "$menu
click Play
click Game12" AgainstComputer); click "$x" "$y"
read -r x y < <(where "$menu
click Play
click Game12
click AgainstComputer" Start); click "$x" "$y" 1.0
wait_for_log "Face To Face False" 2
shot 02-board12

# The board's colours fill the board's region: its corners' points bound it.
board12="scene _SCENE_"
board_box "$board12" "cell 0 4" "cell 4 0"
wood_share=$(share "$out/02-board12.png" "$bx" "$by" "$bw" "$bh" "$wood")
if at_least "$wood_share" 0.25; then pass "wood fills the board ($wood_share)"; else
    fail "the board's region holds too little wood ($wood_share)"; fi

# 3. Pick the white stone at (3, 2): its marker shows.
read -r sx sy < <(where "$board12" "cell 3 2")
click "$sx" "$sy" 0.4
shot 03-picked
gold_share=$(share "$out/03-picked.png" $((sx - 40)) $((sy - 30)) 80 60 "$gold")
if at_least "$gold_share" 0.02; then pass "the picked stone's marker shows ($gold_share)"; else
    fail "no marker under the picked stone ($gold_share)"; fi

# 4. Into the centre: the white stone stands there before the computer answers.
read -r cx cy < <(where "$board12" "cell 2 2")
click "$cx" "$cy" 0.45
shot 04-moved
white_share=$(share "$out/04-moved.png" $((cx - 8)) $((cy - 6)) 16 12 "$white")
if at_least "$white_share" 0.5; then pass "a white stone stands in the centre ($white_share)"; else
    fail "the centre shows no white stone ($white_share)"; fi

# 5. The computer's answer: it searches (its draws are logged), then its stone glides.
wait_for_log '^0\.[0-9]'
sleep 1.5
shot 05-answered

# 6. The pause page hides the board; resuming shows it again.
read -r px py < <(where "$board12" PauseButton); click "$px" "$py"
shot 06-paused
paused_wood=$(share "$out/06-paused.png" "$bx" "$by" "$bw" "$bh" "$surface")
if at_least 0.08 "$paused_wood"; then pass "the pause page hides the board ($paused_wood)"; else
    fail "the board shows through the pause page ($paused_wood)"; fi
read -r rx ry < <(where "$board12
click PauseButton" Resume); click "$rx" "$ry"
shot 07-resumed
resumed_wood=$(share "$out/07-resumed.png" "$bx" "$by" "$bw" "$bh" "$surface")
if at_least "$resumed_wood" 0.2; then pass "resume shows the board again ($resumed_wood)"; else
    fail "the board stays hidden after resume ($resumed_wood)"; fi

# 7. Back to the menu, and a 15 game face to face.
click "$px" "$py"
read -r mx my < <(where "$board12
click PauseButton" Menu); click "$mx" "$my" 1.0
wait_for_log "AWAKE" 2
read -r x y < <(where "$menu" Play); click "$x" "$y"
read -r x y < <(where "$menu
click Play" Game15); click "$x" "$y"
read -r x y < <(where "$menu
click Play
click Game15" FaceToFace); click "$x" "$y" 1.0
wait_for_log "Face To Face True"
shot 08-board15
board15="scene Bead_15_Face_To_Face"
board_box "$board15" "cell 1 4" "cell 5 0"
wood_share=$(share "$out/08-board15.png" "$bx" "$by" "$bw" "$bh" "$wood")
if at_least "$wood_share" 0.25; then pass "the 15 game's board shows ($wood_share)"; else
    fail "the 15 game's board holds too little wood ($wood_share)"; fi

# 8. Quit from the pause page; the game ends by itself with exit code 0.
read -r px py < <(where "$board15" PauseButton); click "$px" "$py"
read -r qx qy < <(where "$board15
click PauseButton" Quit); click "$qx" "$qy" 0.2
for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$game_pid" 2>/dev/null; then
    fail "the game did not quit"
else
    status=0
    wait "$game_pid" || status=$?
    game_pid=
    if [ "$status" -eq 0 ]; then pass "quit with exit code 0"; else fail "exit code $status"; fi
fi

if [ "$failures" -gt 0 ]; then
    echo "window test: $failures check(s) failed; screenshots in $out" >&2
    exit 1
fi
echo "window test: all checks passed; screenshots in $out"
