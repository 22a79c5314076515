#!/usr/bin/env bash
# Runs one fuzzer over its saved corpus and then on new inputs for SECONDS (default 4).
#   fuzz/run.sh BUILD/fuzz/fuzz_NAME fuzz/corpus/NAME [SECONDS] [more libFuzzer flags]
# The saved corpus is only read; what the run finds goes to a temporary folder, and a crash
# leaves its input as ./crash-* (libFuzzer's own naming) and fails the run.
set -euo pipefail
fuzzer=${1:?usage: run.sh FUZZER CORPUS [SECONDS] [flags]}
corpus=${2:?usage: run.sh FUZZER CORPUS [SECONDS] [flags]}
seconds=${3:-4}
shift 3 || shift $#
found=$(mktemp -d "${TMPDIR:-/tmp}/skipwagon-fuzz-XXXXXX")
trap 'rm -rf "$found"' EXIT
# -entropic=0: libFuzzer 14's entropic scheduling spends most of its time weighing features
# over this many instrumented edges (400 inputs a second instead of 4000). Leak checks stay on;
# the 1 s timeout turns a hang into a failure; -rss_limit_mb bounds a
# runaway allocation (a file read to the end of /dev/zero, say).
exec "$fuzzer" -max_total_time="$seconds" -entropic=0 -timeout=1 -rss_limit_mb=2048 -print_final_stats=1 \
  "$@" "$found" "$corpus"
