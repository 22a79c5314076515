#!/usr/bin/env bash
# Runs a command and passes when it exits with exactly CODE and printed PATTERN (a grep -E
# expression) on stdout or stderr: exits_with.sh CODE PATTERN COMMAND...
set -uo pipefail
want="$1" pattern="$2"
shift 2
output="$("$@" 2>&1)"
rc=$?
printf '%s\n' "$output"
if [ "$rc" -ne "$want" ]; then
  echo "exit code $rc, wanted $want" >&2
  exit 1
fi
if ! grep -Eq -- "$pattern" <<<"$output"; then
  echo "the output does not match /$pattern/" >&2
  exit 1
fi
