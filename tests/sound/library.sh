#!/bin/bash
# The sound library is the speaker's own business: the program is not linked
# against SDL (ldd shows none), loads it only to sound, and plays the same
# game without it. The real program in a real terminal (tmux) leaves the
# introduction, dials directory assistance and quits; while its answer shows,
# /proc/PID/maps tells whether SDL is mapped:
#   sound    the disk driver records: SDL mapped, the recording grew
#   mute     --mute: SDL never mapped, nothing recorded
#   broken   LD_LIBRARY_PATH to a folder where SDL's soname is a file that
#            is no library: silent, never mapped, nothing recorded
#   foreign  there a real library that is not SDL (zlib under SDL's
#            soname), which lacks SDL's functions: the same
#   on_tty   as sound, with standard error the terminal itself, which the
#            speaker keeps quiet while the device is open
# Every case ends normally with the terminal restored and nothing on
# standard error (in on_tty: nothing on the screen besides the game). The
# game runs at --speed 10.
#   library.sh PROGRAM
source "$(dirname "$0")/dial.bash" "$1"
TIMEOUT=30
soname=libSDL2-2.0.so.0

ldd "$BIN" | grep -F "$soname" && fail "the program is linked against SDL"
pass "the program is not linked against SDL"

mkdir -p "$TDIR/broken" "$TDIR/foreign" "$TDIR/home"
echo "not a library" >"$TDIR/broken/$soname"
zlib=$(ldconfig -p | awk '$1 == "libz.so.1" { print $NF; exit }')
[ -n "$zlib" ] && cp "$zlib" "$TDIR/foreign/$soname"
intro_model

#   name    | environment (as for env; @ is the scratch folder)         | options | SDL mapped
cases=(
    "sound   | SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=@/sound.raw          |         | yes"
    "mute    | SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=@/mute.raw           | --mute  | no"
    "broken  | LD_LIBRARY_PATH=@/broken SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=@/broken.raw |  | no"
    "foreign | LD_LIBRARY_PATH=@/foreign SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=@/foreign.raw | | no"
    "on_tty  | SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=@/on_tty.raw         |         | yes"
)
for c in "${cases[@]}"; do
    IFS='|' read -r name envs opts mapped <<<"$c"
    name=${name// /}
    mapped=${mapped// /}
    if [ "$name" = foreign ] && [ -z "$zlib" ]; then
        echo "skipped: foreign (no zlib on this machine to stand in for SDL)"
        continue
    fi
    read -r -a envs <<<"${envs//@/$TDIR}"
    [ "$name" = on_tty ] || envs+=(KALMIR_STDERR="$TDIR/$name.err")
    start "$name" 80 24 "${TERM_ENV[@]}" HOME="$TDIR/home" "${envs[@]}" -- --speed 10 $opts
    wait_screen "$TDIR/intro24" "$name: the introduction does not show as the model"
    keys ' '
    wait_shown "Mozes urobit" "$name: the menu does not show"
    keys t
    wait_shown "Zadaj cislo" "$name: the number box does not open"
    keys 111111
    wait_shown "Vlozte nazov" "$name: directory assistance does not answer"
    pid=$(game_pid)
    seen=no
    grep -qF "/$soname" "/proc/$pid/maps" && seen=yes
    [ "$seen" = "$mapped" ] || fail "$name: SDL mapped after the tones: $seen, not $mapped
$(grep -F "$soname" "/proc/$pid/maps")"
    quit_game "$name"
    [ -s "$TDIR/$name.err" ] && fail "$name: standard error got '$(head -c 200 "$TDIR/$name.err")'"
    recorded=no
    [ -s "$TDIR/$name.raw" ] && recorded=yes
    [ "$recorded" = "$mapped" ] || fail "$name: the disk driver recorded: $recorded"
    pass "$name: played to directory assistance and ended normally; SDL mapped: $seen"
done
