/*
 * SCRTEST: the screen-bounds check behind every window, frame and shadow.
 *
 * A rectangle x0, y0 - x1, y1 (screen cells, 1-based, corners included)
 * passes when it starts at column 1 or right of it, row 1 or below it, and
 * ends at column 80 and row 25 at the latest. Inverted rectangles are not
 * this check's business. A failing rectangle is a programming error: the
 * whole screen becomes the console window, one line tells the rectangle, and
 * the program ends with status 1.
 */
#include "winlib/winlib.h"

#include "console/screen.h"

namespace win {
using namespace con;
using con::exit;
using con::printf;

// Stops the program with the bounds message unless the rectangle lies on the screen.
int scrtest(int x0, int y0, int x1, int y1) {
    if (x0 >= 1 && x1 <= kCols && y0 >= 1 && y1 <= kRows) return 0;
    window(1, 1, kCols, kRows);
    printf("Chybne suradnice okna x0=%d x1=%d y0=%d y1=%d", x0, x1, y0, y1);
    exit(1);
}

}  // namespace win
