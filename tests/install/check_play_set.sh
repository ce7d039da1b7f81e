#!/usr/bin/env bash
# check_play_set.sh SOURCE_DIR: the light install for players. The play set of scripts/setup
# holds none of the tests' or the browser build's packages (while the test and web sets still
# do, so that CI installs them), an unknown set is refused, and the build that scripts/play
# configures (no tests, no benchmarks) needs neither GoogleTest nor Google Benchmark and still
# makes the sounds and icons that the game reads.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: check_play_set.sh SOURCE_DIR" >&2
  exit 2
fi
source_dir=$1
setup=$source_dir/scripts/setup
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() {
  echo "play set: FAILED: $*" >&2
  failures=$((failures + 1))
}

# 1. What a player never needs, and the set that brings it instead.
for set in play test web; do
  bash "$setup" --list "$set" >"$scratch/$set"
done
bash "$setup" --list test web >"$scratch/full"
while read -r package set; do
  if grep -qx "$package" "$scratch/play"; then
    fail "the play set installs $package"
  fi
  if ! grep -qx "$package" "$scratch/$set"; then
    fail "the $set set lacks $package"
  fi
done <<'TABLE'
emscripten web
chromium web
nodejs web
npm web
dpkg-dev web
libgtest-dev test
libgmock-dev test
libbenchmark-dev test
clang-format test
xvfb test
xdotool test
openbox test
imagemagick test
vorbis-tools test
TABLE

# 2. Every package of the play set is in the full set, and none is named twice.
if [ -n "$(comm -23 <(sort "$scratch/play") <(sort "$scratch/full"))" ]; then
  fail "the test and web sets leave out part of the play set"
fi
if [ -n "$(sort "$scratch/full" | uniq -d)" ]; then
  fail "a package is listed twice: $(sort "$scratch/full" | uniq -d | xargs)"
fi

# 3. An unknown set is refused with exit code 2, installing nothing.
status=0
bash "$setup" --list games >/dev/null 2>&1 || status=$?
if [ "$status" -ne 2 ]; then
  fail "an unknown set gave exit code $status, not 2"
fi

# 4. The play build's configure, with GoogleTest and Google Benchmark out of reach.
if ! cmake -S "$source_dir" -B "$scratch/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DALQ_BENCHMARKS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$scratch/configure.log" 2>&1; then
  fail "the play build does not configure without GoogleTest: $(grep -m 1 -i error "$scratch/configure.log")"
else
  cmake --build "$scratch/build" --target help >"$scratch/targets"
  for target in alquerque alq_sounds alq_icons; do
    grep -q "\.\.\. $target\$" "$scratch/targets" || fail "the play build has no target $target"
  done
  if grep -q '_tests$' "$scratch/targets"; then
    fail "the play build builds tests"
  fi
fi

if [ "$failures" -gt 0 ]; then
  exit 1
fi
echo "play set: all checks passed"
