/*
 * SCRDARK: the shadow under a pop-up window.
 *
 * Every cell of the rectangle x0, y0 - x1, y1 keeps its character and turns
 * light grey on black (attribute 7). The coordinates are relative to the
 * console's current window, which the window drawing has made the whole
 * screen; the bounds check judges them as screen coordinates.
 */
#include "winlib/winlib.h"

namespace win {
using namespace con;

// Turns every cell of the rectangle light grey on black, characters kept.
int scrdark(int x0, int y0, int x1, int y1) {
    scrtest(x0, y0, x1, y1);
    for (int row = y0; row <= y1; row++) scrcolor(x0, row, x1 - x0 + 1, 7, 0);
    return 0;
}

}  // namespace win
