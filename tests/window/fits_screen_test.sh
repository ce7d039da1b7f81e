#!/usr/bin/env bash
# fits_screen_test.sh: the window on a screen no larger than its default size (1280x720), under
# openbox, a window manager that gives it a title bar and borders. Without --size the window,
# its decorations included, must lie wholly on the screen; with --size it keeps the size given,
# whether it fits or not. Without openbox the test is skipped (exit code 77).
#
#   fits_screen_test.sh ALQUERQUE_BINARY OUTPUT_FOLDER
set -euo pipefail
xvfb_run="$(cd "$(dirname "$0")/../support" && pwd)/xvfb_run.sh"

game=$1
out=$2
screen_width=1280
screen_height=720
if [ "${3:-}" != "--inside" ]; then
  for tool in openbox xwininfo xprop; do
    if ! command -v "$tool" >/dev/null; then
      source "$(dirname "$0")/../support/missing_tool.sh"
      skip_for_missing_tool "fits screen test" "$tool is not installed"
    fi
  done
  mkdir -p "$out"
  rm -f "$out"/*.png "$out"/*.log
  exec bash "$xvfb_run" -s "-screen 0 ${screen_width}x${screen_height}x24 -nolisten tcp" \
    bash "$0" "$game" "$out" --inside
fi
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy

failures=0
fail() {
  echo "fits screen test: FAILED: $*" >&2
  failures=$((failures + 1))
}

openbox >"$out/openbox.log" 2>&1 &
openbox_pid=$!
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  kill "$openbox_pid" 2>/dev/null || true
}
trap cleanup EXIT
sleep 1.5

# A board scene held for the pictures: the stone counts sit at its bottom.
printf '%s\n' "scene _SCENE_Face_To_Face face_to_face=1" "frames 100000" >"$out/board.txt"

# The window's client area as "X Y W H" on the screen, and its decorations as "L R T B".
client_area() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}
decorations() {
  xprop -id "$1" _NET_FRAME_EXTENTS | awk -F' = ' '{ gsub(",", "", $2); print $2 }'
}

# name | options | the client size it must have ("fitted": any that lies on the screen whole,
# decorations included)
while IFS='|' read -r name options expected; do
  # shellcheck disable=SC2086
  "$game" $options --script "$out/board.txt" --log >"$out/$name.out" 2>"$out/$name.log" &
  game_pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name "Alquerque 3D" | head -n 1)
  # The window manager frames the window and the board is drawn.
  sleep 3
  read -r x y width height < <(client_area "$window")
  read -r left right top bottom < <(decorations "$window")
  import -window root "$out/$name.png" || true
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=
  echo "fits screen test: $name: ${width}x${height} at $x,$y, decorations $left $right $top $bottom"
  if [ "$expected" = fitted ]; then
    if [ $((x - left)) -lt 0 ] || [ $((y - top)) -lt 0 ] ||
      [ $((x + width + right)) -gt "$screen_width" ] ||
      [ $((y + height + bottom)) -gt "$screen_height" ]; then
      fail "$name: the window and its decorations overrun the ${screen_width}x${screen_height} screen"
    fi
  elif [ "${width}x${height}" != "$expected" ]; then
    fail "$name: the window is ${width}x${height}, not $expected"
  fi
done <<'RUNS'
default||fitted
given-screen-sized|--size 1280x720|1280x720
given-small|--size 800x600|800x600
RUNS

if [ "$failures" -gt 0 ]; then
  echo "fits screen test: $failures check(s) failed; pictures in $out" >&2
  exit 1
fi
echo "fits screen test: all checks passed; pictures in $out"
