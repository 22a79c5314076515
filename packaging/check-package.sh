#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree, unpacks it into a fresh folder
# and checks it as a player's machine would see it: its dependencies, the installed
# skipwagon-sim playing mission 1 from outside the source tree with no development override,
# the installed skipwagon drawing a frame (when there is a display), and the menu entry and
# AppStream metadata passing Debian's validators.
# usage: check-package.sh BUILD_DIR APP_ID
set -euo pipefail
build=$(realpath "$1")
id=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
unset SKIPWAGON_DATA SKIPWAGON_CONTENT
export HOME=$work/home XDG_DATA_HOME=$work/home/data
mkdir -p "$HOME"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" >cpack.log 2>&1 ||
  { cat cpack.log; fail "cpack -G DEB"; }
deb=$(ls "$work"/pkg/*.deb)
echo "package: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in fonts-dejavu-core libglfw3 libopenal1 libbullet libgles2 libegl1 libstdc++6; do
  [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib"
done

dpkg-deb -x "$deb" root
usr=$work/root/usr
for f in bin/skipwagon bin/skipwagon-sim share/skipwagon/content/missions.json \
  share/skipwagon/fonts/DejaVuSans.ttf share/skipwagon/fonts/DejaVuSans-Bold.ttf \
  "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"; do
  [ -e "$usr/$f" ] || fail "the package lacks $f (or it points nowhere)"
done
for n in 16 32 48 64 128 256; do
  png=$usr/share/icons/hicolor/${n}x$n/apps/$id.png
  [ -s "$png" ] || fail "no ${n}px icon"
  # The PNG header's width field: the picture is the size its folder says.
  [ "$(od -An -tu1 -j16 -N4 "$png" | tr -s ' ')" = " 0 0 $((n / 256)) $((n % 256))" ] ||
    fail "$png is not $n pixels wide"
done

out=$("$usr/bin/skipwagon-sim" --autoplay --missions 1) || fail "installed skipwagon-sim: $out"
echo "$out"
[[ $out == "mission 1: completed"* ]] || fail "mission 1 was not completed"

if [ -n "${DISPLAY:-}" ]; then
  "$usr/bin/skipwagon" --size 480x270 --data-dir "$work/save" --screenshot "$work/shot.png" \
    --after 0.5 >shot.log 2>&1 || { cat shot.log; fail "installed skipwagon"; }
  grep -q "no fonts" shot.log && fail "installed skipwagon found no fonts: $(cat shot.log)"
  [ -s "$work/shot.png" ] || fail "installed skipwagon wrote no picture"
  echo "skipwagon drew a frame"
fi

desktop-file-validate "$usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --explain "$usr/share/metainfo/$id.metainfo.xml" ||
  fail "appstreamcli validate"
echo "package checked"
