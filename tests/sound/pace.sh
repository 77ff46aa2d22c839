# The pace of SDL's disk audio driver, sourced by the sound tests.
#
# The disk driver writes one buffer and then sleeps for about its length, so
# its recording runs a few per cent slower or faster than the wall clock,
# differently on every machine. The tests therefore measure it: while the
# program runs they note, now and then, the file's size against the monotonic
# clock; the pace is recorded seconds per wall-clock second over those notes,
# which the analyser uses to turn samples into real time.

pace_notes=()

# Notes the size of the recording $1 now (nothing while it is still empty).
pace_note() {
    local size
    size=$(stat -c %s "$1" 2>/dev/null) || return 0
    [ "$size" -gt 0 ] && pace_notes+=("$(date +%s%N) $size")
    return 0
}

# Prints the pace for samples of $1 bytes at $2 Hz: the slope of size over
# time, fitted by least squares through the notes up to the last one that a
# later note shows to have been taken while the driver was still writing. The
# file grows in steps of the C library's buffer (4 KiB, some 40 ms), which a
# fit through all the notes averages out where two end points would not.
# Fails when those notes span less than two seconds.
pace_value() {
    printf '%s\n' "${pace_notes[@]}" | awk -v bytes="$1" -v rate="$2" '
        { t[NR] = $1; s[NR] = $2 }
        END {
            k = 0
            for (i = 1; i < NR; i++) if (s[i] < s[NR]) k = i
            if (k < 3 || (t[k] - t[1]) / 1e9 < 2) exit 1
            for (i = 1; i <= k; i++) {
                x = (t[i] - t[1]) / 1e9; y = s[i] / bytes / rate
                n++; sx += x; sy += y; sxx += x * x; sxy += x * y
            }
            printf "%.4f\n", (n * sxy - sx * sy) / (n * sxx - sx * sx)
        }'
}
