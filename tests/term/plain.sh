# The line mode in a real terminal: under TERM=dumb, keys read raw (one at a
# time, Esc at once, F2) and shown once, the narration on the terminal as
# lines, the terminal's modes given back at the end, when a signal ends it
# and while Ctrl-Z stops it, taken again when it goes on; with standard
# output a file, the same narration lands there as text alone, its last line
# ended whatever ends the program.
source "$(dirname "$0")/tmux.bash" "$1"

# count TEXT: how many lines of the pane show TEXT.
count() { screen -S -200 | grep -cF -- "$1"; }

# at_least TEXT N: true when N lines of the pane show TEXT.
at_least() { [ "$(count "$1")" -ge "$2" ]; }

# wait_count TEXT N WHAT: waits until N lines of the pane show TEXT.
wait_count() { wait_until "$3" at_least "$1" "$2"; }

start play 80 24 TERM=dumb -- --plain --mute
record_output "$TDIR/play/bytes"
wait_for "firma Tervona" "the introduction is not told"
keys ' '
wait_for "Mozes urobit" "the menu is not told"
keys -l t111111
wait_for "Informacie o telefonnych cislach" "the call to directory assistance is not told"
wait_for "meno sukromneho uzivatela." "its question is not told"
keys -l glen
wait_for "glen" "the typed letters are not echoed"
# Each letter once: the terminal's own echo is off, the narration's alone shows.
[ "$(screen -S -200 | grep -F glen | grep -cvx glen)" = 0 ] ||
    fail "a typed letter shows twice: $(screen -S -200 | grep -F glen | head -1)"
keys BSpace
wait_count "gle" 2 "Backspace does not tell what remains"
keys -l n
keys Enter
wait_for "- Nieje v evidencii." "the answer is not told"
keys ' '
wait_count "Mozes urobit" 2 "the menu is not told again after the call"
keys F2
wait_for "Zapisnik" "F2 does not tell the notebook"
keys Escape
wait_count "Mozes urobit" 3 "closing the notebook does not tell the menu again"
pass "keys, Backspace, F2 and Esc in lines"
keys Escape
wait_for "Chces naozaj skoncit ? (a/n)" "Esc at the menu does not ask"
keys a
check_restored "the line mode's end"
[ "$(ending)" = "exit 0" ] || fail "the line mode ended by '$(ending)'"
LC_ALL=C grep -q $'\x1b' "$TDIR/play/bytes" && fail "an escape byte went to the terminal"
pass "the line mode ends with the terminal given back, no escape byte sent"

# Ctrl-Z in a job of its own: stopped, the terminal's modes are those the
# line mode found; continued, it takes the keyboard again (a key without
# Enter reaches the game) and tells what waits once more.
start stop 80 24 TERM=dumb KALMIR_JOB=1 -- --plain --mute
wait_for "firma Tervona" "the introduction is not told"
keys ' '
wait_for "Mozes urobit" "the menu is not told"
keys C-z
wait_file "$TDIR/stop/stopped" "Ctrl-Z does not stop the line mode"
outside_modes >"$TDIR/stop/during"
cmp -s "$TDIR/stop/before" "$TDIR/stop/during" ||
    fail "stopped, the terminal's modes are '$(cat "$TDIR/stop/during")', not '$(cat "$TDIR/stop/before")' as found"
told=$(count "Mozes urobit")
kill -CONT "$(game_pid)"
wait_count "Mozes urobit" $((told + 1)) "continued, the line mode does not tell what waits"
keys Escape
wait_for "Chces naozaj skoncit ? (a/n)" "continued, a key without Enter does not reach the game"
keys a
check_restored "the line mode after Ctrl-Z and continuing"
[ "$(ending)" = "exit 0" ] || fail "after Ctrl-Z the line mode ended as '$(ending)'"
pass "Ctrl-Z gives the terminal back as found, continuing takes the keys again and tells what waits"

# A signal while the game waits for a key: the modes back, the end by it.
start sig 80 24 TERM=dumb -- --plain --mute
wait_for "firma Tervona" "the introduction is not told"
keys ' '
wait_for "Mozes urobit" "the menu is not told"
kill -TERM "$(game_pid)"
check_restored "SIGTERM in the line mode"
[ "$(ending)" = "signal $(kill -l TERM)" ] || fail "SIGTERM: the program ended by '$(ending)'"
pass "SIGTERM in the line mode gives the terminal back and ends by the signal"

# Standard output a file: the narration there, keys still from the terminal.
start file 80 24 TERM=dumb KALMIR_STDOUT="$TDIR/file/out" -- --plain --mute
wait_until "the introduction is not written to the file" grep -q "firma Tervona" "$TDIR/file/out"
keys ' '
wait_until "the menu is not written to the file" grep -q "Mozes urobit" "$TDIR/file/out"
keys Escape
keys a
check_restored "the line mode into a file"
LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f]' "$TDIR/file/out" && fail "a control byte in the file"
[ "$(tail -n 2 "$TDIR/file/out" | head -n 1)" = a ] || fail "the answer 'a' is not echoed"
[ "$(tail -n 1 "$TDIR/file/out")" = "Koniec programu." ] || fail "the end is not said on the last line"
tail -c 1 "$TDIR/file/out" | od -An -c | grep -q '\\n' || fail "the file does not end with a line feed"
pass "with standard output a file, the narration is text and line feeds alone, to the end said"

# A signal while the player types: the line left open is ended first.
start open 80 24 TERM=dumb KALMIR_STDOUT="$TDIR/open/out" -- --plain --mute
wait_until "the introduction is not written to the file" grep -q "firma Tervona" "$TDIR/open/out"
keys ' '
keys -l t111111
wait_until "the question is not written to the file" grep -q "(odpoved a Enter)" "$TDIR/open/out"
keys -l gl
wait_until "the typed letters are not written to the file" grep -q "^gl" "$TDIR/open/out"
kill -TERM "$(game_pid)"
check_restored "SIGTERM while typing in the line mode"
[ "$(ending)" = "signal $(kill -l TERM)" ] || fail "SIGTERM: the program ended by '$(ending)'"
[ "$(tail -n 1 "$TDIR/open/out")" = gl ] || fail "the open line is not the last: '$(tail -n 1 "$TDIR/open/out")'"
tail -c 1 "$TDIR/open/out" | od -An -c | grep -q '\\n' || fail "the open line is not ended at the signal"
pass "a signal while typing ends the open line first"
