#!/usr/bin/env bash
# missing_tool_test.sh WINDOW_TESTS_BINARY: a test that lacks a tool is a skip for a developer
# and a failure where ALQ_REQUIRE_TOOLS=1 says every tool is installed. Each case runs one test
# with a PATH that holds none of the tools (only `dirname`, which the shell tests use to find
# their helper), once without the variable and once with it.
set -euo pipefail

window_tests=$1
here=$(cd "$(dirname "$0")/.." && pwd)
bare=$(mktemp -d)
trap 'rm -rf "$bare"' EXIT
ln -s "$(command -v dirname)" "$bare/dirname"
bash=$(command -v bash)

failures=0
# expect CASE REQUIRED WANTED_CODE WANTED_TEXT COMMAND...: runs COMMAND with the bare PATH and
# ALQ_REQUIRE_TOOLS=REQUIRED (empty: unset); its exit code and output must match.
expect() {
  local name=$1 required=$2 code=$3 text=$4
  shift 4
  local output status=0
  output=$(env -u ALQ_REQUIRE_TOOLS ${required:+ALQ_REQUIRE_TOOLS=$required} PATH="$bare" \
    "$@" 2>&1) || status=$?
  if [ "$status" -ne "$code" ] || ! grep -qF -- "$text" <<<"$output"; then
    echo "missing tool test: FAILED: $name (ALQ_REQUIRE_TOOLS=${required:-unset}): exit code" \
      "$status, wanted $code with \"$text\"; it said: $output" >&2
    failures=$((failures + 1))
  fi
}

fits=("$bash" "$here/window/fits_screen_test.sh" /nonexistent/alquerque "$bare/out")
fullscreen=("$bash" "$here/window/fullscreen_test.sh" /nonexistent/alquerque "$bare/out"
  window-manager)
window_run=("$window_tests" --gtest_filter=WindowRun.AScriptDrivesTheWindow)

expect "fits screen" "" 77 "fits screen test: skipped: openbox is not installed" "${fits[@]}"
expect "fits screen" 1 1 "openbox is not installed, though ALQ_REQUIRE_TOOLS=1" "${fits[@]}"
expect "fullscreen" "" 77 "fullscreen test: skipped: openbox is not installed" "${fullscreen[@]}"
expect "fullscreen" 1 1 "openbox is not installed, though ALQ_REQUIRE_TOOLS=1" "${fullscreen[@]}"
expect "window run" "" 0 "[  SKIPPED ] 1 test" "${window_run[@]}"
expect "window run" 0 0 "[  SKIPPED ] 1 test" "${window_run[@]}"
expect "window run" 1 1 "Xvfb is not installed, though ALQ_REQUIRE_TOOLS=1" "${window_run[@]}"

if [ "$failures" -gt 0 ]; then
  exit 1
fi
echo "missing tool test: ok"
