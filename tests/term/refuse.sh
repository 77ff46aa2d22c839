# Hosts the game cannot use: standard input or output that is not a
# terminal, and a terminal type that is unset, unknown or cannot show a full
# screen. Each gets its one line on standard error and exit status 2, and the
# terminal is left exactly as it was: same modes, no screen session, nothing
# cleared.
source "$(dirname "$0")/tmux.bash" "$1"

# Without any terminal (as in CI): standard input from /dev/null.
"$BIN" --mute </dev/null >"$TDIR/out" 2>"$TDIR/err"
rc=$?
[ "$rc" = 2 ] || fail "standard input not a terminal: exit status $rc, not 2"
[ ! -s "$TDIR/out" ] || fail "standard input not a terminal: something was written on standard output"
[ "$(cat "$TDIR/err")" = "kalmir: standard input is not a terminal" ] ||
    fail "standard input not a terminal: standard error says '$(cat "$TDIR/err")'"
pass "standard input not a terminal: one line, exit status 2"

# In a terminal (wide enough for the longest message), one refusal per case:
# the wrapper's line before the game stays on the first row, the message
# follows on the second, the wrapper's line after the game on the third.
#   name     env                       message
cases=(
    "stdout   KALMIR_STDOUT=@/out        kalmir: standard output is not a terminal"
    "unset    -u TERM                    kalmir: TERM is not set, so the type of the terminal is unknown"
    "dumb     TERM=dumb                  kalmir: TERM=dumb cannot show a full screen: it cannot move the cursor; --plain plays in lines"
    "unknown  TERM=no-such-terminal      kalmir: TERM=no-such-terminal is unknown here or too vague for a full screen; Debian's package ncurses-term has more terminal types"
)
for c in "${cases[@]}"; do
    name=${c%% *}
    rest=${c#* }
    envs=${rest%%kalmir:*}
    message="kalmir:${rest#*kalmir:}"
    # shellcheck disable=SC2086
    start "$name" 160 24 ${envs//@/$TDIR/$name} -- --mute
    wait_file "$TDIR/$name/rc" "$name: the program did not end"
    rc=$(cat "$TDIR/$name/rc")
    [ "$rc" = 2 ] || fail "$name: exit status $rc, not 2"
    check_restored "$name"
    printf '%s\n' "before the game" "$message" "after the game" >"$TDIR/$name/want"
    screen | sed '/^$/d' >"$TDIR/$name/got"
    cmp -s "$TDIR/$name/want" "$TDIR/$name/got" ||
        fail "$name: the terminal shows '$(cat "$TDIR/$name/got")', not the message alone"
    [ ! -s "$TDIR/$name/out" ] || fail "$name: something was written on standard output"
    pass "$name: '$message', exit status 2, the terminal untouched"
done
