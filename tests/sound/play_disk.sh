#!/bin/bash
# The speaker alone through SDL's disk audio driver: plays the dial pulses of
# 244-442 and a two-ring ringing with real pauses, as the console times them,
# then a tone that is still sounding when the speaker closes, and checks the
# recording in real time (see pace.sh).
#   play_disk.sh PLAY ANALYZE [analyser options such as --report --list]
set -u
play=$1 analyze=$2
shift 2
here=$(dirname "$0")
source "$here/pace.sh"
dir=$(mktemp -d)
export HOME=$dir
# The player ends with the test, however the test ends.
trap 'kill -KILL $(jobs -p) 2>/dev/null; rm -rf "$dir"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 141' PIPE
trap 'exit 143' TERM
raw=$dir/out.raw

digits=244442
steps="0:500,"  # the driver settles first
for ((d = 0; d < ${#digits}; d++)); do
    n=${digits:d:1}
    [ "$n" = 0 ] && n=10
    steps+="0:1,"
    for ((p = 0; p < n; p++)); do steps+="392:70,0:60,"; done
done
steps+="0:1005,349:1502,0:633,349:1533,0:200,349:300"  # the last tone sounds at the close

# The exact shape of the tones (whole, at pitch, placed to the sample) is
# proved on a clock the tests control (sound_tests); this recording checks the
# real device, with bounds that a loaded machine meets: SDL's disk driver paces
# itself with sleeps. A busy machine can still hold up the recording thread;
# an attempt that fails is told and made again, at most three in all.
for attempt in 1 2 3; do
    rm -f "$raw"
    pace_notes=()
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$raw "$play" "$steps" &
    pid=$!
    while kill -0 $pid 2>/dev/null; do
        pace_note "$raw"
        sleep 0.05
    done
    wait $pid
    status=$?
    if [ $status -ne 0 ]; then
        echo "FAIL: the speaker did not open the disk driver (status $status)"
        exit 1
    fi
    pace=$(pace_value 2 48000) || { echo "FAIL: the recording did not grow"; exit 1; }
    echo "attempt $attempt, disk driver pace: $pace"
    # After the last pulse: its own 60 ms pause and the 1005 ms before the
    # ring. The tone cut by the close must fade out like every other.
    "$analyze" "$raw" --rate 48000 --pace "$pace" --digits $digits \
        --ringing 1065,1502,633,1533,200,300 --tol 15 --mean-tol 5 --ring-tol 40 "$@" && exit 0
done
echo "FAIL: the tones are not as wanted in any of three attempts"
exit 1
