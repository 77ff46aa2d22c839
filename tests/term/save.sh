# The saved story through a real terminal: a story played until a message
# waits on the answering machine, quit with Esc and "a", the program started
# again on the same state folder: after the introduction it asks whether to
# go on, "a" goes on, and the message still waits and plays. A second game
# started while one runs on the same save is told so.
source "$(dirname "$0")/tmux.bash" "$1"

state=$TDIR/state
start first 80 24 TERM=screen-256color XDG_STATE_HOME="$state" -- --mute --speed 1000
wait_for "KALMIR" "the introduction does not show"
keys ' '
wait_for "Mozes urobit" "the menu does not show"
keys -l t111111
wait_for "Informacie o telefonnych cislach" "directory assistance does not answer"
keys -l 'rupert slade'
keys Enter
wait_for "812-224" "directory assistance does not find RUPERT"
keys ' '
wait_for "Zaznamenany odkaz !" "no message waits after the first call"
[ -f "$state/kalmir/save" ] || fail "no save in $state/kalmir after the call"
[ "$(stat -c %a "$state/kalmir")" = 700 ] || fail "the state folder is not 0700"
[ "$(stat -c %a "$state/kalmir/save")" = 600 ] || fail "the save is not 0600"
pass "the story is saved at the menu, folder 0700, file 0600"

# A second game on the same save while the first one runs.
start second 80 24 TERM=screen-256color XDG_STATE_HOME="$state" -- --mute --speed 1000
wait_for "KALMIR" "the second game shows no introduction"
keys ' '
wait_for "prave pouziva ina spustena hra" "the second game is not told that another one plays"
keys ' '
wait_for "Mozes urobit" "the second game does not play on"
keys Escape
wait_for "Chces naozaj skoncit ? (a/n)" "Esc does not ask the second game whether to quit"
keys a
check_restored "the second game's end"
pass "a second game on the same save is told so and plays on"

PANE=first
keys Escape
wait_for "Chces naozaj skoncit ? (a/n)" "Esc does not ask whether to quit"
keys a
check_restored "quitting with Esc and 'a'"

start again 80 24 TERM=screen-256color XDG_STATE_HOME="$state" -- --mute --speed 1000
wait_for "KALMIR" "the introduction does not show again"
keys ' '
wait_for "Pokracovat v ulozenej hre ? (a/n)" "the next start does not ask whether to go on"
keys a
wait_for "Zaznamenany odkaz !" "the message no longer waits after going on"
keys o
wait_for "GALLOP" "the waiting message does not play"
pass "started again, 'a' goes on, and the message still waits and plays"
keys ' '
wait_gone "GALLOP" "the message does not close"
keys Escape
wait_for "Chces naozaj skoncit ? (a/n)" "Esc does not ask the resumed game whether to quit"
keys a
check_restored "the resumed game's end"
