#!/usr/bin/env bash
# The browser build's part of ./test.sh: installs the web tool chain when missing, builds the
# wasm game and headless game (build-web/) and runs their tests (Node and headless chromium).
# The Node tests compare with the dev build's native skipwagon-sim, so that one is built first.
# Prints how long each stage took (the web build's share of a CI run).
set -euo pipefail
cd "$(dirname "$0")/.."
t0=$SECONDS
./scripts/install-web-deps.sh build-web
t1=$SECONDS
extra=()
if [ "${CI:-}" = "true" ]; then
  extra+=(-DSKIPWAGON_WERROR=ON)
fi
cmake --preset web "${extra[@]}" >/dev/null
cmake --build --preset web
t2=$SECONDS
ctest --preset web
t3=$SECONDS
echo "web: tool chain and Bullet $((t1 - t0)) s, build $((t2 - t1)) s, tests $((t3 - t2)) s"
