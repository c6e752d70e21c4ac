#!/usr/bin/env bash
# Renders the main window under Xvfb into docs/main-window.png (after building).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
    build/bin/orvedale_screenshot docs/main-window.png
echo "wrote docs/main-window.png"
