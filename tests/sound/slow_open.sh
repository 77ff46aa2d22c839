#!/bin/bash
# An audio system that takes its time holds nothing of the game. The test
# makes a stand-in for SDL (a library of its own under SDL's soname, found
# through LD_LIBRARY_PATH) whose audio initialisation blocks for as long as
# a file of the test's stands, and which writes a line on standard error as
# it starts and as it opens the device. The real program in a real terminal
# (tmux), its standard error that terminal:
#   stuck  the initialisation never returns while the game plays: once the
#          player has left the introduction and the speaker has had its
#          second to rest, Esc brings the quit question at once (measured:
#          the issue's goal is 100 ms; the bound here is 1000 ms, generous
#          for a loaded machine, since tmux's own round trip is in it), keys
#          typed during a ringing are kept as before and the end does not
#          wait for the audio system;
#   slow   the initialisation returns two seconds into the menu: the device
#          opens, the game dials and rings in its own time.
# Neither line of the stand-in ever reaches the screen, and the game ends
# normally with the terminal restored.
#   slow_open.sh PROGRAM
source "$(dirname "$0")/dial.bash" "$1"
TIMEOUT=30
BOUND_MS=1000

command -v cc >/dev/null || fail "no C compiler (cc) to make the stand-in library"
mkdir -p "$TDIR/standin"
cat >"$TDIR/standin/standin.c" <<'EOF'
/* SDL's functions that the speaker resolves, as a stand-in: the audio
 * initialisation writes a line on standard error, notes that it started,
 * then waits while $STANDIN_HOLD exists; the device opens (id 1) with a
 * line on standard error, and never calls back. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static void say(const char* what) {
    const char* log = getenv("STANDIN_LOG");
    FILE* f = log ? fopen(log, "a") : NULL;
    if (f) {
        fprintf(f, "%s\n", what);
        fclose(f);
    }
    char line[128];
    snprintf(line, sizeof line, "STANDIN AUDIO NOISE: %s\n", what);
    if (write(2, line, strlen(line)) < 0) return;
}

int SDL_SetHint(const char* name, const char* value) { (void)name; (void)value; return 1; }
void SDL_LogSetOutputFunction(void* fn, void* data) { (void)fn; (void)data; }
int SDL_InitSubSystem(uint32_t flags) {
    (void)flags;
    say("init");
    const char* hold = getenv("STANDIN_HOLD");
    for (int i = 0; hold && access(hold, F_OK) == 0 && i < 6000; ++i) usleep(10000);
    say("init done");
    return 0;
}
void SDL_QuitSubSystem(uint32_t flags) { (void)flags; }
uint32_t SDL_WasInit(uint32_t flags) { (void)flags; return 0; }
void SDL_Quit(void) {}
uint32_t SDL_OpenAudioDevice(const char* device, int capture, const void* want, void* got,
                             int changes) {
    (void)device; (void)capture; (void)want; (void)got; (void)changes;
    say("open");
    return 1;
}
void SDL_PauseAudioDevice(uint32_t dev, int pause) { (void)dev; (void)pause; }
void SDL_CloseAudioDevice(uint32_t dev) { (void)dev; say("close"); }
EOF
cc -shared -fPIC -o "$TDIR/standin/libSDL2-2.0.so.0" "$TDIR/standin/standin.c" ||
    fail "cannot make the stand-in library"
intro_model

# Milliseconds on the monotonic clock of date(1).
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Fails when the screen shows a line of the stand-in.
no_noise() {
    screen | grep -q "STANDIN" && fail "$1: the audio system's line reached the screen"
    return 0
}

# wait_log LINE WHAT: waits until the stand-in's log has LINE.
wait_log() {
    local end=$((SECONDS + TIMEOUT))
    until grep -qx "$1" "$LOG" 2>/dev/null; do
        [ $SECONDS -lt $end ] || fail "$2"
        sleep 0.01
    done
}

# Esc at the menu and the time until the quit question shows, in ms (RTT);
# then "n" goes back to the menu.
quit_question_ms() {
    local t0
    t0=$(now_ms)
    keys Escape
    local end=$((SECONDS + TIMEOUT))
    until screen | grep -qF "Chces naozaj skoncit"; do
        [ $SECONDS -lt $end ] || fail "$1: Esc brings no quit question"
        sleep 0.005
    done
    RTT=$(($(now_ms) - t0))
    keys n
    wait_gone "Chces naozaj skoncit" "$1: n does not go back to the menu"
}

# The same measured without any sound, for what tmux itself takes.
start calm 80 24 "${TERM_ENV[@]}" -- --mute
wait_shown KALMIR "calm: the introduction does not show"
keys ' '
wait_shown "Mozes urobit" "calm: the menu does not show"
quit_question_ms calm
calm_ms=$RTT
quit_game calm
pass "calm: --mute, Esc brought the quit question after $calm_ms ms"

for name in stuck slow; do
    LOG=$TDIR/$name.log HOLD=$TDIR/$name.hold
    : >"$HOLD"
    start "$name" 80 24 "${TERM_ENV[@]}" LD_LIBRARY_PATH="$TDIR/standin" \
        STANDIN_HOLD="$HOLD" STANDIN_LOG="$LOG" --
    wait_screen "$TDIR/intro24" "$name: the introduction does not show as the model"
    keys ' '
    wait_shown "Mozes urobit" "$name: the menu does not show"
    wait_log init "$name: the speaker never starts to open the device"
    no_noise "$name"
    if [ $name = slow ]; then
        sleep 2
        rm -f "$HOLD"
        wait_log open "$name: the device never opens once the audio system answers"
    else
        sleep 1.5  # past the second after which a wait for a key lets the speaker rest
    fi
    quit_question_ms "$name"
    [ "$RTT" -le $BOUND_MS ] ||
        fail "$name: Esc brought the quit question after $RTT ms, not within $BOUND_MS ms"
    pass "$name: Esc brought the quit question after $RTT ms (calm: $calm_ms ms)"
    # A ringing with tones asked of a device that is not open: the game's
    # own time, and the keys typed after it reach the prompt.
    keys t
    wait_shown "Zadaj cislo" "$name: the number box does not open"
    keys 111111
    wait_shown "Vlozte nazov" "$name: directory assistance does not answer"
    keys "rosa"
    wait_shown "rosa" "$name: the keys typed at the prompt do not show"
    no_noise "$name"
    keys Enter
    t0=$(now_ms)
    quit_game "$name"
    took=$(($(now_ms) - t0))
    no_noise "$name"
    grep -qx "init done" "$LOG" && [ $name = stuck ] &&
        fail "stuck: the audio system answered, the case proves nothing"
    pass "$name: dialled, typed and ended normally in $took ms from the last key" \
        "($(tr '\n' ' ' <"$LOG"))"
    rm -f "$HOLD"
done
