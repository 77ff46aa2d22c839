/*
 * SCRCOLOR: recolouring a run of cells in one row.
 *
 * The run starts at (x, y) relative to the console's current text window and
 * is l cells long (a negative l or one above 80 means 80). All cells keep
 * their characters and get one attribute, made from the attribute of the
 * first cell: ft replaces its foreground half (bits 0-3) and fbg its
 * background half (bits 4-7), each only when it is not negative.
 *
 * The cells are read and written with gettext / puttext, two bytes a cell
 * (character, attribute). A run that would pass the screen's right edge is
 * cut at column 80; a run that starts off the screen changes nothing.
 */
#include "winlib/winlib.h"

#include "console/screen.h"

namespace win {
using namespace con;

// Gives l cells of row y from column x (window-relative) the first cell's attribute as modified.
int scrcolor(int x, int y, int l, int ft, int fbg) {
    text_info ti;
    gettextinfo(&ti);
    const int col = x + ti.winleft - 1;
    const int row = y + ti.wintop - 1;
    if (l < 0 || l > kCols) l = kCols;
    if (col < 1 || col > kCols || row < 1 || row > kRows) return 0;
    if (l > kCols + 1 - col) l = kCols + 1 - col;  // cut at the screen's right edge

    unsigned char b[180];
    static_assert(sizeof b >= 2 * kCols, "a whole screen row must fit");
    if (!gettext(col, row, col + l - 1, row, b)) return 0;  // l = 0: nothing read, nothing to do
    unsigned char a = b[1];
    if (ft >= 0) a = (a & 0xF0) | (ft & 15);
    if (fbg >= 0) a = (a & 0x0F) | ((fbg & 15) << 4);
    for (int i = 0; i < l; i++) b[2 * i + 1] = a;
    puttext(col, row, col + l - 1, row, b);
    return 0;
}

}  // namespace win
