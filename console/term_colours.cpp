/*
 * Colours and glyphs of the terminal backend.
 *
 * Colours: the PC's sixteen (contrast.h: with high contrast on, mapped so
 * that text stands out) by their exact RGB values on a terminal of
 * direct colour, or as the nearest xterm-256 entries, or as ANSI colours
 * (whose numbers swap blue and red, cyan and yellow), or with eight colours
 * the bright foregrounds as bold; without colours a background shows as
 * reverse video. The terminal's own palette is never touched, nor used where
 * the others can be: xterm-256's own sixteen, which terminals let their users
 * change, are left out of the nearest entries, and black in direct colour is
 * 010101, as xterm's direct-colour entry gives the numbers below 8 to the
 * terminal's palette.
 *
 * Glyphs are code page 437 through its Unicode table; without a UTF-8 locale
 * every byte goes through the ASCII fallback, and with --ascii the line
 * graphics do.
 */
#include "console/term_colours.h"

#include <iterator>

#include "console/contrast.h"
#include "console/cp437.h"

namespace con {

namespace {

constexpr int kDirectBlack = 0x010101;  // numbers below 8 are the terminal's palette
// The ANSI numbers of the PC's eight dark colours.
const short kAnsi[] = {0, 4, 2, 6, 1, 5, 3, 7};
static_assert(std::size(kAnsi) == 8, "one entry per PC background");

// The line graphics of code page 437, from the light vertical to the light
// down-and-right corner: what --ascii draws with + - | =.
constexpr unsigned char kLinesFirst = 0xB3;
constexpr unsigned char kLinesLast = 0xDA;

}  // namespace

// The scheme of a terminal with `colours` colours and `pairs` pairs.
Colours colour_scheme(int colours, int pairs) {
    if (pairs < 2) return Colours::mono;
    if (colours >= 1 << 24) return Colours::direct;
    if (colours >= 256) return Colours::xterm256;
    if (colours >= 16) return Colours::sixteen;
    if (colours >= 8) return Colours::eight;
    return Colours::mono;
}

// The terminal's colour number for PC colour `pc` (0-15) in scheme `k`.
int colour_number(Colours k, int pc) {
    if (k == Colours::direct) return pc_rgb(pc) < 8 ? kDirectBlack : pc_rgb(pc);
    if (k == Colours::xterm256) return xterm_entry(pc);
    if (k == Colours::sixteen) return kAnsi[pc & 7] + (pc & 8);
    return kAnsi[pc & 7];
}

// How a cell with attribute `attr` shows in scheme `k`, in high contrast
// when that is on.
Look cell_look(unsigned char attr, Colours k) {
    attr = shown_attr(attr);
    Look l{};
    l.fg = attr & 15;
    l.bg = (attr >> 4) & 7;  // bit 7 (blink) is not shown
    if (k == Colours::mono) {
        l.bold = (l.fg & 8) != 0;
        l.reverse = l.bg != 0;
        l.mono = true;
        return l;
    }
    if (k == Colours::eight) {
        l.bold = (l.fg & 8) != 0;
        l.fg &= 7;
    }
    return l;
}

// The character that shows code page 437 byte `c` here.
wchar_t glyph_of(unsigned char c, bool utf8, bool ascii_lines) {
    bool line = c >= kLinesFirst && c <= kLinesLast;
    if (!utf8 || (ascii_lines && line)) return static_cast<wchar_t>(cp437_ascii(c));
    return static_cast<wchar_t>(cp437_unicode(c));
}

}  // namespace con
