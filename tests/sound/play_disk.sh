#!/bin/bash
# The speaker alone through SDL's disk audio driver: plays the dial pulses of
# 244-442 and a two-ring ringing with real pauses, as the console times them,
# then checks the recording in real time (see pace.sh).
#   play_disk.sh PLAY ANALYZE [analyser options such as --report --list]
set -u
play=$1 analyze=$2
shift 2
here=$(dirname "$0")
source "$here/pace.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
raw=$dir/out.raw

digits=244442
steps="0:500,"  # the driver settles first
for ((d = 0; d < ${#digits}; d++)); do
    n=${digits:d:1}
    [ "$n" = 0 ] && n=10
    steps+="0:1,"
    for ((p = 0; p < n; p++)); do steps+="392:70,0:60,"; done
done
steps+="0:1005,349:1502,0:633,349:1533,0:200"

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$raw "$play" "$steps" &
pid=$!
while kill -0 $pid 2>/dev/null; do
    pace_note "$raw"
    sleep 0.1
done
wait $pid
status=$?
if [ $status -ne 0 ]; then
    echo "FAIL: the speaker did not open the disk driver (status $status)"
    exit 1
fi
pace=$(pace_value 2 48000) || { echo "FAIL: the recording did not grow"; exit 1; }
echo "disk driver pace: $pace"
# After the last pulse: its own 60 ms pause and the 1005 ms before the ring.
"$analyze" "$raw" --rate 48000 --pace "$pace" --digits $digits --ringing 1065,1502,633,1533 "$@"
