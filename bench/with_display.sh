#!/usr/bin/env bash
# Runs a command with a display for its window: the one in DISPLAY, or else an Xvfb of its own
# (installed from Debian when missing and run as root), large enough for a 1080 x 1920 window,
# stopped again when the command ends.
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
if ! command -v Xvfb >/dev/null; then
  if [ "$(id -u)" = 0 ]; then
    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y xvfb
  else
    echo "Xvfb is missing. Install it with:"
    echo "  sudo apt-get update && sudo apt-get install -y xvfb"
    exit 1
  fi
fi
# The first display number nobody holds.
n=90
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1200x2000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X$n" ] && break
  kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb did not start on :$n"; exit 1; }
  sleep 0.05
done
DISPLAY=":$n" "$@"
