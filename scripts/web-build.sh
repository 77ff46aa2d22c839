#!/usr/bin/env bash
# Builds the game for the browser into build/web: kalmir.js and kalmir.wasm
# (emscripten, Asyncify, built for size: -Oz and link-time optimisation, and
# binaryen's wasm-opt, which em++ runs on the module at -Oz) beside the page
# (web/index.html, *.js, *.css), its web app manifest and icons, the bitmap
# font (scripts/web-font.py), and the service worker that keeps all of it for
# playing offline. The folder then
# holds everything a static host needs, and nothing else. Installs Debian's
# emscripten, node-acorn, console-setup-linux (the font) and librsvg2-bin (the
# icons) when they are missing, the way setup.sh installs the native tools;
# the list of sources comes from cmake/sources.cmake and the warnings from
# cmake/flags.cmake (through cmake -P).
# Objects are kept in build/web-obj and compiled again only when a source or
# one of its headers changed, as many at once as the machine has cores. The
# module's size, raw and gzipped, is printed with the site's.
# Usage: scripts/web-build.sh [OUTDIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/build/web}
jobs=$(nproc)

packages=(emscripten node-acorn console-setup-linux librsvg2-bin gettext cmake)
"$top/scripts/setup.sh" "${packages[@]}"

# Debian's emscripten runs its JavaScript optimiser on Debian's acorn, and
# its own scripts on Debian's python.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
[ -x /usr/bin/python3 ] && export EMSDK_PYTHON=/usr/bin/python3

version=$(sed -n 's/^project(kalmir VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
# The warnings of every build, as cmake/flags.cmake lists them; errors here.
mapfile -t warnings < <(cmake -DKALMIR_PRINT=KALMIR_WARNING_FLAGS -P "$top/cmake/flags.cmake")
if [ ${#warnings[@]} -eq 0 ]; then
    echo "web-build: cmake/flags.cmake gave no warning flags" >&2
    exit 1
fi
# Built for size: the module is most of what the first visit downloads, and
# the game is never short of speed.
cxxflags=(-std=c++17 -Oz -flto "${warnings[@]}" -Werror
          -I"$top" "-DKALMIR_VERSION=\"$version\"")
ldflags=(-Oz -flto -sASYNCIFY -sASYNCIFY_STACK_SIZE=16384 -sENVIRONMENT=web -sFILESYSTEM=0
         -sEXPORTED_RUNTIME_METHODS=callMain,HEAPU8 -sINITIAL_MEMORY=16MB)

# The browser's sources, as cmake/sources.cmake lists them for every build:
# the console's core with the page's backend and store, the program's start,
# the window library and the game.
mapfile -t sources < <(cmake -DKALMIR_PRINT=KALMIR_WEB_SOURCES -P "$top/cmake/sources.cmake")
if [ ${#sources[@]} -lt 2 ] || [ ! -f "${sources[0]}" ]; then
    echo "web-build: cmake/sources.cmake gave no sources" >&2
    exit 1
fi

# The objects live beside the site, not in it; the site is made anew each
# time (linking always runs), so it never keeps a file of an older build.
objdir=$(dirname "$out")/$(basename "$out")-obj
mkdir -p "$out" "$objdir"
find "$out" -maxdepth 1 -type f -delete
rm -rf "$out/obj" "$out/artifacts" # where older builds kept objects and screenshots
# Other flags than last time: every object is stale.
if [ "$(cat "$objdir/flags" 2>/dev/null)" != "${cxxflags[*]}" ]; then
    rm -f "$objdir"/*.o
    printf '%s' "${cxxflags[*]}" >"$objdir/flags"
fi
# Prints the objects' sources that need compiling: no object yet, or an
# object older than its source or any header it included last time.
stale() {
    for src in "${sources[@]}"; do
        local rel=${src#"$top"/}
        local obj="$objdir/${rel//\//_}.o"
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
    local obj="$objdir/${rel//\//_}.o"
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
    objects+=("$objdir/${rel//\//_}.o")
done
em++ "${ldflags[@]}" "${objects[@]}" -o "$out/kalmir.js"
cp "$top"/web/index.html "$top"/web/*.js "$top"/web/*.css "$top"/web/manifest.webmanifest "$out/"
cp "$top/LICENSE" "$out/LICENSE.txt"

# The catalogues of the other languages, as the program has them, and the
# list of their languages, from which the page picks the browser's.
rm -rf "$out/locale"
mkdir -p "$out/locale"
langs=()
for po in "$top"/po/*.po; do
    [ -e "$po" ] || continue
    ll=$(basename "$po" .po)
    mkdir -p "$out/locale/$ll"
    msgfmt --check --output-file="$out/locale/$ll/kalmir.mo" "$po"
    langs+=("\"$ll\"")
done
(IFS=,; echo "[${langs[*]}]") >"$out/locale/languages.json"


# The icons: the project's drawing, and PNGs of it for the browsers that want them.
cp "$top/dist/kalmir.svg" "$out/icon.svg"
for size in 192 512; do
    rsvg-convert -w "$size" -h "$size" "$top/dist/kalmir.svg" -o "$out/icon-$size.png"
done

# The PC's 8 x 16 glyphs, when a licensed VGA console font is installed.
python3 "$top/scripts/web-font.py" "$top" "$out"

# The service worker: its own logic, after the list of every file of the site
# with its hash and a version that changes with any of them, so that a new
# build replaces what browsers keep.
site=()
while IFS= read -r f; do
    site+=("$f")
done < <(cd "$out" && find . -type f ! -path ./sw.js -printf '%P\n' | LC_ALL=C sort)
version=$(cd "$out" && cat "${site[@]}" "$top/web/sw.js" | sha256sum | cut -c1-16)
{
    echo "// Made by scripts/web-build.sh: the files of the site and their version."
    echo "const VERSION = '$version';"
    # Each file with the SHA-256 of its bytes, as subresource integrity writes
    # it; the page's address is index.html.
    (cd "$out" && python3 -c '
import base64, hashlib, sys
print("const FILES = {")
for name, f in [("./", "index.html")] + [(f, f) for f in sys.argv[1:]]:
    digest = base64.b64encode(hashlib.sha256(open(f, "rb").read()).digest()).decode()
    print(f"    \x27{name}\x27: \x27sha256-{digest}\x27,")
print("};")' "${site[@]}")
    cat "$top/web/sw.js"
} >"$out/sw.js"

# The site's size: everything a browser loads to play, offline too.
total=0
gz=0
for f in "${site[@]}" sw.js; do
    total=$((total + $(wc -c <"$out/$f")))
    gz=$((gz + $(gzip -9 -c "$out/$f" | wc -c)))
done
echo "web-build: $out (${#site[@]} files and sw.js, $total bytes, $gz gzipped)"
echo "web-build: kalmir.wasm $(wc -c <"$out/kalmir.wasm") bytes, $(gzip -9 -c "$out/kalmir.wasm" | wc -c) gzipped"
