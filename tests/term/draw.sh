# Drawing through curses, end to end: the introduction on a real terminal
# reads exactly as the model of the headless run, at the top left of an
# 80 x 24 terminal and centred on a 100 x 40 one, with the PC's colours as
# 256-, 16- and 8-colour terminals show them, and with ASCII frames where
# Unicode cannot be used or --ascii asks for them.
source "$(dirname "$0")/tmux.bash" "$1"

model_screen "" 25 >"$TDIR/intro"
grep -q "KALMIR" "$TDIR/intro" || fail "the headless run shows no introduction"
head -n 24 "$TDIR/intro" >"$TDIR/intro24"

# 80 x 24: rows 1 to 24 of the model, nothing missing, nothing moved.
start s80 80 24 TERM=screen-256color -- --mute
wait_screen "$TDIR/intro24" "80 x 24 does not show the introduction exactly as the model"
pass "80 x 24 shows the whole introduction"

# The colours of the introduction: the screen white on black, the frame red
# on green, the text yellow on green (attributes 0x0F, 0x24, 0x2E).
#   label             TERM              row col  expected rendition
checks=(
    "256 screen       screen-256color   1   1    fg=38;5;231 bg=48;5;16 bold=0"
    "256 frame        screen-256color   1   9    fg=38;5;124 bg=48;5;34 bold=0"
    "256 text         screen-256color   2   12   fg=38;5;227 bg=48;5;34 bold=0"
    "16 screen        xterm-16color     1   1    fg=97 bg=40 bold=0"
    "16 frame         xterm-16color     1   9    fg=31 bg=42 bold=0"
    "16 text          xterm-16color     2   12   fg=93 bg=42 bold=0"
    "8 screen         xterm             1   1    fg=37 bg=40 bold=1"
    "8 frame          xterm             1   9    fg=31 bg=42 bold=0"
    "8 text           xterm             2   12   fg=33 bg=42 bold=1"
)
for c in "${checks[@]}"; do
    read -r colours part term row col want <<<"$c"
    name="c$colours$part"
    start "$name" 80 24 TERM="$term" -- --mute
    wait_screen "$TDIR/intro24" "$term does not show the introduction"
    got=$(cell_sgr "$row" "$col")
    [ "$got" = "$want" ] || fail "$colours colours ($term), the $part at ($col,$row): '$got', not '$want'"
    pass "$colours colours ($term): the $part shows as $want"
done

# 100 x 40: the whole 80 x 25 screen, centred: 10 columns in, 7 rows down.
start s100 100 40 TERM=screen-256color -- --mute
shifted 10 7 "$TDIR/intro" 40 >"$TDIR/intro100"
wait_screen "$TDIR/intro100" "100 x 40 does not show the introduction centred"
got=$(cell_sgr 8 19)
[ "$got" = "fg=38;5;124 bg=48;5;34 bold=0" ] || fail "centred, the frame's corner shows as '$got'"
pass "100 x 40 shows the introduction centred, in its colours"

# Frames in ASCII: in the C locale (no Unicode) and with --ascii.
sed 's/[╔╗╚╝]/+/g; s/═/=/g; s/║/|/g' "$TDIR/intro24" >"$TDIR/ascii24"
grep -q '[^ -~]' "$TDIR/ascii24" && fail "the introduction has characters the ASCII check does not expect"
start lc 80 24 TERM=screen-256color LANG=C -- --mute
wait_screen "$TDIR/ascii24" "LANG=C does not draw the frames in ASCII"
pass "LANG=C draws the frames with + = |"
start ascii 80 24 TERM=screen-256color -- --mute --ascii
wait_screen "$TDIR/ascii24" "--ascii does not draw the frames in ASCII"
pass "--ascii draws the frames with + = |"
