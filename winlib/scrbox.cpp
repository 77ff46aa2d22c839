/*
 * SCRBOX: frames, with the shadow and the blank margin around them.
 *
 * A frame is drawn on the rectangle x0, y0 - x1, y1 itself: its corners are
 * the rectangle's corners. Positions are relative to the console's current
 * window (the window drawing has made it the whole screen) and everything
 * takes the colour in force, except the shadow, which is light grey on black.
 *
 * Frame style `ram`: bits 0-1 pick the characters (blanks, single line,
 * double line, asterisks), bit 2 a shadow two columns wide down the right
 * side and one row deep below, offset by two columns and one row; bit 3 a
 * blank margin of two columns left and right and one row above and below.
 * The shadow is darkened first, so margin and frame are drawn over it.
 *
 * Frames are written through the console's character output, so a frame
 * whose bottom-right corner is the screen's bottom-right cell scrolls the
 * screen; no window of the game comes near it, and nothing guards it.
 */
#include "winlib/winlib.h"

#include <iterator>

#include "console/screen.h"

namespace win {
using namespace con;

namespace {

// The six characters of one frame style (code page 437).
struct Styl {
    unsigned char lh, ph, ld, pd, ch, cb;  // corners TL, TR, BL, BR; horizontal; vertical
};

const Styl styly[] = {
    {32, 32, 32, 32, 32, 32},        // blanks
    {218, 191, 192, 217, 196, 179},  // single line
    {201, 187, 200, 188, 205, 186},  // double line
    {42, 42, 42, 42, 42, 42},        // asterisks
};
static_assert(std::size(styly) == 4, "ram & 3 picks one of four styles");

// Prints one horizontal edge at (x0, y): corner l, x1 - x0 - 1 times c, corner p.
void hrana(int x0, int x1, int y, unsigned char l, unsigned char c, unsigned char p) {
    char rh[82];
    int n = 0;
    rh[n++] = static_cast<char>(l);
    // The bounds check keeps x0 >= 1 and x1 <= 80, so at most 78 fill characters.
    for (int i = 0; i < x1 - x0 - 1 && n < kCols - 1; i++) rh[n++] = static_cast<char>(c);
    rh[n++] = static_cast<char>(p);
    rh[n] = '\0';
    gotoxy(x0, y);
    cputs(rh);
}

// Draws a plain frame of style ram & 3: the two sides, then the top and the bottom row.
int scrbox0(int x0, int y0, int x1, int y1, int ram) {
    scrtest(x0, y0, x1, y1);
    const Styl& s = styly[ram & 3];
    for (int row = y0 + 1; row <= y1 - 1; row++) {
        gotoxy(x0, row);
        putch(s.cb);
        gotoxy(x1, row);
        putch(s.cb);
    }
    hrana(x0, x1, y0, s.lh, s.ch, s.ph);
    hrana(x0, x1, y1, s.ld, s.ch, s.pd);
    return 0;
}

}  // namespace

// Draws a frame on the rectangle, with shadow and margin as ram asks.
int scrbox(int x0, int y0, int x1, int y1, int ram) {
    const bool tien = ram & 4;
    const bool okraj = ram & 8;
    if (tien && okraj) {
        scrdark(x0, y0, x1 + 4, y1 + 2);
    } else if (tien) {
        scrdark(x0 + 2, y0 + 1, x1 + 2, y1 + 1);
    }
    if (okraj) {
        scrbox0(x0 - 1, y0 - 1, x1 + 1, y1 + 1, 0);
        scrbox0(x0 - 2, y0 - 1, x1 + 2, y1 + 1, 0);
    }
    scrbox0(x0, y0, x1, y1, ram & 3);
    return 0;
}

}  // namespace win
