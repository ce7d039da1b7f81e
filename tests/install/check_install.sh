#!/usr/bin/env bash
# check_install.sh BUILD_DIR APP_ID: installs a build into a fresh prefix and checks the installed
# game: every file in its place, the desktop entry and the AppStream description valid and naming
# the same id, and the installed binary, run from another folder, playing from its own data.
#
# Exits 0 when all is well, 1 on the first fault (with a line saying which), and 77 (a skipped
# test to CTest) when everything it could check passed but a validator is not installed; that
# skip fails (exit code 1) where ALQ_REQUIRE_TOOLS=1 says every tool is installed.
set -euo pipefail
xvfb_run="$(cd "$(dirname "$0")/../support" && pwd)/xvfb_run.sh"

if [ $# -ne 2 ]; then
  echo "usage: check_install.sh BUILD_DIR APP_ID" >&2
  exit 2
fi
build=$1
id=$2
system_fonts=/usr/share/fonts/truetype/dejavu

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
elsewhere=$scratch/elsewhere
mkdir -p "$elsewhere"
skipped=()

fail() {
  echo "install check: $*" >&2
  exit 1
}

# The PNG header's width, height and colour type (6: RGBA), as "W H T".
png_shape() {
  local bytes
  bytes=$(od -An -tu1 -j16 -N10 "$1" | tr -s ' \n' ' ')
  read -r w0 w1 w2 w3 h0 h1 h2 h3 _depth colour <<<"$bytes"
  echo "$(((w0 << 24) | (w1 << 16) | (w2 << 8) | w3)) $(((h0 << 24) | (h1 << 16) | (h2 << 8) | h3)) $colour"
}

# 1. Install.
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"

# 2. Every file in its place.
data=share/alquerque3d
expected=(
  bin/alquerque
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
)
for clip in music_1 music_2 music_3 win loss draw; do
  expected+=("$data/sounds/$clip.wav")
done
for size in 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png" "$data/icons/icon_$size.png")
done
for font in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
  if [ -f "$system_fonts/$font" ]; then
    expected+=("$data/fonts/$font")
  fi
done
for file in "${expected[@]}"; do
  [ -s "$prefix/$file" ] || fail "missing or empty: PREFIX/$file"
done
[ -x "$prefix/bin/alquerque" ] || fail "PREFIX/bin/alquerque is not executable"
for size in 64 128 256; do
  shape=$(png_shape "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png")
  [ "$shape" = "$size $size 6" ] || fail "the ${size}x$size icon is not a $size px RGBA PNG: $shape"
done

# 3. The desktop entry and the AppStream description: valid, and naming one id.
entry=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
for line in "Name=Alquerque 3D" "Exec=alquerque" "Icon=$id" "Categories=Game;BoardGame;" "Terminal=false"; do
  grep -qxF "$line" "$entry" || fail "the desktop entry lacks the line '$line'"
done
for tag in "<id>$id</id>" "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
  "<binary>alquerque</binary>"; do
  grep -qF "$tag" "$metainfo" || fail "the AppStream description lacks $tag"
done
if command -v desktop-file-validate >/dev/null; then
  # It exits 0 on mere hints, but a clean entry gets no word from it at all.
  verdict=$(desktop-file-validate "$entry" 2>&1) && [ -z "$verdict" ] ||
    fail "desktop-file-validate finds fault with the desktop entry: ${verdict:-(no reason given)}"
else
  skipped+=(desktop-file-validate)
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" >"$scratch/appstream.txt" ||
    fail "appstreamcli rejects the AppStream description: $(cat "$scratch/appstream.txt")"
else
  skipped+=(appstreamcli)
fi

# 4. The installed binary, run from another folder with no data folder named, plays a move and
#    hears every sound: no clip is silent.
cat >"$scratch/move.txt" <<'EOF'
scene Menu
click Play
click Game12
click FaceToFace
cell 3 2
cell 2 2
settle
print
EOF
play() {
  (cd "$elsewhere" && env -u ALQUERQUE_DATA "$@" script "$scratch/move.txt") >"$scratch/out.txt" 2>&1 ||
    fail "the installed game failed: $(cat "$scratch/out.txt")"
}
play "$prefix/bin/alquerque"
grep -qxF "board BBBBB/BBBBB/BBWWW/WW.WW/WWWWW b" "$scratch/out.txt" ||
  fail "the installed game did not play the move: $(cat "$scratch/out.txt")"
if grep -q "is silent" "$scratch/out.txt"; then
  fail "the installed game did not find its sounds: $(grep "is silent" "$scratch/out.txt")"
fi

#    The data is found beside the binary wherever the prefix is moved to, and through a link to
#    the binary: a sound taken out of the moved prefix is missed there, and only there.
moved=$scratch/moved
mv "$prefix" "$moved"
rm "$moved/$data/sounds/win.wav"
ln -s "$moved/bin/alquerque" "$elsewhere/alquerque"
play "$elsewhere/alquerque"
silent=$(grep "is silent" "$scratch/out.txt" || true)
[ "$silent" = "log: Sound \"win\" is silent: cannot open $moved/$data/sounds/win.wav" ] ||
  fail "the moved game did not read its own data folder: ${silent:-no clip was silent}"

# 5. The installed binary opens its window under Xvfb, from another folder, and plays the same
#    move there as headless; its last frame is written as a picture.
if command -v Xvfb >/dev/null 2>&1; then
  # Under the sanitizers the window's leaks are not checked (see tests/window/CMakeLists.txt).
  (cd "$elsewhere" && env -u ALQUERQUE_DATA LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    bash "$xvfb_run" -s "-screen 0 1280x720x24 -nolisten tcp" "$moved/bin/alquerque" \
    --size 1280x720 --script "$scratch/move.txt" --screenshot "$scratch/installed.png") \
    >"$scratch/window.txt" 2>"$scratch/window.log" ||
    fail "the installed game's window failed: $(tail -n 3 "$scratch/window.log")"
  grep -qxF "board BBBBB/BBBBB/BBWWW/WW.WW/WWWWW b" "$scratch/window.txt" ||
    fail "the installed game's window did not play the move: $(cat "$scratch/window.txt")"
  [ -s "$scratch/installed.png" ] || fail "the installed game's window wrote no picture"
else
  skipped+=(Xvfb)
fi

if [ ${#skipped[@]} -gt 0 ]; then
  source "$(dirname "$0")/../support/missing_tool.sh"
  skip_for_missing_tool "install check" \
    "passed, but not run: ${skipped[*]} (scripts/setup installs them)"
fi
echo "install check: passed"
