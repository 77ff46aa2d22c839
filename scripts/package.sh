#!/usr/bin/env bash
# Builds the Debian package of the game: kalmir_<version>_<arch>.deb in the
# build folder (build/package unless given), and prints its path last.
# Installs what is missing first (setup.sh). The program is built for release
# with Debian's hardening flags (dpkg-buildflags), stripped, and its library
# dependencies come from dpkg-shlibdeps. Install the package with
#   sudo apt install ./build/package/kalmir_*.deb
# Usage: scripts/package.sh [BUILD_DIR]   (JOBS=N sets the parallel jobs)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/build/package}
jobs=${JOBS:-$(nproc)}
# What building the package takes, and no more: what playing needs, and
# dpkg-dev and the icon's drawer (the tests' list adds lintian and the
# validators).
"$top/scripts/setup.sh" play dpkg-dev librsvg2-bin

# The flags Debian builds its packages with, hardening included.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
export CXXFLAGS="$CXXFLAGS $CPPFLAGS"

cmake -S "$top" -B "$out" -DCMAKE_BUILD_TYPE=Release -DKALMIR_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$out" -j"$jobs" --target kalmir dist_files
rm -f "$out"/kalmir_*.deb
(cd "$out" && cpack -G DEB >/dev/null)
deb=$(ls "$out"/kalmir_*.deb)
echo "package: $deb ($(wc -c <"$deb") bytes)" >&2
echo "$deb"
