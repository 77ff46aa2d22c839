#!/usr/bin/env bash
# Runs the benchmarks (not tests) and prints their table: the game built for
# release, driven in pseudo-terminals beside the curses floor, and then the
# tone lengths of bench/tones.sh where that exists. Takes about a minute and
# a half; figures on a shared or busy machine are noisy, so the machine's
# cores and load are printed with them.
#
#   scripts/bench.sh [BUILD_DIR]      default: build/bench
#
# Environment: KALMIR_BENCH_KEYS (keys of the latency run, default 1000),
# KALMIR_BENCH_IDLE (seconds of each idle run, default 10), KALMIR_BENCH_ONLY
# (a comma list of latency,output,idle,timing,start).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build/bench}
mkdir -p "$build"
build=$(cd "$build" && pwd)
log="$build/bench.log"

echo "building in $build (Release) ..." >&2
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release >"$log" 2>&1 || { cat "$log"; exit 1; }
cmake --build "$build" -j2 --target bench >>"$log" 2>&1 || { cat "$log"; exit 1; }
tones=
if [ -f "$top/bench/tones.sh" ]; then
    # The sound benchmark needs the analyser of the sound tests.
    cmake --build "$build" -j2 --target sound_analyze >>"$log" 2>&1 && tones=yes
fi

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
    --only "${KALMIR_BENCH_ONLY:-latency,output,idle,timing,start,stall}" 2>>"$log" || status=$?
echo "(*) SDL's dummy audio driver standing in for a sound card"
echo
"$build/bench/bench_save" || echo "bench/save.cpp failed (status $?)"
if [ -n "$tones" ]; then
    echo
    echo "tone lengths (bench/tones.sh):"
    bash "$top/bench/tones.sh" "$build" || echo "bench/tones.sh failed (status $?)"
elif [ -f "$top/bench/tones.sh" ]; then
    echo
    echo "tone lengths: not measured (the sound analyser did not build, see $log)"
fi
echo
echo "load $(load) at the end"
exit "${status:-0}"
