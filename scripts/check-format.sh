#!/usr/bin/env bash
# Checks every tracked C/C++ file against the repository's .clang-format with clang-format 14,
# the version the style is pinned to (other versions lay out some constructs differently).
# Prints each offending line; fix with: clang-format-14 -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."
if ! git ls-files -z '*.c' '*.cc' '*.cpp' '*.h' '*.hpp' |
    xargs -0 -r -n 50 -P 4 clang-format-14 --dry-run --Werror; then
  echo "check-format: files above differ from .clang-format (clang-format-14 -i FILE...)" >&2
  exit 1
fi
