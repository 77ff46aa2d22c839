#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build, play and test KALMIR,
# or, given package names, just those (the browser build asks for its own).
# Only missing packages are installed; run as root or with sudo available.
set -euo pipefail

packages=(build-essential cmake pkg-config libncurses-dev libsdl2-dev
          libgtest-dev googletest tmux clang-14 libclang-rt-14-dev clang-format
          dpkg-dev lintian appstream desktop-file-utils librsvg2-bin gettext)
[ $# -eq 0 ] || packages=("$@")
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    log=$(mktemp)
    if ! { $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq && $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
        tail -n 30 "$log" >&2
        echo "setup: installing failed" >&2
        exit 1
    fi
    rm -f "$log"
fi
