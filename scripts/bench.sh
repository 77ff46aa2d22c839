#!/usr/bin/env bash
# Runs the benchmarks (not tests) and prints their table: the game built for
# release, driven in pseudo-terminals beside the curses floor, then the save,
# the first dial pulse on SDL's disk driver and the tone lengths of
# bench/tones.sh where those exist. Takes about two minutes; figures on a
# shared or busy machine are noisy, so the machine's cores and load are
# printed with them.
#
# The benchmarks never touch the player's files: every program they start
# has a folder of its own, removed afterwards (and the game --no-save). The
# last row checks that $XDG_STATE_HOME and ~/.local/state were left as they
# were found. A row that measured nothing says "no data" and counts as
# missed; the status is 1 when any row missed its goal.
#
#   scripts/bench.sh [BUILD_DIR]      default: build/bench
#
# Environment: KALMIR_BENCH_KEYS (keys of the latency run, default 1000),
# KALMIR_BENCH_IDLE (seconds of each idle run, default 10), KALMIR_BENCH_ONLY
# (a comma list of latency,output,idle,timing,start,stall), JOBS (the build's
# jobs, default one a core).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build/bench}
jobs=${JOBS:-$(nproc)}
mkdir -p "$build"
build=$(cd "$build" && pwd)
log="$build/bench.log"

# What the player's state folders hold: every entry with its size and time.
states=("${XDG_STATE_HOME:-$HOME/.local/state}" "$HOME/.local/state")
snapshot() {
    local d
    for d in "${states[@]}"; do
        if [ -e "$d" ]; then
            find "$d" -printf '%p %s %T@\n' 2>/dev/null | sort
        else
            echo "$d absent"
        fi
    done
}
found=$(snapshot)

echo "building in $build (Release) ..." >&2
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release >"$log" 2>&1 || { cat "$log"; exit 1; }
cmake --build "$build" -j"$jobs" --target bench >>"$log" 2>&1 || { cat "$log"; exit 1; }
tones=
if [ -f "$top/bench/tones.sh" ]; then
    # The sound benchmark needs the analyser of the sound tests.
    cmake --build "$build" -j"$jobs" --target sound_analyze >>"$log" 2>&1 && tones=yes
fi

missed=0
load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "KALMIR benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(load) at the start"
echo
"$build/bench/kalmir_bench" \
    --kalmir "$build/kalmir" \
    --floor "$build/bench/bench_floor" \
    --writes "$build/bench/libbench_writes.so" \
    --road "$build/bench/road.keys" \
    --keys "${KALMIR_BENCH_KEYS:-1000}" \
    --idle "${KALMIR_BENCH_IDLE:-10}" \
    --only "${KALMIR_BENCH_ONLY:-latency,output,idle,timing,start,stall}" 2>>"$log" ||
    missed=$((missed + 1))
echo "(*) SDL's dummy audio driver standing in for a sound card"
echo
"$build/bench/bench_save" || missed=$((missed + 1))
if [ -x "$build/bench/bench_tone" ]; then
    echo
    "$build/bench/bench_tone" || missed=$((missed + 1))
fi
if [ -n "$tones" ]; then
    echo
    echo "tone lengths (bench/tones.sh):"
    bash "$top/bench/tones.sh" "$build" || { echo "bench/tones.sh failed (status $?)"; missed=$((missed + 1)); }
elif [ -f "$top/bench/tones.sh" ]; then
    echo
    echo "tone lengths: no data (the sound analyser did not build, see $log)   MISSED"
    missed=$((missed + 1))
fi
echo
if [ "$(snapshot)" = "$found" ]; then
    echo "the player's files (${states[*]}): left as found   met"
else
    echo "the player's files (${states[*]}): CHANGED   MISSED"
    diff <(echo "$found") <(snapshot) | sed 's/^/    /' || true
    missed=$((missed + 1))
fi
echo
echo "load $(load) at the end"
if [ "$missed" -gt 0 ]; then
    echo "$missed of the benchmarks missed a goal or measured nothing"
    exit 1
fi
