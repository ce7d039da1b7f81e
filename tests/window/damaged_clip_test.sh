#!/usr/bin/env bash
# damaged_clip_test.sh: the data folder's win clip damaged as Ogg Vorbis files were found
# damaged (each once took the game down on start), with no win.wav beside it, and a WAV clip
# cut short. The game must start, say in its log which clip is silent, play a move from the
# menu, and end with exit code 0.
#
#   damaged_clip_test.sh ALQUERQUE_BINARY SOUNDS_FOLDER FIXTURES_FOLDER OUTPUT_FOLDER
set -euo pipefail
xvfb_run="$(cd "$(dirname "$0")/../support" && pwd)/xvfb_run.sh"

game=$1
sounds=$2
fixtures=$3
out=$4
mkdir -p "$out"
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy

failures=0
fail() {
    echo "damaged clip test: FAILED: $*" >&2
    failures=$((failures + 1))
}

# From the menu into a 12 game against the computer, and white's first move.
script="$out/script.txt"
printf '%s\n' "seed 11" "scene Menu" "click Play" "click Game12" "click AgainstComputer" \
    "click Start" "cell 3 3" "cell 2 2" "settle" "print" >"$script"
moved='board BBBBB/B.BBB/BB.WW/WWWBW/WWWWW w'

# play NAME CLIP: a data folder with the game's sounds, CLIP's own file replaced by NAME's
# damaged file (left in place by the caller in $out/NAME/data/sounds), then one run.
play() {
    local name=$1 clip=$2 data="$out/$1/data"
    local status=0
    ALQUERQUE_DATA="$data" bash "$xvfb_run" -s "-screen 0 1280x720x24 -nolisten tcp" \
        "$game" --size 1280x720 --log --script "$script" >"$out/$name/out.txt" \
        2>"$out/$name/log.txt" || status=$?
    local silent
    # A script run writes the debug log among its own lines, as "log: ...".
    silent=$(cat "$out/$name/out.txt" "$out/$name/log.txt" |
        grep -c "^\(log: \)\?Sound \"$clip\" is silent: " || true)
    if [ "$status" -ne 0 ]; then
        fail "$name: exit code $status: $(tail -n 1 "$out/$name/log.txt")"
    elif [ "$silent" -ne 1 ]; then
        fail "$name: the log says $silent times that \"$clip\" is silent, not once"
    elif ! grep -qx "$moved" "$out/$name/out.txt"; then
        fail "$name: white's move was not played"
    else
        echo "damaged clip test: ok: $name: \"$clip\" named in the log, a move played"
    fi
}

# sounds_folder NAME: a fresh copy of the game's sounds for one case.
sounds_folder() {
    rm -rf "${out:?}/$1"
    mkdir -p "$out/$1/data/sounds"
    cp "$sounds"/*.wav "$out/$1/data/sounds/"
    echo "$out/$1/data/sounds"
}

for fixture in "$fixtures"/*.ogg; do
    name=$(basename "$fixture" .ogg)
    folder=$(sounds_folder "$name")
    rm "$folder/win.wav"
    cp "$fixture" "$folder/win.ogg"
    play "$name" win
done
folder=$(sounds_folder loss_cut_short)
head -c 3000 "$sounds/loss.wav" >"$folder/loss.wav"
play loss_cut_short loss

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "damaged clip test: all checks passed"
