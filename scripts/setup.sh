#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks, by list:
#
#   scripts/setup.sh play     what building and playing the game needs
#   scripts/setup.sh test     that, and what building and running the tests
#                             needs (scripts/test.sh)
#   scripts/setup.sh NAME...  those packages (the browser build asks for its
#                             own); play or test among them stand for their list
#
# Without arguments it installs the test list. Only missing packages are
# installed; run as root or with sudo available.
set -euo pipefail

# The compiler, CMake, curses, SDL for the sound, gettext for the catalogues.
play=(build-essential cmake libncurses-dev libsdl2-dev gettext)
# GoogleTest, tmux for the terminal tests, clang-14 and its runtime for the
# fuzzers, clang-format for the layout check, and the package's tools and
# validators.
test=("${play[@]}" libgtest-dev googletest tmux clang-14 libclang-rt-14-dev clang-format
      dpkg-dev lintian appstream desktop-file-utils librsvg2-bin)

[ $# -gt 0 ] || set -- test
packages=()
for a in "$@"; do
    case $a in
        play) packages+=("${play[@]}") ;;
        test) packages+=("${test[@]}") ;;
        *) packages+=("$a") ;;
    esac
done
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
