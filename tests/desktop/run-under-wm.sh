#!/usr/bin/env bash
# Runs a test program on a virtual X screen under openbox, as on a user's desktop, where the
# window manager maps, stacks and focuses windows. Without them the program skips its tests.
# The screen is large enough for the main window at three times the normal scale.
set -euo pipefail
for tool in Xvfb xvfb-run openbox xdotool xprop xwininfo; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    export ORVEDALE_NO_WINDOW_MANAGER="$tool is not installed"
    exec "$@"
  fi
done
inner='
openbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
QT_QPA_PLATFORM=xcb "$@"
status=$?
kill "$wm"
exit "$status"
'
exec xvfb-run -a -s "-screen 0 3600x2200x24" bash -c "$inner" run-under-wm "$@"
