#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test (CTest prints the summary).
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
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset "$preset"
fi
exec ctest --preset "$preset"
