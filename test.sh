#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test (CTest prints the summary),
# then the same for the browser build (scripts/test-web.sh; SKIPWAGON_WEB=0 leaves it out).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
preset="${SKIPWAGON_PRESET:-dev}"
extra=()
if [ "${CI:-}" = "true" ]; then
  extra+=(-DSKIPWAGON_WERROR=ON)
fi
cmake --preset "$preset" "${extra[@]}" >/dev/null
cmake --build --preset "$preset"
# The window and renderer tests need a display: give them a virtual one when there is none.
run=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  run=(xvfb-run -a -s "-screen 0 1280x720x24 -noreset")
fi
"${run[@]}" ctest --preset "$preset"
# The browser build is tested once, beside the dev preset (its Node tests compare with it).
if [ "$preset" = "dev" ] && [ "${SKIPWAGON_WEB:-1}" != "0" ]; then
  ./scripts/test-web.sh
fi
