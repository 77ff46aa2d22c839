# Signals and the end of the terminal: every way the program is stopped from
# outside gives the terminal back as it was found (the same modes, the normal
# screen, the cursor shown) and ends the program by the same signal, as the
# kernel reports it to the parent; a crash does the same as far as a handler
# can; Ctrl-Z suspends with the terminal given back, and continuing redraws;
# a suspended game told to end (kill %1) ends; closing the terminal ends the
# program, also when it ignores the hang-up, instead of leaving it spinning.
source "$(dirname "$0")/tmux.bash" "$1"

model_screen "" 24 >"$TDIR/intro"
model_screen " " 24 >"$TDIR/menu"

# Under AddressSanitizer the crash handler hands SIGSEGV and kin on to the
# sanitizer's, which reports it and ends with status 1 instead.
sanitized=0
grep -qa __asan_init "$BIN" && sanitized=1

# The screen WHERE on pane NAME: the introduction, the menu, the busy signal
# of an unknown number (which polls the keyboard between tones of 400 ms; the
# first tone starts as the window shows), the notice of a terminal too small.
reach() {
    local where=$1 what=$2
    case $where in
    intro) wait_screen "$TDIR/intro" "$what: the introduction does not show" ;;
    small) wait_for "teraz ma 70 × 20" "$what: the notice does not show" ;;
    menu)
        keys ' '
        wait_screen "$TDIR/menu" "$what: the menu does not show"
        ;;
    tone)
        keys ' '
        wait_for "T - Telefonovat" "$what: the menu does not show"
        keys -l t111112
        wait_for "Obsadene !" "$what: the busy signal does not show"
        ;;
    esac
}

# end_by SIG HOW WHERE: sends SIG (kill, or keys:KEY from the keyboard) at
# WHERE in a new session and checks that the terminal is given back and that
# the signal ended the program.
n=0
end_by() {
    local sig=$1 how=$2 where=$3 num what pid want got
    what="SIG$sig ($how, $where)"
    n=$((n + 1))
    num=$(kill -l "$sig")
    case $where in
    small) start "s$n" 70 20 TERM=screen-256color -- --mute ;;
    *) start "s$n" 80 24 TERM=screen-256color -- --mute ;;
    esac
    reach "$where" "$what"
    pid=$(game_pid)
    [ $((0x$(awk '/^SigIgn:/ { print $2 }' "/proc/$pid/status") >> (num - 1) & 1)) = 0 ] ||
        fail "$what: the game was started with the signal ignored"
    if [ "$how" = kill ]; then
        kill -s "$sig" "$pid"
    else
        keys "${how#keys:}"
    fi
    check_restored "$what"
    want="signal $num"
    case $sanitized$sig in 1SEGV | 1BUS | 1FPE | 1ILL) want="$want|exit 1" ;; esac
    got=$(ending)
    [[ $got =~ ^($want)$ ]] || fail "$what: the program's end was '$got', not '$want'"
    [ "$(exit_status)" = $((128 + num)) ] || [ "$got" != "signal $num" ] ||
        fail "$what: the wrapper saw status $(exit_status)"
    pass "$what gives the terminal back and ends by the signal"
}

# The signals that end the program, while it waits for a key at the
# introduction, while it pauses and while the notice of a terminal too small
# shows; from the keyboard where the terminal has a key for them.
#   signal  how          where
cases=(
    "INT    keys:C-c     intro"
    "INT    kill         tone"
    "TERM   kill         intro"
    "TERM   kill         small"
    "HUP    kill         intro"
    "QUIT   keys:C-\\    intro"
    "QUIT   kill         small"
    "SEGV   kill         intro"
    "ABRT   kill         small"
)
for c in "${cases[@]}"; do
    read -r sig how where <<<"$c"
    end_by "$sig" "$how" "$where"
done

# Every signal whose default action ends the process, at the menu and during
# a tone: those a program is told to end by, those of limits and timers
# (SIGALRM, SIGXCPU, ...), those of a crash (SIGSEGV, SIGTRAP, SIGSYS, ...)
# and the real-time ones.
signals=(INT TERM HUP QUIT PIPE USR1 USR2 ALRM XCPU XFSZ VTALRM PROF IO PWR STKFLT
    SEGV BUS FPE ILL ABRT TRAP SYS RTMIN RTMIN+1 RTMAX)
for sig in "${signals[@]}"; do
    for where in menu tone; do
        end_by "$sig" kill "$where"
    done
done

# A crash on a terminal type whose capabilities carry padding (vt100's sgr0
# is "\E[m^O$<2>"; it has no cnorm nor rmcup): the way out that the handler
# writes is the capabilities' text alone, without the padding, and nothing
# of the capabilities stored after them.
start vt100 80 24 TERM=vt100 -- --mute
reach menu "SIGABRT on vt100"
pid=$(game_pid)
wait_key_wait "$pid" "vt100: the game does not come to wait for a key at the menu"
record_output "$TDIR/vt100.out"
kill -s ABRT "$pid"
check_restored "SIGABRT on vt100"
got=$(perl -0777 -ne 'print unpack("H*", $1) if /\A(.*?)after the game/s' "$TDIR/vt100.out")
[ "$got" = 1b5b6d0f ] || fail "SIGABRT on vt100 wrote '$got' (in hex) on its way out, not vt100's sgr0, 1b5b6d0f"
pass "SIGABRT on vt100 writes sgr0 without its padding, and nothing after it"

# Ctrl-Z as a shell with job control runs the game, but with nothing that
# touches the terminal while the game is stopped (a shell would put its own
# modes back at once): the terminal's modes, read from outside, are those
# the game found, the normal screen shows with the cursor; continued, the
# game redraws and plays on to its end.
start stop 80 24 TERM=screen-256color KALMIR_JOB=1 -- --mute
wait_screen "$TDIR/intro" "the introduction does not show"
keys C-z
wait_file "$TDIR/stop/stopped" "Ctrl-Z does not stop the game"
grep -qx "stopped by signal $(kill -l TSTP)" "$TDIR/stop/stopped" || fail "the game stopped by $(cat "$TDIR/stop/stopped")"
outside_modes >"$TDIR/stop/during"
cmp -s "$TDIR/stop/before" "$TDIR/stop/during" ||
    fail "stopped, the terminal's modes are '$(cat "$TDIR/stop/during")', not '$(cat "$TDIR/stop/before")' as found"
[ "$(pane_info '#{alternate_on}')" = 0 ] || fail "stopped, the terminal is still on the alternate screen"
[ "$(pane_info '#{cursor_flag}')" = 1 ] || fail "stopped, the cursor is hidden"
kill -CONT "$(game_pid)"
wait_screen "$TDIR/intro" "continued, the game does not redraw the introduction"
keys ' '
wait_screen "$TDIR/menu" "continued, the game does not go on"
keys Escape
wait_for "Chces naozaj skoncit ? (a/n)" "continued, Esc does not ask whether to quit"
keys a
check_restored "'a' after Ctrl-Z and continuing"
[ "$(ending)" = "exit 0" ] || fail "after Ctrl-Z the game ended as '$(ending)', not with status 0"
pass "Ctrl-Z gives the terminal back as it was found, continuing redraws, the game plays on"

# The same in an interactive shell: the shell shows the job stopped, fg
# brings the game back, redrawn, and it plays on to its end.
start_shell job 80 24
mkdir -p "$TDIR/job"
keys -l "stty -g >$TDIR/job/before; XDG_STATE_HOME=$TDIR/job/state $BIN --mute"
keys Enter
wait_screen "$TDIR/intro" "the game does not start from the shell"
keys C-z
wait_for "Stopped" "Ctrl-Z does not suspend the game"
[ "$(pane_info '#{alternate_on}')" = 0 ] || fail "suspended, the terminal is still on the alternate screen"
[ "$(pane_info '#{cursor_flag}')" = 1 ] || fail "suspended, the cursor is hidden"
keys -l "fg"
keys Enter
wait_screen "$TDIR/intro" "fg does not redraw the introduction"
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
pass "Ctrl-Z suspends in a shell, fg redraws, the game plays on"

# A suspended game told to end: the shell's kill %1 sends SIGTERM to the
# stopped job and then SIGCONT, with the terminal the shell's now. The game
# ends by SIGTERM, without taking the terminal again (which would stop it
# anew, for output from the background).
start_shell kill 80 24
mkdir -p "$TDIR/kill"
keys -l "stty -g >$TDIR/kill/before; XDG_STATE_HOME=$TDIR/kill/state perl $TDIR/reap.pl $TDIR/kill $BIN --mute"
keys Enter
wait_screen "$TDIR/intro" "the game does not start from the shell"
PANE=kill
pid=$(game_pid)
keys C-z
wait_for "Stopped" "Ctrl-Z does not suspend the game"
keys -l "kill %1"
keys Enter
wait_ended "$pid" "kill %1 does not end the suspended game"
[ "$(ending)" = "signal $(kill -l TERM)" ] || fail "after kill %1 the game ended as '$(ending)', not by SIGTERM"
keys -l "stty -g >$TDIR/kill/after"
keys Enter
wait_file "$TDIR/kill/after" "the shell does not come back after the game"
cmp -s "$TDIR/kill/before" "$TDIR/kill/after" || fail "after kill %1 the terminal's modes are changed"
[ "$(pane_info '#{alternate_on}')" = 0 ] || fail "after kill %1 the terminal is on the alternate screen"
[ "$(pane_info '#{cursor_flag}')" = 1 ] || fail "after kill %1 the cursor is hidden"
pass "kill %1 ends a suspended game by SIGTERM, the terminal left as the shell has it"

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
#   session  env             end
closes=(
    "hup      KALMIR_NOHUP=0  exit 0|signal 1"
    "nohup    KALMIR_NOHUP=1  exit 0"
)
for c in "${closes[@]}"; do
    read -r name env want <<<"$c"
    want=${c#*KALMIR_NOHUP=? }
    want=${want#"${want%%[! ]*}"}
    start "$name" 80 24 TERM=screen-256color "$env" -- --mute
    keys ' '
    wait_screen "$TDIR/menu" "$name: the menu does not show"
    pid=$(game_pid)
    ignored=$((0x$(awk '/^SigIgn:/ { print $2 }' "/proc/$pid/status") & 1))
    [ "$ignored" = "${env#KALMIR_NOHUP=}" ] || fail "$name: SIGHUP ignored is $ignored in the game"
    "${TM[@]}" kill-session -t "$name"
    PANE=
    wait_ended "$pid" "$name: the game goes on after its terminal was closed"
    wait_file "$TDIR/$name/end" "$name: the game's end was not noted"
    got=$(cat "$TDIR/$name/end")
    [[ $got =~ ^($want)$ ]] || fail "$name: closing the terminal ended the game as '$got', not '$want'"
    pass "$name: closing the terminal ends the game ($got)"
done
