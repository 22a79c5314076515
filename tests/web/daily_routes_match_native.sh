#!/usr/bin/env bash
# The wasm headless game under Node draws the same daily routes as the native one: the state
# (the route's stops and limit among it) for each day given, compared line for line.
# daily_routes_match_native.sh NODE WASM_SIM_JS NATIVE_SIM DAY...
set -uo pipefail
node="$1" wasm="$2" native="$3"
shift 3
here="$(dirname "$0")"
for day in "$@"; do
  if ! out="$("$here/sim_matches_native.sh" "$node" "$wasm" "$native" --daily "$day" --frames 0 \
    --state 2>&1)"; then
    echo "$out"
    echo "$day: the routes differ" >&2
    exit 1
  fi
  if ! grep -q '"limit_s"' <<<"$out"; then
    echo "$out"
    echo "$day: no route in the state" >&2
    exit 1
  fi
  echo "$day: $(grep -o '"limit_s": [0-9]*' <<<"$out"), $(grep -o '"length_m": [0-9]*' <<<"$out")"
done
