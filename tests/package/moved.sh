#!/usr/bin/env bash
# An installation in a folder of its own (cmake --install --prefix), which is
# not the folder the program was built for: the program finds its catalogues
# in share/locale beside its own folder, and speaks English when asked to,
# by --lang and by the locale alike.
# Usage: moved.sh CMAKE BUILD_DIR LOCALEDIR (the folder the build was made for)
set -euo pipefail
cmake=$1
build=$2
localedir=$3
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
# A catalogue already installed where the build looks first would hide the fault.
if [ -e "$localedir/en/LC_MESSAGES/kalmir.mo" ]; then
    echo "SKIP: $localedir holds a catalogue of kalmir already"
    exit 77
fi

"$cmake" --install "$build" --prefix "$work/prefix" >/dev/null
bin=$work/prefix/games/kalmir
[ -x "$bin" ] || fail "cmake --install put no program in games/"
mkdir "$work/state"
export HOME=$work/state XDG_STATE_HOME=$work/state
unset LANGUAGE LC_ALL LC_MESSAGES
#   label    locale         arguments
cases=(
    "lang    C.UTF-8        --lang en"
    "locale  en_US.UTF-8"
)
for c in "${cases[@]}"; do
    read -r label locale args <<<"$c"
    # shellcheck disable=SC2086
    screen=$(LANG=$locale "$bin" --headless --keys ' ' $args) || fail "$label: status $?"
    grep -q 'T - Telephone' <<<"$screen" || fail "$label: the installed program does not speak English:
$screen"
    echo "pass: $label (LANG=$locale $args): English from $work/prefix/share/locale"
done
