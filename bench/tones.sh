#!/bin/bash
# Benchmark (not a test): how exactly the dial pulses sound. The real program
# in a real terminal (tmux) dials one number with SDL's disk audio driver
# recording; the recording, turned into real time by the driver's measured
# pace, is compared tone by tone with what the game asked for: 70 ms pulses,
# 60 ms pauses within a digit, 61 ms from digit to digit (then the ringing).
# Prints, for each kind of tone and silence, the lengths measured and their
# error against the asked length: the mean and the worst, in ms.
#
#   bash bench/tones.sh BUILD_DIR [NUMBER]     NUMBER: six digits of a line
#                                              that rings, default 987789
#
# Needs tmux and a build of kalmir and the analyser in BUILD_DIR
# (cmake --build BUILD_DIR --target kalmir sound_analyze).
build=$(realpath "${1:-}" 2>/dev/null)
number=${2:-987789}
if [ -z "$build" ] || [ ! -x "$build/kalmir" ] || [ ! -x "$build/tests/sound/analyze" ]; then
    echo "usage: bash bench/tones.sh BUILD_DIR [NUMBER]   (BUILD_DIR with kalmir and tests/sound/analyze)"
    exit 2
fi
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tests/sound/dial.bash" "$build/kalmir"
TIMEOUT=60
# The game's home is a scratch folder too (its state folder already is):
# nothing it or the audio system writes lands among the caller's files.
export HOME=$TDIR/home
mkdir -p "$HOME"

plan=$(ring_plan "$number")
[ -n "$plan" ] || fail "$number does not ring (the headless run logs no ringing)"
dial_record bench "$number"
pace=$(pace_value 2 48000) || fail "the disk recording did not grow for two seconds"
pulses=0
for ((d = 0; d < ${#number}; d++)); do
    n=${number:d:1}
    pulses=$((pulses + (n == 0 ? 10 : n)))
done
echo "dial pulses of $number: $pulses; disk driver pace $pace (recorded s per real s);" \
    "load $(cut -d' ' -f1-3 /proc/loadavg)"
# The status is the analyser's: 1 when a tone is off by more than 5 ms
# (a ring by more than 20), which scripts/bench.sh counts as a miss.
"$build/tests/sound/analyze" "$RAW" --rate 48000 --pace "$pace" --digits "$number" --ringing "$plan" \
    --tol 5 --ring-tol 20 --report
