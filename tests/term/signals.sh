# Signals and the end of the terminal: every way the program is stopped from
# outside gives the terminal back as it was found (the same modes, the normal
# screen, the cursor shown) and ends the program by the same signal; a crash
# does the same as far as a handler can; Ctrl-Z suspends with the terminal
# given back and fg redraws; closing the terminal ends the program, also when
# it ignores the hang-up, instead of leaving it spinning.
source "$(dirname "$0")/tmux.bash" "$1"

model_screen "" 24 >"$TDIR/intro"
model_screen " " 24 >"$TDIR/menu"

# The signals that end the program, sent while it waits for a key at the
# introduction, while it pauses (the busy signal of an unknown number, which
# polls the keyboard between tones of 400 ms) and while the notice of a terminal too
# small shows; from the keyboard where the terminal has a key for them.
#   signal  how          where
cases=(
    "INT    keys:C-c     intro"
    "INT    kill         busy"
    "TERM   kill         intro"
    "TERM   kill         small"
    "HUP    kill         intro"
    "HUP    kill         busy"
    "QUIT   keys:C-\\    intro"
    "QUIT   kill         small"
    "SEGV   kill         intro"
    "ABRT   kill         busy"
)
# Under AddressSanitizer the crash handler hands SIGSEGV on to the
# sanitizer's, which reports it and ends with status 1 instead.
sanitized=0
grep -qa __asan_init "$BIN" && sanitized=1
n=0
for c in "${cases[@]}"; do
    read -r sig how where <<<"$c"
    n=$((n + 1))
    case $where in
    small) start "s$n" 70 20 TERM=screen-256color -- --mute ;;
    *) start "s$n" 80 24 TERM=screen-256color -- --mute ;;
    esac
    case $where in
    intro) wait_screen "$TDIR/intro" "SIG$sig: the introduction does not show" ;;
    small) wait_for "it is 70 × 20 now" "SIG$sig: the notice does not show" ;;
    busy)
        keys ' '
        wait_for "T - Telefonovat" "SIG$sig: the menu does not show"
        keys -l t111112
        wait_for "Obsadene !" "SIG$sig: the busy signal does not show"
        ;;
    esac
    pid=$(game_pid)
    if [ "$how" = kill ]; then
        kill -s "$sig" "$pid"
    else
        keys "${how#keys:}"
    fi
    check_restored "SIG$sig ($how, $where)"
    want=$((128 + $(kill -l "$sig")))
    [ "$sig$sanitized" = SEGV1 ] && want="$want|1"
    got=$(exit_status)
    [[ $got =~ ^($want)$ ]] || fail "SIG$sig ($how, $where): exit status $got, not $want (ended by the signal)"
    pass "SIG$sig ($how, $where) gives the terminal back and ends by the signal"
done

# Ctrl-Z in a shell with job control: the shell gets the terminal as it was,
# fg brings the game back, redrawn, and it plays on to its end.
start_shell job 80 24
mkdir -p "$TDIR/job"
keys -l "stty -g >$TDIR/job/before; $BIN --mute"
keys Enter
wait_screen "$TDIR/intro" "the game does not start from the shell"
keys C-z
wait_for "Stopped" "Ctrl-Z does not suspend the game"
[ "$(pane_info '#{alternate_on}')" = 0 ] || fail "suspended, the terminal is still on the alternate screen"
[ "$(pane_info '#{cursor_flag}')" = 1 ] || fail "suspended, the cursor is hidden"
keys -l "stty -g >$TDIR/job/during; fg"
keys Enter
wait_screen "$TDIR/intro" "fg does not redraw the introduction"
cmp -s "$TDIR/job/before" "$TDIR/job/during" || fail "suspended, the terminal's modes are the game's"
keys ' '
wait_screen "$TDIR/menu" "after fg the game does not go on"
keys Escape
wait_for "Chces naozaj skoncit ? (a/n)" "after fg Esc does not ask whether to quit"
keys a
wait_gone "Telefonovat" "after fg the game does not end"
keys -l "stty -g >$TDIR/job/after"
keys Enter
wait_file "$TDIR/job/after" "the shell does not come back after the game"
cmp -s "$TDIR/job/before" "$TDIR/job/after" || fail "after Ctrl-Z and fg the game left the terminal's modes changed"
pass "Ctrl-Z suspends with the terminal given back, fg redraws, the game plays on"

# Without job control (the wrapper's shell cannot continue a stopped game)
# Ctrl-Z must not stop the game for good: it plays on.
start nojob 80 24 TERM=screen-256color -- --mute
wait_screen "$TDIR/intro" "the introduction does not show"
keys C-z
keys ' '
wait_screen "$TDIR/menu" "Ctrl-Z without job control stopped the game"
pass "Ctrl-Z without job control leaves the game playing"

# Closing the terminal: the hang-up ends the game, by SIGHUP or by the end
# of input, whichever the game notices first; with the hang-up ignored
# (nohup) the end of input ends it, with status 0.
#   session  env             status
closes=(
    "hup      KALMIR_NOHUP=0  0|129"
    "nohup    KALMIR_NOHUP=1  0"
)
for c in "${closes[@]}"; do
    read -r name env want <<<"$c"
    start "$name" 80 24 TERM=screen-256color "$env" -- --mute
    keys ' '
    wait_screen "$TDIR/menu" "$name: the menu does not show"
    pid=$(game_pid)
    ignored=$((0x$(awk '/^SigIgn:/ { print $2 }' "/proc/$pid/status") & 1))
    [ "$ignored" = "${env#KALMIR_NOHUP=}" ] || fail "$name: SIGHUP ignored is $ignored in the game"
    "${TM[@]}" kill-session -t "$name"
    PANE=
    wait_ended "$pid" "$name: the game goes on after its terminal was closed"
    wait_file "$TDIR/$name/rc" "$name: the wrapper noted no exit status"
    got=$(cat "$TDIR/$name/rc")
    [[ $got =~ ^($want)$ ]] || fail "$name: closing the terminal ended the game with status $got, not $want"
    pass "$name: closing the terminal ends the game (status $got)"
done
