# Helpers of the terminal tests (sourced, not a test itself).
#
# Each test drives the real program in a tmux server of its own (a private
# socket, no configuration), types with send-keys and reads the screen back
# with capture-pane. Nothing sleeps for a fixed time: every wait polls the
# screen or a file until it shows what is expected, with a timeout, and a
# failure prints its reason and the screen as it was.
#
# The program runs in a pane under a small wrapper that notes the terminal's
# modes (stty -g) before and after, the program's pid and its exit status,
# and then keeps the pane open so that its state can still be read.
#
# Usage, at the top of a test: source "$(dirname "$0")/tmux.bash" "$1"

set -u

BIN=$(realpath "${1:-}" 2>/dev/null || true)
if [ -z "$BIN" ] || [ ! -x "$BIN" ]; then
    echo "FAIL: no program to test at '${1:-}'"
    exit 1
fi
command -v tmux >/dev/null || { echo "FAIL: tmux is not installed"; exit 1; }

export LANG=C.UTF-8
unset LC_ALL LC_CTYPE LC_MESSAGES
TDIR=$(mktemp -d)
TM=(tmux -L "kalmir-$$" -f /dev/null)
PANE=
TIMEOUT=${KALMIR_TERM_TIMEOUT:-10}

# Stops the tmux server and removes the scratch files, however the test ends.
cleanup() {
    "${TM[@]}" kill-server 2>/dev/null
    rm -rf "$TDIR"
}
trap cleanup EXIT

# Ends the test as failed with a reason, showing the screen of the pane.
fail() {
    echo "FAIL: $*"
    if [ -n "$PANE" ]; then
        echo "--- the screen of '$PANE':"
        "${TM[@]}" capture-pane -p -t "$PANE" 2>/dev/null
        echo "---"
    fi
    exit 1
}

# Reports one check as passed.
pass() { echo "ok: $*"; }

cat >"$TDIR/wrap" <<'EOF'
#!/bin/bash
# wrap DIR PROGRAM ARGS...: runs the program in the pane with the standard
# streams that KALMIR_STDIN, KALMIR_STDOUT and KALMIR_STDERR name (default:
# the pane), noting modes, pid and exit status in DIR.
d=$1
shift
ulimit -c 0
stty -g >"$d/before"
echo "before the game"
(
    echo "$BASHPID" >"$d/pid"
    [ -n "${KALMIR_STDIN:-}" ] && exec <"$KALMIR_STDIN"
    [ -n "${KALMIR_STDOUT:-}" ] && exec >"$KALMIR_STDOUT"
    [ -n "${KALMIR_STDERR:-}" ] && exec 2>"$KALMIR_STDERR"
    exec "$@"
)
echo $? >"$d/rc.new"
stty -g >"$d/after"
mv "$d/rc.new" "$d/rc"
echo "after the game"
exec sleep 600
EOF

# start NAME W H [ENV...] -- [ARGS...]: runs the program with ARGS in a new
# session NAME of W x H cells, with environment settings ENV (as for env(1):
# TERM=..., LANG=..., -u TERM); the pane becomes the current one.
start() {
    local name=$1 w=$2 h=$3
    shift 3
    local envs=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        envs+=("$1")
        shift
    done
    shift
    mkdir -p "$TDIR/$name"
    "${TM[@]}" new-session -d -s "$name" -x "$w" -y "$h" \
        env -u LC_ALL "${envs[@]}" bash "$TDIR/wrap" "$TDIR/$name" "$BIN" "$@" ||
        fail "tmux cannot start a session"
    PANE=$name
}

# The pane's screen as text (trailing blanks dropped); -e adds the colours.
screen() { "${TM[@]}" capture-pane -p "$@" -t "$PANE"; }

# A tmux format of the pane, such as #{alternate_on} or #{cursor_flag}.
pane_info() { "${TM[@]}" display -p -t "$PANE" "$1"; }

# Types keys into the pane (tmux key names: Escape, Enter, C-c, or text).
keys() { "${TM[@]}" send-keys -t "$PANE" "$@"; }

# Makes the pane's window W x H cells.
resize() { "${TM[@]}" resize-window -t "$PANE" -x "$1" -y "$2"; }

# wait_for TEXT [WHAT]: waits until the screen shows TEXT.
wait_for() {
    local end=$((SECONDS + TIMEOUT))
    while ! screen | grep -qF -- "$1"; do
        [ $SECONDS -lt $end ] || fail "${2:-the screen never showed '$1'}"
        sleep 0.02
    done
}

# wait_screen FILE WHAT: waits until the screen reads exactly as FILE.
wait_screen() {
    local end=$((SECONDS + TIMEOUT))
    while ! screen | cmp -s - "$1"; do
        if [ $SECONDS -ge $end ]; then
            echo "--- expected:"
            cat "$1"
            screen | diff "$1" - | head -20
            fail "$2"
        fi
        sleep 0.02
    done
}

# wait_file FILE WHAT: waits until FILE exists.
wait_file() {
    local end=$((SECONDS + TIMEOUT))
    while [ ! -e "$1" ]; do
        [ $SECONDS -lt $end ] || fail "$2"
        sleep 0.02
    done
}

# The program's exit status once it has ended, from the wrapper.
exit_status() {
    wait_file "$TDIR/$PANE/rc" "the program in '$PANE' did not end"
    cat "$TDIR/$PANE/rc"
}

# The pid of the program in the current pane.
game_pid() {
    wait_file "$TDIR/$PANE/pid" "the program in '$PANE' did not start"
    cat "$TDIR/$PANE/pid"
}

# Checks that the program in the pane gave the terminal back as it found it:
# the same modes, the normal screen, the cursor shown.
check_restored() {
    local what=$1
    exit_status >/dev/null
    cmp -s "$TDIR/$PANE/before" "$TDIR/$PANE/after" ||
        fail "$what: the terminal's modes changed: '$(cat "$TDIR/$PANE/before")' before, '$(cat "$TDIR/$PANE/after")' after"
    wait_for "after the game" "$what: the wrapper's text after the game does not show"
    [ "$(pane_info '#{alternate_on}')" = 0 ] || fail "$what: the terminal is still on the alternate screen"
    [ "$(pane_info '#{cursor_flag}')" = 1 ] || fail "$what: the cursor was left hidden"
}

# The model's screen from the headless run of KEYS, one line a row, trailing
# blanks dropped, in the first ROWS rows (default 24).
model_screen() {
    "$BIN" --headless --keys "$1" | head -n "${2:-24}" | sed 's/ *$//'
}

# shifted DX DY FILE: FILE's lines moved right by DX and down by DY cells, as
# capture-pane shows them (trailing blanks dropped), padded to H rows.
shifted() {
    local dx=$1 dy=$2 file=$3 h=$4 pad
    pad=$(printf '%*s' "$dx" '')
    {
        for ((i = 0; i < dy; i++)); do echo; done
        sed "s/^/$pad/; s/ *\$//" "$file"
    } | head -n "$h" >"$file.tmp"
    while [ "$(wc -l <"$file.tmp")" -lt "$h" ]; do echo >>"$file.tmp"; done
    cat "$file.tmp"
    rm -f "$file.tmp"
}

# cell_sgr ROW COL: the graphic rendition in force at cell (ROW, COL), 1-based,
# of the coloured capture, as "fg=F bg=B bold=0|1": F and B are SGR colour
# codes as tmux writes them (38;5;N, 31, 93, default, ...). tmux carries the
# rendition over from line to line, so the lines above count too.
cell_sgr() {
    local row=$1 col=$2 line rest seq p r=0
    local fg=default bg=default bold=0 n i
    while IFS= read -r line; do
        r=$((r + 1))
        n=0
        i=0
        while [ $i -lt ${#line} ]; do
            if [ "${line:i:1}" = $'\e' ]; then
                rest=${line:i+2}
                seq=${rest%%m*}
                i=$((i + 3 + ${#seq}))
                local -a ps
                IFS=';' read -r -a ps <<<"$seq"
                [ ${#ps[@]} -eq 0 ] && ps=(0)
                for ((p = 0; p < ${#ps[@]}; p++)); do
                    case ${ps[p]} in
                    0 | '') fg=default bg=default bold=0 ;;
                    1) bold=1 ;;
                    22) bold=0 ;;
                    38) fg="38;5;${ps[p + 2]}" p=$((p + 2)) ;;
                    48) bg="48;5;${ps[p + 2]}" p=$((p + 2)) ;;
                    39) fg=default ;;
                    49) bg=default ;;
                    3? | 9?) fg=${ps[p]} ;;
                    4? | 10?) bg=${ps[p]} ;;
                    esac
                done
                continue
            fi
            n=$((n + 1))
            if [ $r -eq "$row" ] && [ $n -eq "$col" ]; then
                echo "fg=$fg bg=$bg bold=$bold"
                return
            fi
            i=$((i + 1))
        done
        [ $r -lt "$row" ] || break
    done < <(screen -e -N)
    echo "nothing at ($col,$row)"
}
