#!/usr/bin/env bash
# The wasm headless game under Node prints what the native one prints, line for line, and exits
# the same: sim_matches_native.sh NODE WASM_SIM_JS NATIVE_SIM ARGS...
set -uo pipefail
node="$1" wasm="$2" native="$3"
shift 3
if [ ! -x "$native" ]; then
  echo "no native skipwagon-sim at $native (build the dev preset first)" >&2
  exit 1
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# Side by side: each is one thread, and the pair is the slowest test of the web suite.
"$native" "$@" >"$out/native" 2>&1 &
native_pid=$!
"$node" --no-experimental-fetch "$wasm" "$@" >"$out/wasm" 2>&1
wasm_rc=$?
wait "$native_pid"
native_rc=$?
cat "$out/wasm"
if ! diff -u "$out/native" "$out/wasm"; then
  echo "the wasm build printed other lines than the native one" >&2
  exit 1
fi
if [ "$native_rc" -ne "$wasm_rc" ]; then
  echo "exit codes differ: native $native_rc, wasm $wasm_rc" >&2
  exit 1
fi
[ "$(wc -l <"$out/wasm")" -gt 0 ] || { echo "no output at all" >&2; exit 1; }
