#!/usr/bin/env bash
# The Debian package, built as a player builds it (scripts/package.sh), then
# checked as Debian would: its file list (program, manual page, desktop entry,
# metadata, icon, copyright, changelog, and the message catalogues when the
# project has any), its dependencies from dpkg-shlibdeps and SDL recommended
# rather than depended on, lintian (an error fails; the rest is shown),
# desktop-file-validate and appstreamcli on the files inside it. Last it is unpacked with dpkg-deb -x and the unpacked
# program plays a headless run to the menu, in a state folder of its own.
# Usage: deb.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
top=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 141' PIPE
trap 'exit 143' TERM
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

deb=$(JOBS=${JOBS:-4} "$top/scripts/package.sh" "$build" | tail -n 1)
version=$(sed -n 's/^project(kalmir VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "kalmir_${version}_${arch}.deb" ] || fail "package named $(basename "$deb")"
echo "package: $(basename "$deb"), $(wc -c <"$deb") bytes"

# The files a player and Debian's tools look for.
app=org.kalmir.kalmir
want=(
    ./usr/games/kalmir
    ./usr/share/man/man6/kalmir.6.gz
    "./usr/share/applications/$app.desktop"
    "./usr/share/metainfo/$app.metainfo.xml"
    ./usr/share/icons/hicolor/scalable/apps/kalmir.svg
    ./usr/share/icons/hicolor/256x256/apps/kalmir.png
    ./usr/share/doc/kalmir/copyright
    ./usr/share/doc/kalmir/changelog.gz
)
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/files"
for f in "${want[@]}"; do
    grep -qxF "$f" "$work/files" || fail "the package lacks $f; it holds:
$(cat "$work/files")"
done
# Each catalogue in po/ is installed for its language.
if [ -d "$top/po" ]; then
    for po in "$top"/po/*.po; do
        [ -e "$po" ] || continue
        ll=$(basename "$po" .po)
        grep -qE "^\./usr/share/locale/$ll/LC_MESSAGES/[^/]+\.mo$" "$work/files" ||
            fail "the package lacks the catalogue of $ll; it holds:
$(cat "$work/files")"
    done
fi

# Control fields: a game, the libraries dpkg-shlibdeps found, and SDL only
# recommended (the speaker loads it to sound; the game plays silently without).
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
section=$(dpkg-deb -f "$deb" Section)
[ "$section" = games ] || fail "section '$section'"
for lib in libc6 libncursesw6; do
    [[ "$depends" == *"$lib "* ]] || fail "Depends lacks $lib: $depends"
done
[[ "$depends" != *libsdl2* ]] || fail "Depends names SDL, which is only recommended: $depends"
[[ ", $recommends," == *", libsdl2-2.0-0,"* ]] || fail "Recommends lacks libsdl2-2.0-0: '$recommends'"

# lintian: errors fail, warnings and the rest are shown.
status=0
lintian --fail-on error --info "$deb" >"$work/lintian" 2>&1 || status=$?
sed '/running with root privileges/d' "$work/lintian"
[ "$status" -eq 0 ] || fail "lintian found errors (status $status)"

# Unpacked: the files inside pass their own validators.
root=$work/root
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/$app.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app.metainfo.xml" || fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
grep -q '^Terminal=true$' "$root/usr/share/applications/$app.desktop" || fail "the game needs a terminal"

# The copyright file carries the project's licence word for word.
sed -n '/^License: Expat$/,$p' "$root/usr/share/doc/kalmir/copyright" | tail -n +4 |
    sed -e 's/^ //' -e 's/^\.$//' >"$work/licence"
tail -n +5 "$top/LICENSE" | diff - "$work/licence" || fail "copyright's licence differs from LICENSE"
zcat "$root/usr/share/doc/kalmir/changelog.gz" | head -n 1 | grep -q "^kalmir ($version) " ||
    fail "the changelog's latest entry is not $version"

# The unpacked program plays: the introduction, a key, the menu.
mkdir "$work/state"
screen=$(HOME=$work/home XDG_STATE_HOME=$work/state "$root/usr/games/kalmir" --headless --keys ' ')
grep -q 'T - Telefonovat' <<<"$screen" || fail "the unpacked program did not reach the menu:
$screen"
[ "$("$root/usr/games/kalmir" --version)" = "kalmir $version" ] || fail "--version"
echo "package: passed"
