# Terminal sizes: a terminal too small gets a short notice (on one line, or
# two where one does not fit) while the game waits underneath; a key typed
# meanwhile is not lost; growing, shrinking and growing again at any moment,
# even in the middle of a pause, redraws the screen exactly, centred on a
# terminal larger than 80 x 25.
source "$(dirname "$0")/tmux.bash" "$1"

# The text of the headless run of KEYS, 25 rows.
model_screen " " 25 >"$TDIR/menu"
model_screen " z" 25 >"$TDIR/book"
model_screen " t111111" 25 >"$TDIR/prompt"
model_screen " t111111mil" 25 >"$TDIR/typed"
grep -q "T - Telefonovat" "$TDIR/menu" || fail "the headless run shows no menu"

# expect_model FILE W H WHAT: waits until a W x H pane shows the model FILE
# as it must: rows 1-24 at the top left when H is 24, else centred.
expect_model() {
    local file=$1 w=$2 h=$3 what=$4
    shifted $(((w - 80) / 2)) $(((h - 25) > 0 ? (h - 25) / 2 : 0)) "$file" "$h" >"$TDIR/want"
    wait_screen "$TDIR/want" "$what"
}

# A terminal too small from the start; a key typed while it is so; then large
# enough: the key has left the introduction, the menu shows.
start small 60 20 TERM=screen-256color -- --mute
wait_for "terminal musi mat aspon 80 × 24; teraz ma 60 × 20" "60 x 20 gets no notice"
[ "$(screen | grep -c .)" = 1 ] || fail "the notice is not alone on the screen"
[ "$(pane_info '#{cursor_flag}')" = 0 ] || fail "the cursor shows over the notice"
keys ' '
resize 40 12
wait_for "teraz ma 40 × 12" "shrinking to 40 x 12 does not update the notice"
screen | grep -qF "terminal musi mat aspon 80 × 24;" || fail "at 40 columns the notice is not on two lines"
pass "a terminal too small gets the notice, on one line or two, without the cursor"
resize 80 24
expect_model "$TDIR/menu" 80 24 "made 80 x 24, the key typed while too small did not reach the game"
pass "made large enough, the game goes on with the key typed meanwhile"

# At any moment: the phone book open, too narrow, too short, a key typed while
# too short (it closes the book), then large, larger, just 80 x 25 and
# 80 x 24 again; each time exactly the model.
keys z
expect_model "$TDIR/book" 80 24 "the phone book does not open"
resize 79 24
wait_for "teraz ma 79 × 24" "79 columns get no notice"
resize 80 23
wait_for "teraz ma 80 × 23" "23 rows get no notice"
keys ' '
resize 120 50
expect_model "$TDIR/menu" 120 50 "120 x 50 does not show the menu centred"
resize 81 25
expect_model "$TDIR/menu" 81 25 "81 x 25 does not show the whole screen"
resize 80 24
expect_model "$TDIR/menu" 80 24 "back at 80 x 24 the menu is not redrawn exactly"
pass "resizing back and forth redraws exactly, centred where larger"

# In the middle of a pause: the ringing of directory assistance at a tenth of
# its length, resized twice while it rings; the prompt then shows as always.
start pause 80 24 TERM=screen-256color -- --mute --speed 10
keys ' '
wait_for "T - Telefonovat" "the menu does not show"
keys -l t111111
wait_for "Zvoni !" "the ringing does not show"
resize 100 30
resize 80 24
expect_model "$TDIR/prompt" 80 24 "resized while ringing, the prompt does not show exactly"
pass "resizing during a pause redraws and the game goes on"

# Inside the prompt: what was typed stays through a notice and back.
keys mil
resize 60 20
wait_for "teraz ma 60 × 20" "60 x 20 gets no notice"
resize 80 24
expect_model "$TDIR/typed" 80 24 "the characters typed into the prompt did not survive the resize"
pass "resizing inside a prompt keeps what was typed"

# Without Unicode the notice says x for the multiplication sign.
start smallc 70 20 TERM=screen-256color LANG=C -- --mute
wait_for "terminal musi mat aspon 80 x 24; teraz ma 70 x 20" "in the C locale the notice is not in ASCII"
pass "without Unicode the notice is in ASCII"

# The notice speaks the game's language: English where the locale asks for it.
start smallen 70 20 TERM=screen-256color LANG=C.UTF-8 LANGUAGE=en -- --mute
wait_for "the terminal must be at least 80 × 24; it is 70 × 20 now" "an English locale does not get the English notice"
pass "the notice is in the game's language"

# Keys typed while a number rings are thrown away when the ringing ends, also
# while the terminal is too small: typed behind the notice during the
# ringing, they are gone by the time the prompt waits, and never reach it
# when the terminal is made large enough again.
start ring 80 24 TERM=screen-256color -- --mute
keys ' '
wait_for "T - Telefonovat" "the menu does not show"
keys -l t111111
wait_for "Zvoni !" "the ringing does not show"
resize 60 20
wait_for "teraz ma 60 × 20" "60 x 20 gets no notice"
keys -l mil
pid=$(game_pid)
waiting_for_key "$pid" && fail "the ringing was over before the keys were typed"
wait_key_wait "$pid" "the game does not come to wait for a key after the ringing"
resize 80 24
expect_model "$TDIR/prompt" 80 24 "keys typed behind the notice during the ringing reached the prompt"
pass "keys typed behind the notice during the ringing are thrown away"
