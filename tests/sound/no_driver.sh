#!/bin/bash
# Without sound the game is the same game: with no audio driver there is
# (SDL_AUDIODRIVER=nonexistent), with a device that cannot be opened (the
# disk driver told to write where it cannot) and with --mute (the disk driver
# would record, but the device is never opened) the real program starts,
# dials and rings in its own time, and ends normally with the terminal
# restored; nothing about the sound shows on the screen or on standard error.
# The game runs at --speed 10, so that every pause is kept, only shorter.
#   no_driver.sh PROGRAM
source "$(dirname "$0")/dial.bash" "$1"
TIMEOUT=30

# Milliseconds on the monotonic clock of date(1).
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# How long, in ms, the headless run takes from the first digit of " t111111"
# until directory assistance answers: dial pulses, ringing and all.
SPEED=10
answer_ms=$("$BIN" --headless --speed $SPEED --keys " t111111" --log | awk '/^-- end/ { print int($3) }')
[ "${answer_ms:-0}" -gt 500 ] || fail "the headless run does not ring directory assistance"
intro_model

#   name     | environment (as for env; @ is the scratch folder)           | options
cases=(
    "nodriver  | SDL_AUDIODRIVER=nonexistent                                  |"
    "noopen    | SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=@/no/such/dir/out.raw |"
    "mute      | SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=@/mute.raw            | --mute"
)
for c in "${cases[@]}"; do
    IFS='|' read -r name envs opts <<<"$c"
    name=${name// /}
    read -r -a envs <<<"${envs//@/$TDIR}"
    start "$name" 80 24 "${TERM_ENV[@]}" "${envs[@]}" KALMIR_STDERR="$TDIR/$name.err" -- --speed $SPEED $opts
    wait_screen "$TDIR/intro24" "$name: the introduction does not show as the model"
    keys ' '
    wait_shown "Mozes urobit" "$name: the menu does not show"
    keys t
    wait_shown "Zadaj cislo" "$name: the number box does not open"
    t0=$(now_ms)
    keys 111111
    wait_shown "Vlozte nazov" "$name: directory assistance does not answer"
    took=$(($(now_ms) - t0))
    # The clock keeps every pause: never sooner than the plan, and not much
    # later either (the margin is for a busy machine, not for lost time).
    [ $took -ge "$answer_ms" ] || fail "$name: answered after $took ms, sooner than the $answer_ms ms of the pauses"
    [ $took -le $((answer_ms + 3000)) ] || fail "$name: answered after $took ms, not in the $answer_ms ms of the pauses"
    quit_game "$name"
    [ -s "$TDIR/$name.err" ] && fail "$name: standard error got '$(head -c 200 "$TDIR/$name.err")'"
    pass "$name: played and ended normally, silent and quiet (answered after $took ms, planned $answer_ms)"
done
[ -e "$TDIR/mute.raw" ] && fail "with --mute the sound device was opened (the disk driver recorded)"
pass "with --mute the sound device is not opened"
