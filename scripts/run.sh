#!/usr/bin/env bash
# Sets up and builds, then starts Lumivar.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
# The browser engine's sandbox cannot run as root.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
exec build/bin/Lumivar
