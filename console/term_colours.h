/*
 * The PC's colours and glyphs as the terminal shows them: which colour
 * numbers, bold and reverse a cell's attribute becomes in each colour scheme
 * a terminal can have, and which character shows a code page 437 byte.
 */
#pragma once

namespace con {

// The colour schemes of terminals: none, 8 (bright through bold), 16 ANSI
// colours, the xterm-256 palette, direct colour (a colour's number is its
// RGB value).
enum class Colours { mono, eight, sixteen, xterm256, direct };

// The scheme of a terminal that has `colours` colours and `pairs` colour
// pairs once colour is started.
Colours colour_scheme(int colours, int pairs);

// The terminal's colour number for PC colour `pc` (0-15) in scheme `k`.
int colour_number(Colours k, int pc);

// How a cell with attribute `attr` shows in scheme `k` (in high contrast,
// contrast.h, while that is on): the PC colours of
// its pair (fg 0-15, bg 0-7; with eight colours fg 0-7), unless `mono`, and
// whether it is drawn bold or reversed.
struct Look {
    int fg;
    int bg;
    bool bold;
    bool reverse;
    bool mono;  // no colour pair: the terminal's own colours
};
Look cell_look(unsigned char attr, Colours k);

// The character that shows code page 437 byte `c`: its Unicode character
// with a UTF-8 locale, else (and for the line graphics with `ascii_lines`)
// the ASCII fallback.
wchar_t glyph_of(unsigned char c, bool utf8, bool ascii_lines);

}  // namespace con
