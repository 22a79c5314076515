#!/usr/bin/env bash
# The browser build's part of ./test.sh: installs the web tool chain when missing, builds the
# wasm game and headless game (build-web/) and runs their tests (Node and headless chromium).
# The Node tests compare with the dev build's native skipwagon-sim, so that one is built first.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-web-deps.sh build-web
extra=()
if [ "${CI:-}" = "true" ]; then
  extra+=(-DSKIPWAGON_WERROR=ON)
fi
cmake --preset web "${extra[@]}" >/dev/null
cmake --build --preset web
ctest --preset web
