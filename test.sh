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
ctest --preset "$preset"
