# Keys through a real terminal: Esc reaches the quit question at once (not
# after the second curses would wait for a sequence), "n" goes back, "a"
# ends the game with the terminal given back; in a prompt, the cursor,
# editing and function keys in all the forms terminals send them, mouse and
# focus reports, control characters and characters code page 437 cannot type
# leave nothing behind, while letters, Backspace (DEL and ^H) and Enter (CR
# and LF) work as on the PC. At the menu, control sequences and strings of
# any length leave no key behind, and Esc with a letter at once is both.
source "$(dirname "$0")/tmux.bash" "$1"

model_screen " " 24 >"$TDIR/menu"
model_screen " <Esc>" 24 >"$TDIR/quit"
model_screen " t111111" 24 >"$TDIR/prompt"
model_screen " z" 24 >"$TDIR/book"
model_screen " t111111OK" 24 >"$TDIR/prompt_ok"
model_screen " t111111ABE<Enter>" 24 >"$TDIR/answer"
grep -qF "Chces naozaj skoncit ? (a/n)" "$TDIR/quit" || fail "the headless run shows no quit question"
grep -qF "Nieje v evidencii" "$TDIR/answer" || fail "the headless run shows no answer"

# Opens the prompt of directory assistance on the current pane.
open_prompt() {
    keys ' '
    wait_screen "$TDIR/menu" "the menu does not show"
    keys -l t111111
    wait_screen "$TDIR/prompt" "directory assistance shows no prompt"
}

# Esc, three times, each answered "n": the question must show within 100 ms
# (the 25 ms a lone Esc waits for a sequence, and what tmux takes to pass the
# key on and show the answer), not after the second that a terminal program
# waiting for a sequence would take, nor a good part of it; the best of the
# three counts, so that a busy machine does not decide.
start esc 80 24 TERM=screen-256color -- --mute
keys ' '
wait_screen "$TDIR/menu" "the menu does not show"
best=999999
for i in 1 2 3; do
    t0=$(date +%s%N)
    keys Escape
    end=$((SECONDS + TIMEOUT))
    until screen | grep -qF "Chces naozaj skoncit ? (a/n)"; do
        [ $SECONDS -lt $end ] || fail "Esc does not ask whether to quit"
        sleep 0.005
    done
    ms=$((($(date +%s%N) - t0) / 1000000))
    [ "$ms" -lt "$best" ] && best=$ms
    wait_screen "$TDIR/quit" "the quit question differs from the model"
    keys n
    wait_screen "$TDIR/menu" "'n' does not go back to the menu"
done
[ "$best" -lt 100 ] || fail "Esc took $best ms at best to reach the game"
pass "Esc reaches the quit question in $best ms; 'n' goes back"
keys Escape
wait_for "Chces naozaj skoncit ? (a/n)" "Esc does not ask whether to quit"
keys a
check_restored "'a' at the quit question"
[ "$(exit_status)" = 0 ] || fail "'a' ends the game with status $(exit_status), not 0"
pass "'a' ends the game, status 0, the terminal given back"

# Keys that give the game nothing it could show, in a prompt that would show
# every character from blank to '}' and that Esc would cancel: tmux's own
# key names, then bytes as other terminals send them.
start junk 80 24 TERM=screen-256color -- --mute --speed 1000
open_prompt
keys Up Down Left Right Home End PPage NPage IC DC BTab Tab
keys F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12
#   what                        bytes
junk=(
    "CSI Home and End           1b 5b 48 1b 5b 46"
    "SS3 Home, End, F1          1b 4f 48 1b 4f 46 1b 4f 50"
    "rxvt Home and End          1b 5b 37 7e 1b 5b 38 7e"
    "Linux console F1 and F5    1b 5b 5b 41 1b 5b 5b 45"
    "Ctrl-Up, Shift-F5          1b 5b 31 3b 35 41 1b 5b 31 35 3b 32 7e"
    "SS3 F1 with a modifier     1b 4f 32 50"
    "SGR mouse press, release   1b 5b 3c 30 3b 31 30 3b 35 4d 1b 5b 3c 30 3b 31 30 3b 35 6d"
    "X10 mouse report           1b 5b 4d 20 21 21"
    "focus in and out           1b 5b 49 1b 5b 4f"
    "bracketed paste markers    1b 5b 32 30 30 7e 1b 5b 32 30 31 7e"
    "unknown sequence           1b 5b 39 39 7e"
    "control characters         01 02 04 0b 0c 0e 10 18 1a 1f 00"
    "é and € (none a prompt shows) c3 a9 e2 82 ac"
)
for j in "${junk[@]}"; do
    # shellcheck disable=SC2046
    hex_keys $(grep -o '\b[0-9a-f][0-9a-f]\b' <<<"${j#* }")
done
keys -l OK
wait_screen "$TDIR/prompt_ok" "special keys left something in the prompt"
pass "special keys, reports and foreign characters leave nothing in a prompt"

# Backspace as DEL and as ^H, Enter as CR and as LF: "ABC", DEL, "D", ^H,
# "E", Enter gives the answer for "ABE".
#   name  Enter
enters=(
    "cr    0d"
    "lf    0a"
)
for e in "${enters[@]}"; do
    read -r name enter <<<"$e"
    start "edit$name" 80 24 TERM=screen-256color -- --mute --speed 1000
    open_prompt
    keys -l ABC
    hex_keys 7f
    keys -l D
    hex_keys 08
    keys -l E
    hex_keys "$enter"
    wait_screen "$TDIR/answer" "Backspace (DEL, ^H) or Enter ($name) does not edit and end the line"
    pass "Backspace as DEL and ^H edits, Enter as $name ends the line"
done

# Control sequences and strings at the menu, each with a "t" (the number
# box) in it or as its final byte, the first longer than the decoder keeps,
# the second sent in many writes, longer than one read: none may open the
# number box, so the "z" after them opens the phone book.
start strings 80 24 TERM=screen-256color -- --mute --speed 1000
keys ' '
wait_screen "$TDIR/menu" "the menu does not show"
long=$(printf '31 3b %.0s' $(seq 20))
# shellcheck disable=SC2086
hex_keys 1b 5b $long 31 74 || fail "tmux cannot send the long sequence"
hex_keys 1b 5b
for _ in $(seq 20); do
    # shellcheck disable=SC2086
    hex_keys $long $long $long $long $long $long $long $long $long $long ||
        fail "tmux cannot send a part of the longer sequence"
done
hex_keys 31 74
hex_keys 1b 5d 30 3b 74 07 1b 5d 30 3b 74 1b 5c 1b 50 74 1b 5c 1b 5f 74 1b 5c
hex_keys 1b 5e 74 1b 5c 1b 58 74 1b 5c 9b 31 74 9d 74 07 90 74 1b 5c
keys z
wait_screen "$TDIR/book" "a control sequence or string left a key behind"
pass "control sequences and strings at the menu leave no key behind"

# Esc and "a" in one write: Esc opens the quit question, "a" answers it.
start esca 80 24 TERM=screen-256color -- --mute
keys ' '
wait_screen "$TDIR/menu" "the menu does not show"
hex_keys 1b 61
check_restored "Esc and 'a' at once"
[ "$(exit_status)" = 0 ] || fail "Esc and 'a' end the game with status $(exit_status), not 0"
pass "Esc and 'a' at once end the game"
