# Helpers of the terminal tests (sourced, not a test itself).
#
# Each test drives the real program in a tmux server of its own (a private
# socket, no configuration), types with send-keys and reads the screen back
# with capture-pane. Nothing sleeps for a fixed time: every wait polls the
# screen, a file or a process until it shows what is expected, with a
# timeout, and a failure prints its reason and the screen as it was.
#
# The program runs in a pane under a small wrapper that notes the terminal's
# modes (stty -g) before and after, the program's pid, its exit status and
# whether a signal ended it, and then keeps the pane open so that its state
# can still be read.
#
# The system's terminal database may lack a 16-colour type, so the tests
# compile their own, xterm-16color (xterm with the bright colours as SGR
# 90-97 and 100-107), into a private directory searched first.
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
unset LC_ALL LC_CTYPE LC_MESSAGES LANGUAGE
TDIR=$(mktemp -d)
# The program saves its story here, never in the user's: outside a pane in
# $TDIR/state, in a pane in a state folder of the pane's own (start), and
# what it would keep under HOME in a HOME of the test's own.
export XDG_STATE_HOME=$TDIR/state HOME=$TDIR/home
mkdir -p "$HOME"
TM=(tmux -L "kalmir-term-$$" -f /dev/null)
PANE=
TIMEOUT=${KALMIR_TERM_TIMEOUT:-10}
STALLED=  # the pid of the tmux server while stall() keeps it stopped
SERVER=   # the pid of the tmux server, once it runs, and its socket
SOCKET=

# Notes the pane of session NAME, whose first process leads a session of
# the kernel's that everything started in the pane belongs to.
note_session() {
    [ -n "$SERVER" ] || read -r SERVER SOCKET < <("${TM[@]}" display -p '#{pid} #{socket_path}' 2>/dev/null)
    "${TM[@]}" display -p -t "$1" '#{pane_pid}' >>"$TDIR/sessions" 2>/dev/null
}

# Kills every process left in the sessions of the panes (programs that
# ignore the hang-up a closed pane sends, or that spin in a signal handler),
# then the tmux server, should it still run, and removes its socket.
end_sessions() {
    [ -s "$TDIR/sessions" ] && perl -e '
        my %ours = map { $_ => 1 } @ARGV;
        for my $stat (glob "/proc/[0-9]*/stat") {
            open(my $f, "<", $stat) or next;
            my $line = <$f> // next;
            my ($pid) = $stat =~ m{/proc/(\d+)/};
            kill "KILL", $pid if $line =~ /.*\) \S+ -?\d+ -?\d+ (\d+) / && $ours{$1};
        }' $(cat "$TDIR/sessions")
    [ -n "$SERVER" ] && running "$SERVER" && kill -KILL "$SERVER"
    [ -z "$SOCKET" ] || rm -f "$SOCKET"
    return 0
}

# Stops the tmux server and everything the panes started, and removes the
# scratch files, however the test ends: passed, failed, or told to stop.
cleanup() {
    [ -z "$STALLED" ] || kill -CONT "$STALLED" 2>/dev/null
    timeout 10 "${TM[@]}" kill-server 2>/dev/null
    end_sessions
    rm -rf "$TDIR" 2>/dev/null || { sleep 0.2; rm -rf "$TDIR"; }
}
trap cleanup EXIT
# A signal that ends the test still cleans up: bash runs the EXIT trap only
# for an exit, so each becomes one (a closed pipe, SIGPIPE, among them).
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 141' PIPE
trap 'exit 143' TERM

# Ends the test as failed with a reason, showing the screen of the pane.
fail() {
    echo "FAIL: $*"
    unstall
    if [ -n "$PANE" ]; then
        echo "--- the screen of '$PANE':"
        "${TM[@]}" capture-pane -p -t "$PANE" 2>/dev/null
        echo "---"
    fi
    exit 1
}

# Reports one check as passed.
pass() { echo "ok: $*"; }

mkdir -p "$TDIR/terminfo"
cat >"$TDIR/xterm-16color.ti" <<'EOF'
xterm-16color|xterm with 16 colours,
	colors#16, pairs#256,
	setab=\E[%?%p1%{8}%<%t%p1%{40}%+%e%p1%{92}%+%;%dm,
	setaf=\E[%?%p1%{8}%<%t%p1%{30}%+%e%p1%{82}%+%;%dm,
	use=xterm,
EOF
tic -x -o "$TDIR/terminfo" "$TDIR/xterm-16color.ti" 2>"$TDIR/tic.err" ||
    { cat "$TDIR/tic.err"; echo "FAIL: tic cannot compile the 16-colour terminal type"; exit 1; }
export TERMINFO_DIRS="$TDIR/terminfo:"

cat >"$TDIR/reap.pl" <<'EOF'
# reap.pl DIR PROGRAM ARGS...: runs the program as its child, notes the
# child's pid in DIR/pid and how it ended in DIR/end ("exit N" or "signal N",
# which a shell's status of 128 + N cannot tell apart), and exits with the
# status a shell would report. Signals of the keyboard, a hang-up and
# SIGTERM are the child's alone: ignored here, given back to the child
# (KALMIR_NOHUP=1: SIGHUP stays ignored in the child, as nohup leaves it).
# Every time the child stops, DIR/stopped gets a line, and this stops too,
# once the child has (so a shell running this as a job sees the job stop
# when the child is done with the terminal, not at once). With KALMIR_JOB=1
# the child is a job of its own in the foreground instead, as a shell with
# job control starts it, and this goes on waiting while it is stopped;
# unlike a shell, nothing here touches the terminal meanwhile.
use strict;
use warnings;
use POSIX qw(:sys_wait_h);
my $d = shift @ARGV;
my $job = ($ENV{KALMIR_JOB} // '') eq '1';
my @own = qw(INT QUIT HUP TERM TSTP TTOU);
$SIG{$_} = 'IGNORE' for @own;
my $pid = fork() // die "reap.pl: fork: $!\n";
if ($pid == 0) {
    if ($job) {
        POSIX::setpgid(0, 0);
        POSIX::tcsetpgrp(0, $$);    # SIGTTOU is still ignored here
    }
    $SIG{$_} = 'DEFAULT' for @own;
    $SIG{HUP} = 'IGNORE' if ($ENV{KALMIR_NOHUP} // '') eq '1';
    exec { $ARGV[0] } @ARGV or die "reap.pl: cannot run $ARGV[0]: $!\n";
}
if ($job) {
    POSIX::setpgid($pid, $pid);
    POSIX::tcsetpgrp(0, $pid);
}
open(my $pf, '>', "$d/pid.new") or die "reap.pl: $d/pid.new: $!\n";
print $pf "$pid\n";
close $pf;
rename "$d/pid.new", "$d/pid";
my $status;
for (;;) {
    my $r = waitpid($pid, WUNTRACED);
    die "reap.pl: waitpid: $!\n" if $r != $pid;
    $status = ${^CHILD_ERROR_NATIVE};    # $? shows a stopped child as 0
    last unless WIFSTOPPED($status);
    open(my $sf, '>>', "$d/stopped") or die "reap.pl: $d/stopped: $!\n";
    print $sf "stopped by signal ", WSTOPSIG($status), "\n";
    close $sf;
    kill 'STOP', $$ unless $job;
}
POSIX::tcsetpgrp(0, POSIX::getpgrp()) if $job;
my $how = WIFSIGNALED($status) ? "signal " . WTERMSIG($status) : "exit " . WEXITSTATUS($status);
open(my $ef, '>', "$d/end.new") or die "reap.pl: $d/end.new: $!\n";
print $ef "$how\n";
close $ef;
rename "$d/end.new", "$d/end";
exit(WIFSIGNALED($status) ? 128 + WTERMSIG($status) : WEXITSTATUS($status));
EOF

cat >"$TDIR/wrap" <<'EOF'
#!/bin/bash
# wrap DIR PROGRAM ARGS...: runs the program in the pane with the standard
# streams that KALMIR_STDIN, KALMIR_STDOUT and KALMIR_STDERR name (default:
# the pane), under reap.pl beside this file, noting modes, pid, exit status,
# how it ended and the flags of the terminal's open file (which the
# program's standard output shares with the wrapper's) in DIR. The wrapper
# outlives the signals of the keyboard and a hang-up long enough to note the
# status; without a terminal it then ends.
d=$1
shift
ulimit -c 0
trap : HUP INT QUIT
stty -g >"$d/before"
echo "before the game"
(
    [ -n "${KALMIR_STDIN:-}" ] && exec <"$KALMIR_STDIN"
    [ -n "${KALMIR_STDOUT:-}" ] && exec >"$KALMIR_STDOUT"
    [ -n "${KALMIR_STDERR:-}" ] && exec 2>"$KALMIR_STDERR"
    exec perl "${0%/*}/reap.pl" "$d" "$@"
)
echo $? >"$d/rc.new"
awk '/^flags:/ { print $2 }' "/proc/$$/fdinfo/1" >"$d/flags"
stty -g >"$d/after" 2>/dev/null
mv "$d/rc.new" "$d/rc"
[ -s "$d/after" ] || exit 0
echo "after the game"
exec sleep 600
EOF

# start NAME W H [ENV...] -- [ARGS...]: runs the program with ARGS in a new
# session NAME of W x H cells, with environment settings ENV (as for env(1):
# TERM=..., LANG=..., -u TERM); the pane becomes the current one. The
# variables by which terminals announce more colours than their TERM
# (XTERM_VERSION, VTE_VERSION, KONSOLE_VERSION, COLORTERM) are left out of
# what the tests' own terminal passes on, unless ENV sets them.
start() {
    local name=$1 w=$2 h=$3
    shift 3
    local unsets=() sets=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        if [ "$1" = -u ]; then
            unsets+=(-u "$2")
            shift
        else
            sets+=("$1")
        fi
        shift
    done
    shift
    mkdir -p "$TDIR/$name"
    # A state folder of its own, so that no saved story of another run (or
    # of the user's) is offered; a test may still name one in ENV.
    local state
    state=$(mktemp -d "$TDIR/state.XXXXXX")
    "${TM[@]}" new-session -d -s "$name" -x "$w" -y "$h" \
        env -u LC_ALL -u XTERM_VERSION -u VTE_VERSION -u KONSOLE_VERSION -u COLORTERM \
        "${unsets[@]}" TERMINFO_DIRS="$TERMINFO_DIRS" XDG_STATE_HOME="$state" "${sets[@]}" \
        bash "$TDIR/wrap" "$TDIR/$name" "$BIN" "$@" ||
        fail "tmux cannot start a session"
    note_session "$name"
    PANE=$name
}

# start_shell NAME W H: an interactive shell with job control in a new
# session NAME of W x H cells, its prompt "$ "; the pane becomes the current
# one. Type commands into it with keys.
start_shell() {
    local name=$1 w=$2 h=$3
    mkdir -p "$TDIR/$name"
    "${TM[@]}" new-session -d -s "$name" -x "$w" -y "$h" \
        env -u LC_ALL TERMINFO_DIRS="$TERMINFO_DIRS" PS1='$ ' TERM=screen-256color \
        bash --norc --noprofile -i || fail "tmux cannot start a shell"
    note_session "$name"
    PANE=$name
    wait_for '$' "the shell in '$name' shows no prompt"
}

# The pane's screen as text (trailing blanks dropped); -e adds the colours.
screen() { "${TM[@]}" capture-pane -p "$@" -t "$PANE"; }

# A tmux format of the pane, such as #{alternate_on} or #{cursor_flag}.
pane_info() { "${TM[@]}" display -p -t "$PANE" "$1"; }

# Types keys into the pane (tmux key names: Escape, Enter, C-c, or text).
keys() { "${TM[@]}" send-keys -t "$PANE" "$@"; }

# Sends raw bytes, given in hexadecimal, to the pane as if typed.
hex_keys() { "${TM[@]}" send-keys -t "$PANE" -H "$@"; }

# Makes the pane's window W x H cells.
resize() { "${TM[@]}" resize-window -t "$PANE" -x "$1" -y "$2"; }

# Copies everything the program writes to the pane from now on into FILE.
record_output() { "${TM[@]}" pipe-pane -O -t "$PANE" "cat >>'$1'"; }

# wait_for TEXT [WHAT]: waits until the screen shows TEXT.
wait_for() {
    local end=$((SECONDS + TIMEOUT))
    while ! screen | grep -qF -- "$1"; do
        [ $SECONDS -lt $end ] || fail "${2:-the screen never showed '$1'}"
        sleep 0.02
    done
}

# wait_gone TEXT [WHAT]: waits until the screen no longer shows TEXT.
wait_gone() {
    local end=$((SECONDS + TIMEOUT))
    while screen | grep -qF -- "$1"; do
        [ $SECONDS -lt $end ] || fail "${2:-the screen still shows '$1'}"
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

# wait_until WHAT COMMAND...: waits until COMMAND succeeds; fails with WHAT
# when it has not within the timeout.
wait_until() {
    local what=$1 end=$((SECONDS + TIMEOUT))
    shift
    until "$@"; do
        [ $SECONDS -lt $end ] || fail "$what"
        sleep 0.02
    done
}

# wait_file FILE WHAT: waits until FILE exists.
wait_file() { wait_until "$2" test -e "$1"; }

# True while process PID runs (a zombie has ended).
running() {
    local state
    state=$(sed 's/.*) //; s/ .*//' "/proc/$1/stat" 2>/dev/null) || return 1
    [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

# True once process PID has ended.
ended() { ! running "$1"; }

# wait_ended PID WHAT: waits until process PID has ended.
wait_ended() { wait_until "$2" ended "$1"; }

# The program's exit status once it has ended, from the wrapper.
exit_status() {
    wait_file "$TDIR/$PANE/rc" "the program in '$PANE' did not end"
    cat "$TDIR/$PANE/rc"
}

# How the program ended, from the kernel's report of it: "signal N" when
# signal N ended it, else "exit N".
ending() {
    wait_file "$TDIR/$PANE/end" "the program in '$PANE' did not end"
    cat "$TDIR/$PANE/end"
}

# The pid of the program in the current pane.
game_pid() {
    wait_file "$TDIR/$PANE/pid" "the program in '$PANE' did not start"
    cat "$TDIR/$PANE/pid"
}

# The terminal's modes (stty -g) of the current pane, read from outside: by
# this script, not by anything running in the pane.
outside_modes() { stty -g -F "$(pane_info '#{pane_tty}')"; }

# The numbers of the system calls that the checks below look for.
read -r SYS_WRITE SYS_PPOLL < <(perl -e 'require "syscall.ph"; print &SYS_write, " ", &SYS_ppoll, "\n"' 2>/dev/null)
[ -n "${SYS_PPOLL:-}" ] || { echo "FAIL: perl knows no system call numbers (syscall.ph)"; exit 1; }

# The system call in which process PID's main thread sits, as "NUMBER ARG1
# ARG2 ARG3" (decimal numbers), or "running".
in_syscall() {
    local nr a1 a2 a3 rest
    read -r nr a1 a2 a3 rest <"/proc/$1/syscall" 2>/dev/null || { echo gone; return; }
    [ "$nr" = running ] && { echo running; return; }
    echo "$((nr)) $((a1)) $((a2)) $((a3))"
}

# True while process PID waits for a key without a deadline (a pause, a
# tone or the wait of a lone Esc has one).
waiting_for_key() {
    local nr a1 a2 a3
    read -r nr a1 a2 a3 <<<"$(in_syscall "$1")"
    [ "$nr" = "$SYS_PPOLL" ] && [ "$a3" = 0 ]
}

# wait_key_wait PID WHAT: waits until process PID waits for a key.
wait_key_wait() { wait_until "$2" waiting_for_key "$1"; }

# True while process PID sits in a write to its standard output (fd 1).
writing_out() {
    local nr a1 a2 a3
    read -r nr a1 a2 a3 <<<"$(in_syscall "$1")"
    [ "$nr" = "$SYS_WRITE" ] && [ "$a1" = 1 ]
}

# Stops the tmux server, so that nothing reads what the programs write to
# their terminals any more: a terminal that has stopped reading. No tmux
# command may run until unstall(), which continues it.
stall() {
    STALLED=$("${TM[@]}" display -p '#{pid}') || fail "tmux tells no pid"
    kill -STOP "$STALLED"
}
unstall() {
    [ -z "$STALLED" ] || kill -CONT "$STALLED"
    STALLED=
}

# Checks that the program in the pane gave the terminal back as it found it:
# the same modes, reads and writes that block (no O_NONBLOCK left on the
# open file, where the next program's reads would fail), the normal screen,
# the cursor shown.
check_restored() {
    local what=$1 flags
    wait_file "$TDIR/$PANE/rc" "$what: the program did not end"
    cmp -s "$TDIR/$PANE/before" "$TDIR/$PANE/after" ||
        fail "$what: the terminal's modes changed: '$(cat "$TDIR/$PANE/before")' before, '$(cat "$TDIR/$PANE/after")' after"
    flags=$(cat "$TDIR/$PANE/flags")
    [[ $flags =~ ^0[0-7]+$ ]] || fail "$what: the wrapper noted no flags of the terminal ('$flags')"
    [ $((flags & 04000)) = 0 ] || fail "$what: the terminal was left non-blocking (flags $flags)"
    wait_for "after the game" "$what: the wrapper's text after the game does not show"
    [ "$(pane_info '#{alternate_on}')" = 0 ] || fail "$what: the terminal is still on the alternate screen"
    [ "$(pane_info '#{cursor_flag}')" = 1 ] || fail "$what: the cursor was left hidden"
}

# The model's screen from the headless run of KEYS, one line a row, trailing
# blanks dropped, in the first ROWS rows (default 24).
model_screen() {
    "$BIN" --headless --keys "$1" | head -n "${2:-24}" | sed 's/ *$//'
}

# shifted DX DY FILE H: FILE's lines moved right by DX and down by DY cells,
# as capture-pane shows them (trailing blanks dropped), padded to H rows.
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

# has_sgr ROW COL WANT...: true when the rendition at (ROW, COL) has every
# field of WANT (such as fg=31 or bold=1).
has_sgr() {
    local row=$1 col=$2 got f
    shift 2
    got=" $(cell_sgr "$row" "$col") "
    for f in "$@"; do
        [[ $got == *" $f "* ]] || return 1
    done
}

# The colour check: every cell of the pane against the model's attribute for
# it, in the colours that the scheme (256, 16 or 8) must show. The
# background must match everywhere; foreground and bold only where a glyph
# shows, as a blank shows no foreground (tmux erases runs of blanks with the
# background alone). On a terminal that erases in the current background
# (bce, as xterm does) curses clears the ends of lines, and capture-pane
# leaves such cleared cells out: they are checked to be blanks, no more. The
# expected colours are the PC's as the terminal gets them: their RGB values
# with direct colour (black as 010101: the numbers below 8 are the terminal's
# palette); the nearest xterm-256 entries, worked out here from the two
# palettes' RGB values (the 6 x 6 x 6 cube and the greys, not the sixteen
# that terminals let their users change); ANSI numbers, which swap the PC's
# blue and red (and cyan and brown), bright ones as 90-97 with 16 colours
# and as bold with 8; without colours (mono) bright ones as bold and every
# background but black as reverse video.
cat >"$TDIR/cells.pl" <<'EOF'
use strict;
use warnings;
use utf8;
binmode STDIN, ':encoding(UTF-8)';
binmode STDOUT, ':encoding(UTF-8)';
binmode STDERR, ':encoding(UTF-8)';
my ($scheme, $model, $dx, $dy) = @ARGV;
my @pc = (0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
          0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF);
my @ansi = (0, 4, 2, 6, 1, 5, 3, 7);

# The RGB value of xterm-256 entry N (16-255).
sub xterm_rgb {
    my ($n) = @_;
    if ($n >= 232) { my $g = 8 + 10 * ($n - 232); return ($g, $g, $g) }
    my @level = (0, 95, 135, 175, 215, 255);
    $n -= 16;
    return ($level[int($n / 36)], $level[int($n / 6) % 6], $level[$n % 6]);
}

# The xterm-256 entry nearest to RGB value V.
sub nearest {
    my ($v) = @_;
    my @c = ($v >> 16, ($v >> 8) & 255, $v & 255);
    my ($best, $dist) = (16, 1e9);
    for my $n (16 .. 255) {
        my @x = xterm_rgb($n);
        my $d = ($x[0] - $c[0])**2 + ($x[1] - $c[1])**2 + ($x[2] - $c[2])**2;
        ($best, $dist) = ($n, $d) if $d < $dist;
    }
    return $best;
}
my @xterm = map { nearest($_) } @pc;

# RGB value V as the SGR colour tmux writes after 38 or 48.
sub rgb { my ($v) = @_; $v = 0x010101 if $v < 8; return join ';', 2, $v >> 16, ($v >> 8) & 255, $v & 255 }

# The rendition of one PC attribute as "fg bg bold reverse" in the scheme.
sub want {
    my ($a) = @_;
    my ($f, $b) = ($a & 15, ($a >> 4) & 7);
    return ('38;' . rgb($pc[$f]), '48;' . rgb($pc[$b]), 0, 0) if $scheme eq 'direct';
    return ("38;5;$xterm[$f]", "48;5;$xterm[$b]", 0, 0) if $scheme eq '256';
    return (($f < 8 ? 30 : 90) + $ansi[$f & 7], 40 + $ansi[$b], 0, 0) if $scheme eq '16';
    return ('default', 'default', $f >= 8 ? 1 : 0, $b ? 1 : 0) if $scheme eq 'mono';
    return (30 + $ansi[$f & 7], 40 + $ansi[$b], $f >= 8 ? 1 : 0, 0);
}

open(my $mf, '<:encoding(UTF-8)', $model) or die "no model: $!";
my @lines = <$mf>;
chomp @lines;
my @text = @lines[0 .. 24];
my ($at) = grep { $lines[$_] eq '-- attributes' } 0 .. $#lines;
die "the model $model has no attributes\n" unless defined $at && $at >= 25;
my @attrs = @lines[$at + 1 .. $at + 25];

# The pane: per row a list of [glyph, fg, bg, bold, reverse].
my @pane;
my ($fg, $bg, $bold, $rev) = ('default', 'default', 0, 0);
while (my $line = <STDIN>) {
    chomp $line;
    my @row;
    while (length $line) {
        if ($line =~ s/^\e\[([0-9;]*)m//) {
            my @p = split /;/, $1;
            @p = (0) unless @p;
            while (@p) {
                my $p = shift @p;
                if ($p eq '' || $p == 0) { ($fg, $bg, $bold, $rev) = ('default', 'default', 0, 0) }
                elsif ($p == 1) { $bold = 1 }
                elsif ($p == 22) { $bold = 0 }
                elsif ($p == 7) { $rev = 1 }
                elsif ($p == 27) { $rev = 0 }
                elsif ($p == 38 || $p == 48) {
                    my $k = shift @p;
                    my $c = "$p;$k;" . join ';', splice(@p, 0, $k == 2 ? 3 : 1);
                    if ($p == 38) { $fg = $c } else { $bg = $c }
                }
                elsif ($p == 39) { $fg = 'default' }
                elsif ($p == 49) { $bg = 'default' }
                elsif (($p >= 30 && $p <= 37) || ($p >= 90 && $p <= 97)) { $fg = $p }
                elsif (($p >= 40 && $p <= 47) || ($p >= 100 && $p <= 107)) { $bg = $p }
            }
            next;
        }
        $line =~ s/^(.)//s;
        push @row, [$1, $fg, $bg, $bold, $rev];
    }
    push @pane, \@row;
}

my $rows = @pane - $dy < 25 ? @pane - $dy : 25;
for my $r (0 .. $rows - 1) {
    for my $c (0 .. 79) {
        my $cell = $pane[$r + $dy][$c + $dx];
        my $m = substr($text[$r] . (' ' x 80), $c, 1);
        my $where = sprintf "cell (%d,%d) '%s' of attribute %s", $c + 1, $r + 1, $m,
            substr($attrs[$r], 2 * $c, 2);
        if (!$cell) {
            die "$where: missing\n" if $m ne ' ' && $m ne "\x{a0}";
            next;    # erased to the end of the line: capture-pane leaves it out
        }
        my ($g, $f, $b, $o, $v) = @$cell;
        my ($wf, $wb, $wo, $wv) = want(hex substr($attrs[$r], 2 * $c, 2));
        my $glyph = $g ne ' ' && $g ne "\x{a0}";
        die "$where: background $b, not $wb\n" if $b ne $wb;
        die "$where: reverse $v, not $wv\n" if $v != $wv;
        die "$where: foreground $f, not $wf\n" if $glyph && $f ne $wf;
        die "$where: bold $o, not $wo\n" if $glyph && $o != $wo;
    }
}
print "ok\n";
EOF

# check_colours SCHEME MODEL DX DY WHAT: waits until every cell of the pane
# shows the colours of the model (a headless run's output with --attrs),
# shifted by DX columns and DY rows, as scheme SCHEME (direct, 256, 16, 8 or
# mono) shows them.
check_colours() {
    local scheme=$1 model=$2 dx=$3 dy=$4 what=$5 why
    local end=$((SECONDS + TIMEOUT))
    while ! why=$(screen -e -N | perl "$TDIR/cells.pl" "$scheme" "$model" "$dx" "$dy" 2>&1); do
        [ $SECONDS -lt $end ] || fail "$what: $why"
        sleep 0.05
    done
}
