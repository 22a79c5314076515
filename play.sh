#!/usr/bin/env bash
# Builds what is missing and starts the game: the desktop window when there is a display,
# otherwise the headless game playing mission 1 by itself.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target skipwagon skipwagon-sim
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/bin/skipwagon ]; then
  exec build/bin/skipwagon "$@"
fi
echo "No display here: running the headless game, which plays mission 1 by itself."
exec build/bin/skipwagon-sim --autoplay --missions 1 "$@"
