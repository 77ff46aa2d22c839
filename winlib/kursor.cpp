/*
 * KURSOR: hiding and showing the hardware cursor.
 *
 * The cursor is drawn by the video card over scan lines of the character
 * cell; a start line with bit 5 set (0x20) hides it, lines 6 to 7 give the
 * usual underline. Neither call touches the window stack, the text window,
 * the colour or the cursor's position.
 */
#include "winlib/winlib.h"

namespace win {
using namespace con;

// Hides the hardware cursor.
int cursoroff() {
    cursorshape(0x20, 0);
    return 0;
}

// Shows the hardware cursor as an underline over scan lines 6 and 7.
int cursoron() {
    cursorshape(6, 7);
    return 0;
}

}  // namespace win
