#!/usr/bin/env bash
# xvfb_run.sh [-a] [-s "SERVER ARGS"] COMMAND...: runs COMMAND with a virtual X display of its
# own, the way the tests use xvfb-run. Xvfb numbers the display itself (-displayfd), which takes
# its lock atomically, so any number of these may start at once; xvfb-run -a picks a number by
# looking for lock files and can race with the runs beside it. When COMMAND fails, the server's
# state and the end of its log go to stderr, so that a display that went away shows as such.
# The server never resets: an X server resets whenever its last client leaves, and a client that
# connects during the reset is turned away, so a test that opens a window, closes it and opens
# the next one would lose its display now and then on a busy machine.
set -u

server_args=""
while [ $# -gt 0 ]; do
    case $1 in
        -a) shift ;;
        -s) server_args=$2; shift 2 ;;
        --) shift; break ;;
        *) break ;;
    esac
done
if [ $# -eq 0 ]; then
    echo "xvfb_run.sh: no command given" >&2
    exit 2
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/alq-xvfb.XXXXXX")
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

# 1. The server, which writes the number it took to the display file once it accepts clients.
# shellcheck disable=SC2086 # the server's arguments are words, as xvfb-run takes them
Xvfb -displayfd 3 -noreset $server_args 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!

# 2. Its number, or why there is none.
for _ in $(seq 400); do
    [ -s "$scratch/display" ] && break
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "xvfb_run.sh: Xvfb did not start:" >&2
        tail -n 20 "$scratch/xvfb.log" >&2
        exit 1
    fi
    sleep 0.05
done
if [ ! -s "$scratch/display" ]; then
    echo "xvfb_run.sh: Xvfb gave no display number in 20 s" >&2
    exit 1
fi

# 3. The command on it; a failure says whether the server outlived it.
status=0
DISPLAY=":$(head -n 1 "$scratch/display")" "$@" || status=$?
if [ "$status" -ne 0 ]; then
    if kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "xvfb_run.sh: the command failed ($status); its X server still runs" >&2
    else
        echo "xvfb_run.sh: the command failed ($status); its X server had ended:" >&2
        tail -n 20 "$scratch/xvfb.log" >&2
    fi
fi
exit "$status"
