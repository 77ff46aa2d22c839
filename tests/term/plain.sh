# The line mode in a real terminal: under TERM=dumb, keys read raw (one at a
# time, Esc at once, F2), the narration on the terminal as lines, the
# terminal's modes given back at the end and when a signal ends it; with
# standard output a file, the same narration lands there as text alone.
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
tail -c 1 "$TDIR/file/out" | od -An -c | grep -q '\\n' || fail "the file does not end with a line feed"
pass "with standard output a file, the narration is text and line feeds alone"
