#!/usr/bin/env bash
# Writes the seed corpus of the fuzz target (tests/fuzz/corpus/) from key
# scripts in the headless run's notation: the winning and the losing road,
# and edge cases (Esc everywhere, full prompt lines, extended keys, digits,
# keys typed at once). The roads are the tests' own (tests/support/road.h),
# ministry's entry codes and all: pass the path of a built road_keys, which
# prints them (build/dev/tests/road_keys).
#
# A seed is the fuzz target's input: one byte per key code, and 0xFF, b for
# "the next key arrives b * 25 ms after the one before" (<wait N> here).
#
# usage: tests/fuzz/make_corpus.sh path/to/road_keys
set -euo pipefail
road_keys=${1:?usage: make_corpus.sh path/to/road_keys}
out=$(cd "$(dirname "$0")" && pwd)/corpus
mkdir -p "$out"

# Headless notation to the target's bytes.
bytes() {
    perl -e '
        my %named = (Esc => [27], Enter => [13], Bksp => [8], Tab => [9], lt => [60],
                     Up => [0, 72], Down => [0, 80], Left => [0, 75], Right => [0, 77],
                     Home => [0, 71], End => [0, 79], PgUp => [0, 73], PgDn => [0, 81],
                     Ins => [0, 82], Del => [0, 83], F11 => [0, 133], F12 => [0, 134]);
        $named{"F$_"} = [0, 58 + $_] for 1 .. 10;
        my $s = $ARGV[0];
        my @b;
        while (length $s) {
            if ($s =~ s/^<wait (\d+)>//) { my $n = int($1 / 25); $n = 254 if $n > 254; push @b, 255, $n; }
            elsif ($s =~ s/^<#(\d+)>//) { push @b, $1 == 255 ? (255, 255) : $1; }
            elsif ($s =~ s/^<(\w+)>//) { die "unknown key <$1>\n" unless $named{$1}; push @b, @{$named{$1}}; }
            else { $s =~ s/^(.)//s; push @b, ord $1; }
        }
        print pack("C*", @b);
    ' -- "$1"
}

seed() { bytes "$2" >"$out/$1"; }

# The two roads to the end; and the winning road up to the bank, where the
# money goes to the thief's own account, or the password is one letter short.
seed road_win "$("$road_keys" winning)"
seed road_lose "$("$road_keys" losing)"
bank="$("$road_keys" to-the-bank)t244442"
seed road_lose_target "${bank}EEX 498269<Enter>FLINT<Enter>eex 498269<Enter>LANTERNS<Enter>  "
seed road_wrong_password "${bank}eex 498269<Enter>flint<Enter>tnv 13397<Enter>lantern<Enter>  "

# Esc at every place that reads keys.
seed esc_everywhere " <Esc>n<Esc><Esc>tt<Esc>t12<Esc>t111111<Esc> t812224<Esc> t215825<Esc> \
t222333<Esc>t222333a<Esc> t777777<Esc> t244442<Esc><Esc> t328445<Esc> t138265<Esc><Enter> z<Esc>o<Esc><Esc>xxxxx<Esc>a"

# Every prompt filled to its length and one key more, letters of all kinds.
long="ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
seed full_prompts " t111111${long:0:29}~ t812224${long:0:7} t215825${long:0:17} t245835${long:0:13} \
t881932FRED BURR XYZWV t824335${long:0:7} t222333a${long:0:5} t777777${long:0:7} t244445${long:0:11} \
t987789${long:0:8} t244442${long:0:16}${long:0:11} t328445${long:0:51} t138265123456789012345<Enter> \
t233482-32769<Enter> "

# Extended keys everywhere: the zero code and its second code (some are menu commands).
seed extended_keys " <Up><Down><F1><F12><Del><#0>z<#0>o <#0>t1<Left>11<F5>111<Home>a<Bksp><Ins>b<Enter> \
t812224<PgUp>gal<End>lop<Enter><Right> t233482<F2>12<Enter> <#0><Esc>n"

# Digits and numbers: digits in the menu, every number of the directory, the busy signal.
seed digits " 0123456789t000000000<Esc>t9999999 t1111110 t8135889 t1382651<Enter> t2334822<Enter> \
t3284451<Enter> t9877891<Enter> t2444451<Enter> t8819321<Enter> t2458351<Enter> t2158251<Enter> \
t2223331 t7777771<Enter> t2444421<Enter>1<Enter> t8243351<Enter> t2438151<Enter> t8122241<Enter> "

# Keys that arrive at once: during the ringing, the busy signal, the pulses and a prompt.
seed rapid_keys " t111111<wait 1500>z<wait 0>o<wait 0><Esc><wait 0>a<wait 0>t<wait 0>x<Enter> \
t000000<wait 0>0<wait 0>z<wait 0> t111<wait 0>111<wait 0>y<wait 3000>abc<wait 0><Enter><wait 0> \
t813588<wait 0>8<wait 0>z<wait 0> <wait 0>t<wait 0>2<wait 0>4<wait 0>4<wait 0>"

# Wrong entry codes at the ministry until the answering machine is full, then
# the clues on top of it, and a playback of all.
full=" t111111rosa nell<Enter> "
for _ in 1 2 3 4 5 6 7 8 9 10; do full+="t777777abcde<Enter> "; done
full+="t111111rkmed rmaxml<Enter> t824335x<Enter> t243815x<Enter> oooooooooooo"
seed machine_full "$full"

# Every line refusing: wrong and empty answers, the post office's other answers.
seed refusals " t243815<Enter> t812224GALLO<Enter> t215825MILAN ORRX<Enter> t215825rupert slade<Enter> \
t245835kip drostov<Enter> t881932FRED BUR<Enter> t824335RIVER<Enter>glen<Enter> t222333A t222333n \
t222333a0970<Enter> t222333a970<Enter>fred burr<Enter> t222333a970<Enter>kip drostov<Enter> \
t222333a970<Enter>rkmed  rmaxml<Enter> t987789 2014<Enter> t987789<Enter> t244442tnv 13397<Enter> \
t244442x<Enter>y<Enter> t244445je 324<Enter> t8135880 <Esc>n<Esc>a"

# ROSA asked by both friends, MILAN first.
seed rosa_both " t215825milan orr<Enter> t215825rupert slade<Enter> t215825MILAN ORR<Enter> "

# The dead ends and the two numeric prompts with editing.
seed dead_ends " t813588 t138265-12<Bksp>3x<Enter> t233482abcdefghijklmnop<Enter> t328445hello<Bksp><Bksp><Enter> z o <Esc>a"
# F3 at waits of every kind: the introduction, the menu, a prompt half typed,
# a line's letter, the ministry's code, the phone book, the answering machine;
# each window read further or closed at once.
seed hints "<F3><Enter><Esc> <F3><Enter><F3><Enter><Esc>t111111mil<F3><Enter>x<Esc>an orr<Enter><F3><Esc> \
o<F3><Enter><Enter><Esc> t812224gallop<Enter><F3><F3><F3><F3>z <F3><Esc>z<F3><Esc> \
t777777<F3><Enter><Enter><Enter><Enter><Enter><Esc>abcde<Enter><F3><Esc> o<F3><Esc> <F3><F3><Esc><Esc>n"
echo "corpus written to $out"
