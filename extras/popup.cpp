/*
 * The additions' windows (help, notebook, hints): opened over whatever the
 * screen shows, closed to leave everything as it was (see popup.h).
 */
#include "extras/popup.h"

#include "console/console.h"
#include "console/screen.h"
#include "winlib/winlib.h"

namespace kalmir {

namespace {

int shape_start = 0, shape_end = 0;  // the cursor's shape before an addition's window

}  // namespace

int open_popup(int x0, int y0, int x1, int y1, int textatr, int bordatr, const char* title) {
    shape_start = con::screen().cursor_start;
    shape_end = con::screen().cursor_end;
    win::cursoroff();
    // The frame is double, with a shadow; wclose gives back the console's
    // window, colours and cursor, but not the cursor's shape.
    return win::wopens(x0, y0, x1, y1, textatr, bordatr, 6, title);
}

int close_popup() {
    con::show_text(nullptr);
    win::wclose();
    con::cursorshape(shape_start, shape_end);
    return 0;
}

}  // namespace kalmir
