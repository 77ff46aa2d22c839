# Drawing through curses, end to end: the screens of the game on a real
# terminal read exactly as the model of the headless run, at the top left of
# an 80 x 24 terminal and centred on a 100 x 40 one; every cell shows the
# PC's colours as 256-, 16- and 8-colour terminals get them; frames fall back
# to ASCII where Unicode cannot be used or --ascii asks for it; a key that
# changes nothing on the screen sends nothing to the terminal; the cursor is
# hidden, shown and styled as the game asks; --contrast draws in colours
# that stand out, but not with --classic.
source "$(dirname "$0")/tmux.bash" "$1"

# The model of a headless run of KEYS with its attributes, in FILE.
model() { "$BIN" --headless --attrs --keys "$1" >"$TDIR/$2" || fail "the headless run of '$1' fails"; }
# The first ROWS rows of a model's text, as capture-pane shows them.
text_of() { head -n 25 "$TDIR/$1" | head -n "$2" | sed 's/ *$//' >"$TDIR/$1.txt"; }

# The screens: the introduction, the menu, the empty answering machine (blue
# on cyan), the number box (greys), the prompt of directory assistance with
# a letter typed (white on red in a frame white on blue).
#   model    keys that lead there   keys typed now
states=(
    "intro   ''                     ''"
    "menu    ' '                    ' '"
    "odkaz   ' o'                   o"
    "menu2   ' o '                  ' '"
    "number  ' o t'                 t"
    "prompt  ' o t111111A'          111111"
)
for s in "${states[@]}"; do
    eval "set -- $s"
    model "$2" "$1"
    text_of "$1" 24
done
grep -q "KALMIR" "$TDIR/intro.txt" || fail "the headless run shows no introduction"
grep -q "Informacie o telefonnych cislach" "$TDIR/prompt.txt" || fail "the headless run shows no prompt"

# Goes through the states on the current pane, checking text and colours.
walk() {
    local scheme=$1 s
    for s in "${states[@]}"; do
        eval "set -- $s"
        if [ "$1" = prompt ]; then
            keys -l "$3"
            wait_for "Vlozte nazov" "$scheme colours: directory assistance does not answer"
            keys A
        elif [ -n "$3" ]; then
            keys -l "$3"
        fi
        wait_screen "$TDIR/$1.txt" "$scheme colours: the screen '$1' differs from the model"
        check_colours "$scheme" "$TDIR/$1" 0 0 "$scheme colours, screen '$1'"
    done
}

# A direct-colour type of xterm's, the tests' own (this machine may have
# none): colour numbers are RGB values.
cat >"$TDIR/xterm-direct.ti" <<'EOF'
xterm-direct|xterm with direct colour,
	colors#0x1000000, pairs#0x10000, RGB,
	setab=\E[48;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%dm,
	setaf=\E[38;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%dm,
	use=xterm,
EOF
tic -x -o "$TDIR/terminfo" "$TDIR/xterm-direct.ti" 2>"$TDIR/tic.err" ||
    fail "tic cannot compile the direct-colour terminal type: $(cat "$TDIR/tic.err")"

# 80 x 24 with 256, 16, 8 and no colours: rows 1 to 24 of every screen,
# nothing missing, nothing moved, every cell in its colours. xterm's own
# TERM=xterm has 8 colours, unless the environment shows a richer terminal:
# xterm's version (256), or COLORTERM (RGB).
#   scheme  environment
terms=(
    "256    TERM=screen-256color"
    "16     TERM=xterm-16color"
    "8      TERM=xterm"
    "256    TERM=xterm XTERM_VERSION=XTerm(379)"
    "direct TERM=xterm COLORTERM=truecolor"
    "mono   TERM=xterm-mono"
)
n=0
for t in "${terms[@]}"; do
    read -r scheme envs <<<"$t"
    n=$((n + 1))
    # shellcheck disable=SC2086
    start "c$n$scheme" 80 24 $envs -- --mute --speed 1000
    walk "$scheme"
    pass "80 x 24, $scheme colours ($envs): every screen in its glyphs and colours"
done

# COLORTERM=truecolor where the machine has no direct-colour type: the
# richest type it has instead, xterm-256color, not the 8 colours of TERM.
# The tests' own direct type is left out of the search here; one of the
# system's own is hidden from the game in a mount namespace of its own,
# which takes root; without root such a machine cannot show the case, and
# says so.
mkdir -p "$TDIR/nodirect"
hidden=()
for d in $(infocmp -D); do
    [ -e "$d/x/xterm-direct" ] && hidden+=("$d/x/xterm-direct")
done
real_bin=$BIN
if [ ${#hidden[@]} -gt 0 ] && [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
    {
        echo '#!/bin/bash'
        printf 'mount --bind /dev/null %q || exit 125\n' "${hidden[@]}"
        printf 'exec %q "$@"\n' "$BIN"
    } >"$TDIR/hide-direct"
    chmod +x "$TDIR/hide-direct"
    printf '#!/bin/bash\nexec unshare -m %q "$@"\n' "$TDIR/hide-direct" >"$TDIR/without-direct"
    chmod +x "$TDIR/without-direct"
    BIN=$TDIR/without-direct
    hidden=()
fi
if [ ${#hidden[@]} -eq 0 ]; then
    start fallback 80 24 TERM=xterm COLORTERM=truecolor TERMINFO_DIRS="$TDIR/nodirect:" -- --mute --speed 1000
    walk 256
    pass "80 x 24, COLORTERM=truecolor without a direct-colour type: 256 colours"
else
    echo "skipped: this machine has xterm-direct (${hidden[*]}), which only root can hide from the game"
fi
BIN=$real_bin

# 100 x 40: the whole 80 x 25 screen, centred: 10 columns in, 7 rows down.
start s100 100 40 TERM=screen-256color -- --mute --speed 1000
head -n 25 "$TDIR/intro" | sed 's/ *$//' >"$TDIR/intro25"
shifted 10 7 "$TDIR/intro25" 40 >"$TDIR/intro100"
wait_screen "$TDIR/intro100" "100 x 40 does not show the introduction centred"
check_colours 256 "$TDIR/intro" 10 7 "100 x 40, the introduction"
keys ' '
head -n 25 "$TDIR/menu" | sed 's/ *$//' >"$TDIR/menu25"
shifted 10 7 "$TDIR/menu25" 40 >"$TDIR/menu100"
wait_screen "$TDIR/menu100" "100 x 40 does not show the menu centred"
check_colours 256 "$TDIR/menu" 10 7 "100 x 40, the menu"
pass "100 x 40 shows the screen centred, in its colours"

# Frames in ASCII: in the C locale (no Unicode) and with --ascii.
sed 's/[╔╗╚╝]/+/g; s/═/=/g; s/║/|/g' "$TDIR/intro.txt" >"$TDIR/ascii24"
grep -q '[^ -~]' "$TDIR/ascii24" && fail "the introduction has characters the ASCII check does not expect"
start lc 80 24 TERM=screen-256color LANG=C -- --mute
wait_screen "$TDIR/ascii24" "LANG=C does not draw the frames in ASCII"
pass "LANG=C draws the frames with + = |"
start ascii 80 24 TERM=screen-256color -- --mute --ascii
wait_screen "$TDIR/ascii24" "--ascii does not draw the frames in ASCII"
pass "--ascii draws the frames with + = |"

# Only what changed is sent: in the menu, keys that mean nothing redraw the
# same screen, so 200 of them must send (next to) nothing; the phone book
# that follows must still show. A full redraw costs over 2000 bytes, so the
# bound of 1500 for all of them and the phone book leaves no room for one.
start quiet 80 24 TERM=screen-256color -- --mute
keys ' '
wait_for "T - Telefonovat" "the menu does not show"
record_output "$TDIR/quiet.out"
keys -l "$(printf 'x%.0s' $(seq 200))"
keys z
wait_for "Telefonny zoznam" "the phone book does not show after keys that mean nothing"
size=$(stat -c %s "$TDIR/quiet.out")
[ "$size" -lt 1500 ] || fail "200 keys that change nothing and the phone book sent $size bytes"
pass "keys that change nothing send nothing ($size bytes for 200 of them and the phone book)"

# The cursor: hidden in the menu; shown in a prompt exactly where the model
# has it, as the PC's blinking underline where the terminal can set the
# cursor's style (tmux-256color can); the terminal's own style back at the end.
start cursor 80 24 TERM=tmux-256color -- --mute --speed 1000
record_output "$TDIR/cursor.out"
keys ' '
wait_screen "$TDIR/menu.txt" "tmux-256color: the menu differs from the model"
[ "$(pane_info '#{cursor_flag}')" = 0 ] || fail "the cursor shows in the menu"
keys o ' ' t
keys -l 111111
wait_for "Vlozte nazov" "tmux-256color: directory assistance does not answer"
keys A
wait_screen "$TDIR/prompt.txt" "tmux-256color: the prompt differs from the model"
read -r _ _ x y shown < <(grep -- '^-- cursor' "$TDIR/prompt")
[ "$shown" = shown ] || fail "the model hides the cursor in the prompt"
got="$(pane_info '#{cursor_flag} #{cursor_x} #{cursor_y}')"
[ "$got" = "1 $((x - 1)) $((y - 1))" ] || fail "in the prompt the cursor is '$got' (flag, x, y from 0), not at ($x,$y)"
grep -qF $'\e[3 q' "$TDIR/cursor.out" || fail "the cursor did not get the underline style"
keys Escape
wait_for "Nieje v evidencii" "Esc does not end the prompt"
keys ' '
wait_for "T - Telefonovat" "the call does not end"
keys Escape
wait_for "Chces naozaj skoncit ? (a/n)" "Esc does not ask whether to quit"
keys a
check_restored "tmux-256color"
tail -c 200 "$TDIR/cursor.out" | grep -qF $'\e[0 q' || fail "the terminal's own cursor style did not come back"
pass "the cursor is hidden and shown as asked, underlined, and its style given back"

# High contrast: the introduction's yellow title and red frame on green come
# in black, the one colour that stands out on green; --classic keeps the
# original's colours, --contrast or not.
#   session | options              | title's and frame's foreground
contrasts=(
    "plainc   |                      | 38;5;227 | 38;5;124"
    "contr    | --contrast           | 38;5;16  | 38;5;16"
    "classicc | --contrast --classic | 38;5;227 | 38;5;124"
)
for c in "${contrasts[@]}"; do
    IFS='|' read -r name opts title frame <<<"$c"
    read -r name <<<"$name"
    read -r title <<<"$title"
    read -r frame <<<"$frame"
    read -r opts <<<"$opts" || true
    what=${opts:-no option}
    # shellcheck disable=SC2086
    start "$name" 80 24 TERM=screen-256color -- --mute $opts
    wait_for "KALMIR" "$what: no introduction"
    wait_until "$what: the title is not drawn in $title on green" has_sgr 2 30 "fg=$title" "bg=48;5;34"
    has_sgr 1 9 "fg=$frame" "bg=48;5;34" || fail "$what: the frame is $(cell_sgr 1 9), not $frame on green"
done
pass "--contrast draws the introduction in black on green, --classic in the original's colours"
