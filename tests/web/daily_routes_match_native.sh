#!/usr/bin/env bash
# The wasm headless game under Node draws the same daily routes as the native one: the state
# (the route's stops and limit among it) for each day given, compared line for line.
# daily_routes_match_native.sh NODE WASM_SIM_JS NATIVE_SIM DAY...
set -uo pipefail
node="$1" wasm="$2" native="$3"
shift 3
here="$(dirname "$0")"
for day in "$@"; do
  echo "== $day"
  "$here/sim_matches_native.sh" "$node" "$wasm" "$native" --daily "$day" --frames 0 --state |
    grep -A3 '"limit_s"\|"length_m"' || exit 1
  [ "${PIPESTATUS[0]}" -eq 0 ] || exit 1
done
