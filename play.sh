#!/usr/bin/env bash
# Builds (if needed) and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target skipwagon-sim $( [ -f apps/desktop/CMakeLists.txt ] && echo skipwagon )
if [ -x build/bin/skipwagon ]; then
  exec build/bin/skipwagon "$@"
fi
echo "The windowed game is not built yet; running the headless game instead."
exec build/bin/skipwagon-sim "$@"
