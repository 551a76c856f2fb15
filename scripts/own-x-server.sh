#!/usr/bin/env bash
# Runs one test under an X server of its own. Tests that open real windows
# use the pointer, the keyboard focus and global hot keys, which a shared
# server would let one test take from another; each with its own server,
# they can run side by side.
#   own-x-server.sh <test> [args...]
# TARVO_X_SCREEN sets the screen (default 1920x1080x24).
set -u
ready=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${TARVO_X_SCREEN:-1920x1080x24}" -nolisten tcp 3>"$ready" 2>/dev/null &
xpid=$!
stop() { kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null; rm -f "$ready"; }
trap 'stop; exit 143' TERM INT
n=""
for _ in $(seq 1 400); do
  n=$(head -n1 "$ready" 2>/dev/null || true)
  [ -n "$n" ] && break
  kill -0 "$xpid" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$n" ]; then
  echo "own-x-server: the X server did not start" >&2
  stop
  exit 1
fi
export DISPLAY=":$n"
"$@" &
tpid=$!
trap 'kill "$tpid" 2>/dev/null; wait "$tpid" 2>/dev/null; stop; exit 143' TERM INT
wait "$tpid"
rc=$?
stop
exit "$rc"
