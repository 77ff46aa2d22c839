#!/usr/bin/env bash
# Builds the game for the browser into build/web: kalmir.js and kalmir.wasm
# (emscripten, Asyncify, -O2) beside the page (web/index.html, *.js, *.css).
# Installs Debian's emscripten and node-acorn when they are missing, the way
# setup.sh installs the native tools. Objects are kept in build/web/obj and
# compiled again only when a source or one of its headers changed.
# Usage: scripts/web-build.sh [OUTDIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/build/web}
jobs=2

packages=(emscripten node-acorn)
"$top/scripts/setup.sh" "${packages[@]}"

# Debian's emscripten runs its JavaScript optimiser on Debian's acorn, and
# its own scripts on Debian's python.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
[ -x /usr/bin/python3 ] && export EMSDK_PYTHON=/usr/bin/python3

version=$(sed -n 's/^project(kalmir VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
cxxflags=(-std=c++17 -O2 -Wall -Wextra -Wshadow -Wformat=2 -Werror
          -I"$top" "-DKALMIR_VERSION=\"$version\"")
ldflags=(-O2 -sASYNCIFY -sASYNCIFY_STACK_SIZE=16384 -sENVIRONMENT=web -sFILESYSTEM=0
         -sEXPORTED_RUNTIME_METHODS=callMain -sINITIAL_MEMORY=16MB)

# The sources of the native program, with the browser backend (which also
# holds the program's start) in place of the terminal's files, run.cpp and the speaker.
sources=()
for f in "$top"/console/*.cpp "$top"/winlib/*.cpp "$top"/game/*.cpp; do
    case "$(basename "$f")" in
        terminal.cpp | term_*.cpp | run.cpp | speaker_*.cpp) continue ;;
    esac
    sources+=("$f")
done

mkdir -p "$out/obj"
# Other flags than last time: every object is stale.
if [ "$(cat "$out/obj/flags" 2>/dev/null)" != "${cxxflags[*]}" ]; then
    rm -f "$out"/obj/*.o
    printf '%s' "${cxxflags[*]}" >"$out/obj/flags"
fi
# Prints the objects' sources that need compiling: no object yet, or an
# object older than its source or any header it included last time.
stale() {
    for src in "${sources[@]}"; do
        local rel=${src#"$top"/}
        local obj="$out/obj/${rel//\//_}.o"
        local dep="${obj%.o}.d"
        if [ ! -f "$obj" ] || [ ! -f "$dep" ] || [ "$src" -nt "$obj" ]; then
            echo "$src"
            continue
        fi
        for h in $(sed -e 's/^[^:]*://' -e 's/\\$//' "$dep"); do
            if [ ! -f "$h" ] || [ "$h" -nt "$obj" ]; then
                echo "$src"
                break
            fi
        done
    done
}
# Compiles one source into its object, noting the headers it included.
compile() {
    local rel=${1#"$top"/}
    local obj="$out/obj/${rel//\//_}.o"
    em++ "${cxxflags[@]}" -MMD -MF "${obj%.o}.d" -c "$1" -o "$obj"
}
mapfile -t todo < <(stale)
if [ ${#todo[@]} -gt 0 ]; then
    echo "web-build: compiling ${#todo[@]} sources"
    running=0
    for src in "${todo[@]}"; do
        compile "$src" &
        running=$((running + 1))
        if [ "$running" -ge "$jobs" ]; then
            wait -n
            running=$((running - 1))
        fi
    done
    while [ "$running" -gt 0 ]; do
        wait -n
        running=$((running - 1))
    done
fi

objects=()
for src in "${sources[@]}"; do
    rel=${src#"$top"/}
    objects+=("$out/obj/${rel//\//_}.o")
done
em++ "${ldflags[@]}" "${objects[@]}" -o "$out/kalmir.js"
cp "$top"/web/index.html "$top"/web/*.js "$top"/web/*.css "$out/"

# The page's size: what a browser loads.
total=0
gz=0
for f in index.html page.js page.css kalmir.js kalmir.wasm; do
    total=$((total + $(wc -c <"$out/$f")))
    gz=$((gz + $(gzip -9 -c "$out/$f" | wc -c)))
done
echo "web-build: $out ($total bytes, $gz gzipped)"
