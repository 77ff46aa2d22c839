#!/usr/bin/env bash
# Fuzzes every target below for SECONDS each (default 60; `scripts/fuzz.sh
# 3600` is the long campaign): builds the fuzz targets (tests/fuzz) with
# clang-14, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer in
# build/fuzz, and for each target replays its seeds, then runs one
# single-process campaign. A target's seeds are tests/fuzz/corpus for the
# game and tests/fuzz/corpus_NAME for fuzz_NAME, its dictionary
# tests/fuzz/kalmir.dict for the game and tests/fuzz/NAME.dict for fuzz_NAME
# (each used where it exists). New corpus finds go to build/fuzz/corpus_NAME
# (never into the repository), findings to build/fuzz/findings. Fails on any
# finding: a crash, a sanitizer report, a broken invariant (abort), a leak or
# a hang (-timeout). JOBS: the build's jobs (default one a core).
set -euo pipefail
# The targets, in the order they run.
targets=(fuzz_game fuzz_keys fuzz_save)
seconds=${1:-60}
case $seconds in '' | *[!0-9]*) echo "usage: $0 SECONDS" >&2; exit 2 ;; esac
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build/fuzz

for tool in clang-14 clang++-14; do
    command -v "$tool" >/dev/null || { echo "fuzz: $tool missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
CC=clang-14 CXX=clang++-14 cmake -S "$top/tests/fuzz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if ! cmake --build "$build" -j"${JOBS:-$(nproc)}" >"$build/build.log" 2>&1; then
    tail -n 40 "$build/build.log" >&2
    echo "fuzz: building the fuzz targets failed" >&2
    exit 1
fi
mkdir -p "$build/findings"

# Fuzzes target $1 for $seconds; fails on a finding.
campaign() {
    local target=$1 name=${1#fuzz_}
    local seeds=$top/tests/fuzz/corpus_$name dict=$top/tests/fuzz/$name.dict
    if [ "$target" = fuzz_game ]; then
        seeds=$top/tests/fuzz/corpus
        dict=$top/tests/fuzz/kalmir.dict
    fi
    local corpus=$build/corpus_$name log=$build/$target.log
    mkdir -p "$corpus"
    local dirs=("$corpus")
    [ -d "$seeds" ] && dirs+=("$seeds")
    local flags=(-max_len=4096 -timeout=10 -rss_limit_mb=2048
                 -artifact_prefix="$build/findings/$target-" -print_final_stats=1)
    [ -f "$dict" ] && flags+=(-dict="$dict")
    # Findings of an earlier campaign stay for reading; this one must add none.
    local before after status=0
    before=$(find "$build/findings" -type f | wc -l)
    # Every seed once: they are the roads and the edge cases, and must pass.
    if [ -d "$seeds" ]; then
        "$build/$target" "${flags[@]}" -runs=0 "$seeds" >"$log" 2>&1 || status=$?
    else
        : >"$log"
    fi
    if [ "$status" -eq 0 ]; then
        "$build/$target" "${flags[@]}" -max_total_time="$seconds" "${dirs[@]}" >>"$log" 2>&1 || status=$?
    fi
    after=$(find "$build/findings" -type f | wc -l)
    echo "$target:"
    grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" || true
    if [ "$status" -ne 0 ] || [ "$after" -ne "$before" ]; then
        grep -E 'ERROR|KALMIR invariant|SUMMARY|Test unit written' "$log" >&2 || true
        echo "fuzz: FINDING in $target (status $status); see $log and $build/findings" >&2
        return 1
    fi
}

for t in "${targets[@]}"; do
    campaign "$t" || exit 1
done
echo "fuzz: no findings in ${seconds}s for each of ${targets[*]}"
