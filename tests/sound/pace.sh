# The pace of SDL's disk audio driver, sourced by the sound tests.
#
# The disk driver writes one buffer and then sleeps for about its length, so
# its recording runs a few per cent slower or faster than the wall clock,
# differently on every machine. The tests therefore measure it: while the
# program runs they note, now and then, the file's size against the monotonic
# clock; the pace is recorded seconds per wall-clock second between the first
# and the last note, which the analyser uses to turn samples into real time.

pace_notes=()

# Notes the size of the recording $1 now (nothing while it is still empty).
pace_note() {
    local size
    size=$(stat -c %s "$1" 2>/dev/null) || return 0
    [ "$size" -gt 0 ] && pace_notes+=("$(date +%s%N) $size")
    return 0
}

# Prints the pace for samples of $1 bytes at $2 Hz, between the first note
# and the last one that a later note shows to have been taken while the
# driver was still writing; fails when those span less than two seconds.
pace_value() {
    printf '%s\n' "${pace_notes[@]}" | awk -v bytes="$1" -v rate="$2" '
        { t[NR] = $1; s[NR] = $2 }
        END {
            k = 0
            for (i = 1; i < NR; i++) if (s[i] < s[NR]) k = i
            if (k < 2) exit 1
            wall = (t[k] - t[1]) / 1e9
            if (wall < 2) exit 1
            printf "%.4f\n", (s[k] - s[1]) / bytes / rate / wall
        }'
}
