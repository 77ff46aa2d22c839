# Helpers of the tests and the benchmark that play the real program with
# sound (sourced, not a test itself).
#
# They build on the terminal tests' tmux helpers (tests/term/tmux.bash) with a
# tmux server of their own, and add waits that keep noting the size of SDL's
# disk recording meanwhile (pace.sh), so that it can be turned into real time.
#
# Usage: source "$(dirname "$0")/dial.bash" PROGRAM

SOUND_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$SOUND_DIR/../term/tmux.bash" "$1"
source "$SOUND_DIR/pace.sh"
TM=(tmux -L "kalmir-sound-$$" -f /dev/null)
RAW=
TERM_ENV=(TERM=screen-256color)

# Notes the recording's size, when there is one.
note() { [ -z "$RAW" ] || pace_note "$RAW"; }

# wait_shown TEXT WHAT: waits until the screen shows TEXT, noting meanwhile.
wait_shown() {
    local end=$((SECONDS + TIMEOUT))
    while ! screen | grep -qF -- "$1"; do
        [ $SECONDS -lt $end ] || fail "${2:-the screen never showed '$1'}"
        note
        sleep 0.05
    done
    note
}

# wait_gone TEXT WHAT: waits until the screen no longer shows TEXT.
wait_gone() {
    local end=$((SECONDS + TIMEOUT))
    while screen | grep -qF -- "$1"; do
        [ $SECONDS -lt $end ] || fail "${2:-the screen kept showing '$1'}"
        note
        sleep 0.05
    done
    note
}

# wait_end WHAT: waits until the program has ended, noting meanwhile; sets
# RC to its exit status.
wait_end() {
    local end=$((SECONDS + TIMEOUT))
    while [ ! -e "$TDIR/$PANE/rc" ]; do
        [ $SECONDS -lt $end ] || fail "$1"
        note
        sleep 0.05
    done
    note
    RC=$(cat "$TDIR/$PANE/rc")
}

# The intro as the headless run shows it, rows 1 to 24, in $TDIR/intro24.
intro_model() {
    [ -s "$TDIR/intro24" ] && return
    model_screen "" 24 >"$TDIR/intro24"
    grep -q KALMIR "$TDIR/intro24" || fail "the headless run shows no introduction"
}

# ring_plan NUMBER: the ringing after dialling NUMBER (six digits) as the
# headless run logs it, for the analyser's --ringing: the silence from the end
# of the last dial pulse to the first ring, then each ring and the silence
# after it, in ms, comma-separated; nothing when the number does not ring.
ring_plan() {
    "$BIN" --headless --keys " t$1" --log | awk '
        /^-- log/ { on = 1; next }
        !on || /^-- end/ { next }
        $2 == "sound" { hz = $3; start = $1 }
        $2 == "sound" && hz == 349 { if (off != "") plan = plan sep ($1 - off); sep = "," }
        $2 == "nosound" && hz == 392 { off = $1 }
        $2 == "nosound" && hz == 349 { plan = plan sep ($1 - start); off = $1 }
        END { print plan }'
}

# quit_game WHAT: answers whatever the game asks with Esc until it offers to
# quit, quits, and checks that it ended normally with the terminal restored
# and nothing written on it besides the game (a message of the audio system
# printed before or after the game's screen would be left there).
quit_game() {
    local end=$((SECONDS + TIMEOUT)) before i
    while :; do
        [ $SECONDS -lt $end ] || fail "$1: the game does not come to its question whether to quit"
        if screen | grep -qF "Chces naozaj skoncit"; then
            keys a
            break
        fi
        before=$(screen)
        keys Escape
        for ((i = 0; i < 20; i++)); do  # until the screen changes, a second at most
            note
            [ "$(screen)" != "$before" ] && break
            sleep 0.05
        done
    done
    wait_end "$1: the game does not end after 'a'"
    [ "$RC" = 0 ] || fail "$1: the exit status is $RC, not 0"
    check_restored "$1"
    # What was written to the terminal outside the game's screen stays there.
    local left
    left=$(screen | grep -v '^$')
    [ "$left" = $'before the game\nafter the game' ] ||
        fail "$1: the terminal shows more than the game: '$left'"
}

# dial_record NAME NUMBER [ENV...]: starts the program in session NAME with
# SDL's disk driver recording into $TDIR/NAME.raw (set as RAW), leaves the
# introduction, dials NUMBER (six digits, typed at once, after IDLE seconds
# in the number box where IDLE is set), waits until its
# ringing is over and quits the game. The introduction must show exactly as
# the model: no message of SDL or the audio system on the screen.
dial_record() {
    local name=$1 number=$2
    shift 2
    RAW=$TDIR/$name.raw
    pace_notes=()
    intro_model
    start "$name" 80 24 "${TERM_ENV[@]}" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$RAW" "$@" --
    wait_shown KALMIR "the introduction does not show"
    # The game's thread first in line for the processor, where we may: on a
    # busy machine a late wake-up moves a tone by milliseconds, and that is
    # the machine, not the sound. (SDL's audio thread raises itself.)
    renice -n -10 -p "$(game_pid)" >/dev/null 2>&1 || true
    wait_screen "$TDIR/intro24" "the introduction does not show as the model (a message on the screen?)"
    keys ' '
    wait_shown "Mozes urobit" "the menu does not show"
    keys t
    wait_shown "Zadaj cislo" "the number box does not open"
    # With IDLE set, the number box first waits that many seconds: long
    # enough for the speaker to rest, so the pulses must open it again.
    # The recording stands still meanwhile and starts afresh with the pulses,
    # so the pace is taken from then on only.
    if [ -n "${IDLE:-}" ]; then
        sleep "$IDLE"
        pace_notes=()
    fi
    keys "$number"
    wait_shown " Zvoni !" "the number $number does not ring"
    wait_gone " Zvoni !" "the ringing does not end"
    quit_game "after dialling $number"
    [ -s "$RAW" ] || fail "the disk driver recorded nothing"
}
