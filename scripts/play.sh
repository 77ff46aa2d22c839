#!/usr/bin/env bash
# Installs what playing needs and is missing (setup.sh play), builds the
# game and starts it. Options are passed on to the game (for example --mute
# or --ascii).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" play
cmake -S "$top" -B "$top/build/release" -DCMAKE_BUILD_TYPE=Release -DKALMIR_TESTS=OFF >/dev/null
cmake --build "$top/build/release" -j"$(nproc)" --target kalmir >/dev/null
exec "$top/build/release/kalmir" "$@"
