#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the desktop game need, and those that
# make and check the Debian package (dpkg-dev and file for CPack, the two validators), skipping
# those already present so a warm machine starts in well under a second.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libbullet-dev nlohmann-json3-dev libglm-dev libstb-dev
  libglfw3-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libopenal-dev fonts-dejavu-core
  xvfb xauth
  dpkg-dev file desktop-file-utils appstream
  # The sanitizer build and the fuzzers (clang-14 with its runtimes, libFuzzer), the format check
  # (clang-format 14) and the kill loop (strace holds each fsync of the game).
  clang-14 libclang-rt-14-dev clang-format-14 strace
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
