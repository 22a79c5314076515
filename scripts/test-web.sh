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
# The browser tests each drive a software-rendered Chromium in real time and wait for the game
# within set limits: run no more of them at once than there are cores (at most the preset's 8),
# so a 2-core machine does not starve them into timing out.
jobs=$(nproc 2>/dev/null || echo 2)
if [ "$jobs" -gt 8 ]; then jobs=8; fi
ctest --preset web --parallel "$jobs"
t3=$SECONDS
echo "web: tool chain and Bullet $((t1 - t0)) s, build $((t2 - t1)) s, tests $((t3 - t2)) s"
