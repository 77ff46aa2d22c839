#!/usr/bin/env bash
# Builds the page when needed and serves it on http://localhost:PORT/ (8000
# unless given), for this machine only. Options for the game go in the
# address: http://localhost:8000/?speed=10&mute&ascii
# Usage: scripts/web-serve.sh [PORT]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
port=${1:-8000}
"$top/scripts/web-build.sh" "$top/build/web"
echo "web-serve: open http://localhost:$port/ (Ctrl-C stops)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$top/build/web" "$port"
