#!/bin/bash
# The game's own tones, recorded by SDL's disk audio driver: the real program
# in a real terminal (tmux) dials the bank, 244-442, and its ringing follows.
# The recording must hold the twenty dial pulses at 392 Hz, then the ringing
# at 349 Hz as the headless run plans it (the first ringing of a run: two
# rings), every tone fading in and out. The game must end normally, the
# terminal restored and clean; Ctrl-C while the pulses sound must end it at
# once.
#
# What the tones are to the sample (whole, at pitch, each where the game asked
# for it) is proved without a device, on a clock the test controls (the
# speaker's tests in test_sound.cpp). Here the real device path is checked,
# and lengths are taken in real time (see pace.sh), where SDL's disk driver
# paces itself with sleeps: on a loaded machine a pulse comes out some
# milliseconds long or short. So the bounds are those a loaded machine meets
# (15 ms a pulse or pause, 5 ms on their mean, 40 ms a ring), and an attempt
# outside them is told and made again, at most three in all. bench/tones.sh
# measures how exactly the pulses sound.
#   dial_disk.sh PROGRAM ANALYZE [analyser options such as --report --list]
source "$(dirname "$0")/dial.bash" "$1"
analyze=$2
shift 2
TIMEOUT=30  # the dialling and the ringing take up to 15 s

number=244442
plan=$(ring_plan $number)
[ -n "$plan" ] || fail "the headless run logs no ringing after $number"

# hear NAME WHAT: records the dialling up to three times until the tones are
# as wanted; fails when no attempt is.
hear() {
    local name=$1 what=$2 heard= attempt pace
    for attempt in 1 2 3; do
        dial_record "$name$attempt" $number
        pace=$(pace_value 2 48000) || fail "the disk recording did not grow for two seconds"
        echo "attempt $attempt, disk driver pace: $pace"
        if "$analyze" "$RAW" --rate 48000 --pace "$pace" --digits $number --ringing "$plan" \
            --tol 15 --mean-tol 5 --ring-tol 40 "${analyser_options[@]}"; then
            heard=1
            break
        fi
    done
    [ -n "$heard" ] || fail "$what: the tones are not as wanted in any of three attempts"
    pass "$what: dial pulses and ringing as wanted"
}
analyser_options=("$@")
hear bank "dialled at once"
# The speaker rests while the game waits for the player (the device closed);
# the first pulse opens it again and must still sound whole.
IDLE=1.5 hear rested "dialled after the speaker rested"

# Ctrl-C while the pulses sound, with a device open (SDL's dummy driver plays
# to nowhere): SDL must not have taken the signal, the game ends at once.
RAW=
start ctrlc 80 24 "${TERM_ENV[@]}" SDL_AUDIODRIVER=dummy --
wait_screen "$TDIR/intro24" "the introduction does not show as the model (dummy driver)"
keys ' '
wait_shown "Mozes urobit" "the menu does not show (dummy driver)"
keys t
wait_shown "Zadaj cislo" "the number box does not open (dummy driver)"
keys $number
t0=$(date +%s%N)
keys C-c
wait_end "Ctrl-C while dialling does not end the game"
took=$((($(date +%s%N) - t0) / 1000000))
[ "$RC" = 130 ] || fail "after Ctrl-C the exit status is $RC, not 130"
# At once: well before the 2.6 s of the pulses would have run out.
[ $took -lt 2000 ] || fail "the game ended $took ms after Ctrl-C, not at once"
check_restored "Ctrl-C with the sound device open"
pass "Ctrl-C ends the game while the pulses sound ($took ms)"
