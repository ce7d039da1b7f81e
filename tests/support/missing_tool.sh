# Sourced by the shell tests.
# skip_for_missing_tool TEST REASON: skips the test for want of a tool (exit code 77, which its
# CTest entry takes as a skip), so that a developer without the tool can still run the rest. Where
# ALQ_REQUIRE_TOOLS=1 says that every tool is installed (scripts/test sets it once scripts/setup
# has run) the test fails instead, since its skip would hide that it never ran.
skip_for_missing_tool() {
  if [ "${ALQ_REQUIRE_TOOLS:-}" = 1 ]; then
    echo "$1: FAILED: $2, though ALQ_REQUIRE_TOOLS=1 says every tool is installed" >&2
    exit 1
  fi
  echo "$1: skipped: $2"
  exit 77
}
