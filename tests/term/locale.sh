# A locale's name is enough: a locale whose name says UTF-8 draws the frames
# and every other character in UTF-8 even where the machine never generated
# it (a fresh Debian has only C, C.UTF-8 and POSIX), and the game speaks the
# language that the name asks for. The screen must read exactly as the model
# of the headless run, which is always UTF-8.
source "$(dirname "$0")/tmux.bash" "$1"

#   name   locale          model's language
cases=(
    "enus  en_US.UTF-8     en"
    "lower xx_XX.utf8      sk"
    "modif xx_XX.UTF-8@x   sk"
)
for c in "${cases[@]}"; do
    read -r name locale lang <<<"$c"
    if locale -a 2>/dev/null | grep -qixF "$locale"; then
        echo "note: this machine has $locale; the case shows the generated locale only"
    fi
    "$BIN" --headless --lang "$lang" --keys '' | head -n 24 | sed 's/ *$//' >"$TDIR/$name.txt" ||
        fail "the headless run fails"
    grep -qF '╔' "$TDIR/$name.txt" || fail "the model has no frame"
    start "$name" 80 24 TERM=screen-256color LANG="$locale" -- --mute
    wait_screen "$TDIR/$name.txt" "LANG=$locale does not draw the introduction in UTF-8"
    pass "LANG=$locale draws ╔ ═ ║ in UTF-8, in the language of '$lang'"
done
