#!/usr/bin/env bash
# Builds what is missing and starts the game: the desktop window when there is a display,
# otherwise the headless game playing mission 1 by itself.
set -euo pipefail
cd "$(dirname "$0")"
# --web: the browser build, served on this machine only; open the printed address.
if [ "${1:-}" = "--web" ]; then
  shift
  ./scripts/install-deps.sh
  ./scripts/install-web-deps.sh build-web
  cmake --preset web >/dev/null
  cmake --build --preset web --target skipwagon sw_web_page
  echo "Skipwagon in the browser: open the address below (Ctrl+C stops the server)."
  exec node scripts/serve-web.js build-web/web "${SKIPWAGON_WEB_PORT:-8080}"
fi
./scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target skipwagon skipwagon-sim
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/bin/skipwagon ]; then
  exec build/bin/skipwagon "$@"
fi
echo "No display here: running the headless game, which plays mission 1 by itself."
exec build/bin/skipwagon-sim --autoplay --missions 1 "$@"
