#!/usr/bin/env bash
# Fuzzes the whole game and the saved story for SECONDS each (default 60;
# `scripts/fuzz.sh 3600` is the long campaign): builds the fuzz targets
# (tests/fuzz) with clang-14, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build/fuzz, replays each target's seed
# corpus, then runs one single-process campaign per target. New corpus finds
# go to build/fuzz/corpus_NAME (never into the repository), findings to
# build/fuzz/findings. Fails on any finding: a crash, a sanitizer report, a
# broken invariant (abort), a leak or a hang (-timeout).
set -euo pipefail
seconds=${1:-60}
case $seconds in '' | *[!0-9]*) echo "usage: $0 SECONDS" >&2; exit 2 ;; esac
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build/fuzz

for tool in clang-14 clang++-14; do
    command -v "$tool" >/dev/null || { echo "fuzz: $tool missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
CC=clang-14 CXX=clang++-14 cmake -S "$top/tests/fuzz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if ! cmake --build "$build" -j2 >"$build/build.log" 2>&1; then
    tail -n 40 "$build/build.log" >&2
    echo "fuzz: building the fuzz target failed" >&2
    exit 1
fi
mkdir -p "$build/findings"
# Findings of an earlier campaign stay for reading; this one must add none.
before=$(find "$build/findings" -type f | wc -l)

flags=(-max_len=4096 -timeout=10 -rss_limit_mb=2048 -dict="$top/tests/fuzz/kalmir.dict"
       -artifact_prefix="$build/findings/" -print_final_stats=1)
status=0
# The targets, each with its seeds and SECONDS of its own: the whole game on
# keys, and the saved story on any bytes. What a target learns stays in
# build/fuzz/corpus_NAME.
targets=(fuzz_game:corpus fuzz_save:corpus_save)
for entry in "${targets[@]}"; do
    target=${entry%%:*}
    seeds=$top/tests/fuzz/${entry#*:}
    log=$build/$target.log
    learned=$build/corpus_${target#fuzz_}
    mkdir -p "$learned"
    tstatus=0
    # Every seed once: they are the roads and the edge cases, and must pass.
    "$build/$target" "${flags[@]}" -runs=0 "$seeds" >"$log" 2>&1 || tstatus=$?
    if [ "$tstatus" -eq 0 ]; then
        "$build/$target" "${flags[@]}" -max_total_time="$seconds" "$learned" "$seeds" >>"$log" 2>&1 || tstatus=$?
    fi
    echo "$target:"
    grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" || true
    if [ "$tstatus" -ne 0 ]; then
        grep -E 'ERROR|KALMIR|SUMMARY|Test unit written' "$log" >&2 || true
        echo "fuzz: $target: FINDING (status $tstatus); see $log" >&2
        status=$tstatus
    fi
done
after=$(find "$build/findings" -type f | wc -l)
if [ "$status" -ne 0 ] || [ "$after" -ne "$before" ]; then
    echo "fuzz: FINDING (status $status); see $build/*.log and $build/findings" >&2
    exit 1
fi
echo "fuzz: no findings in ${seconds}s"
