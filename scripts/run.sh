#!/usr/bin/env bash
# Sets up and builds, then starts Lumivar.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
exec build/bin/Lumivar
