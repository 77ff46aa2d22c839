#!/bin/bash
# The speaker alone through SDL's disk audio driver: plays the dial pulses of
# 244-442 and a two-ring ringing with real pauses, then checks the recording.
#   play_disk.sh PLAY ANALYZE [--report]
set -u
play=$1 analyze=$2
shift 2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

digits=244442
steps=""
for ((d = 0; d < ${#digits}; d++)); do
    n=${digits:d:1}
    [ "$n" = 0 ] && n=10
    steps+="0:1,"
    for ((p = 0; p < n; p++)); do steps+="392:70,0:60,"; done
done
steps+="0:1005,349:1502,0:633,349:1533,0:200"

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$dir/out.raw "$play" "$steps"
status=$?
if [ $status -ne 0 ]; then
    echo "FAIL: the speaker did not open the disk driver (status $status)"
    exit 1
fi
"$analyze" "$dir/out.raw" --rate 48000 --digits $digits --ringing 1005,1502,633,1533 "$@"
