#!/usr/bin/env bash
# Installs what the browser build, its tests and its benchmark need, all from Debian and npm (no
# downloaded toolchain or browser), and builds Bullet for WebAssembly once into the build tree:
#   scripts/install-web-deps.sh [BUILD_DIR]     (default build-web)
# A warm machine with a built Bullet returns in well under a second.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build_dir="$(realpath -m "${1:-build-web}")"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# emscripten brings clang-14, lld, binaryen and node; acorn is its JS optimiser's parser;
# dpkg-dev unpacks Bullet's source package.
packages=(emscripten node-acorn brotli fonttools chromium dpkg-dev)
missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
# npm comes with some Node builds; Debian ships it as a package of its own.
command -v npm >/dev/null 2>&1 || missing+=(npm)

# Bullet's source package needs a deb-src entry beside the existing Debian one.
src_list=/etc/apt/sources.list.d/skipwagon-debian-src.sources
need_update=0
if ! ls /var/lib/apt/lists/*_debian_dists_bookworm_main_source_Sources* >/dev/null 2>&1; then
  if [ ! -f "$src_list" ]; then
    echo "Adding Debian's source entry ($src_list) for Bullet's source package"
    printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: bookworm" \
      "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
      $SUDO tee "$src_list" >/dev/null
  fi
  need_update=1
fi

if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
  $SUDO apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# playwright-core drives the chromium installed above; its install script would fetch a browser.
if [ ! -f node_modules/playwright-core/package.json ] ||
  [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
fi

# Bullet 3.24 from Debian's source package, compiled for wasm with the same exception model as
# the game. Only the three libraries the game links are built.
deps="$build_dir/_deps"
bullet="$deps/bullet"
if [ ! -f "$bullet/.built" ]; then
  export NODE_PATH=/usr/share/nodejs
  mkdir -p "$deps/bullet-source"
  if ! ls -d "$deps"/bullet-source/bullet-3.24*/ >/dev/null 2>&1; then
    (cd "$deps/bullet-source" && apt-get source -qq bullet >/dev/null)
  fi
  src="$(ls -d "$deps"/bullet-source/bullet-3.24*/ | head -1)"
  jobs="${SKIPWAGON_JOBS:-$(nproc)}"
  emcmake cmake -S "$src" -B "$deps/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$bullet" -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON \
    -DCMAKE_CXX_FLAGS=-fwasm-exceptions -DCMAKE_C_FLAGS=-fwasm-exceptions >/dev/null
  cmake --build "$deps/bullet-build" -j "$jobs" --target LinearMath BulletCollision BulletDynamics
  mkdir -p "$bullet/lib" "$bullet/include"
  for lib in LinearMath BulletCollision BulletDynamics; do
    cp "$(find "$deps/bullet-build" -name "lib$lib.a" | head -1)" "$bullet/lib/"
  done
  # The headers as the game includes them (<btBulletDynamicsCommon.h>, <LinearMath/...>).
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$bullet/include/" \;)
  touch "$bullet/.built"
fi
cd "$root"
