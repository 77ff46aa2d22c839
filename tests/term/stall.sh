# A terminal that stops reading: with the game's output blocked (here the
# terminal emulator itself stopped, its buffer full of the game's redraws),
# SIGTERM, SIGINT, SIGHUP and SIGQUIT still end the game at once and by that
# signal, with the terminal's modes put back; what would have to be written
# (leaving the alternate screen, the cursor) cannot reach a terminal that
# reads nothing, and is not waited for.
source "$(dirname "$0")/tmux.bash" "$1"

model_screen " " 24 >"$TDIR/menu"

# A signal must end the stalled game well within this many milliseconds
# (the goal is 100 ms; the bound leaves room for a loaded machine).
bound=1000

for sig in TERM INT HUP QUIT; do
    name=stall$sig
    start "$name" 80 24 TERM=screen-256color -- --mute
    keys ' '
    wait_screen "$TDIR/menu" "SIG$sig: the menu does not show"
    pid=$(game_pid)
    tty=$(pane_info '#{pane_tty}')
    stall
    # Every SIGWINCH redraws the whole screen, until the terminal's buffer
    # is full and the game sits in a write that does not return.
    stuck=0
    for ((i = 0; i < 500 && stuck < 3; i++)); do
        if writing_out "$pid"; then
            stuck=$((stuck + 1))
        else
            stuck=0
            kill -WINCH "$pid"
        fi
        sleep 0.02
    done
    [ "$stuck" -ge 3 ] || fail "SIG$sig: the game's output never blocked"
    t0=$(date +%s%N)
    kill -s "$sig" "$pid"
    end=$((SECONDS + TIMEOUT))
    while running "$pid"; do
        [ $SECONDS -lt $end ] || fail "SIG$sig: the game does not end while its terminal reads nothing"
        sleep 0.002
    done
    ms=$((($(date +%s%N) - t0) / 1000000))
    [ "$ms" -lt "$bound" ] || fail "SIG$sig: the stalled game took $ms ms to end"
    [ "$(stty -g -F "$tty")" = "$(cat "$TDIR/$name/before")" ] ||
        fail "SIG$sig: the stalled game left the terminal's modes changed"
    [ "$(ending)" = "signal $(kill -l "$sig")" ] || fail "SIG$sig: the stalled game ended as '$(ending)'"
    unstall
    pass "SIG$sig ends the game in $ms ms while its terminal reads nothing, modes put back"
done
