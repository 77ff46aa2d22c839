/*
 * The window of an addition (F1 help, F2 notebook, F3 hints): a double frame
 * with a shadow over whatever the screen shows. Closing it leaves the
 * screen, the console's window, colours, cursor and cursor shape exactly as
 * they were, so that the interrupted wait goes on.
 */
#pragma once

namespace kalmir {

// Opens the window with its text area x0..y1, with the cursor hidden; the
// cursor's shape is kept for close_popup.
int open_popup(int x0, int y0, int x1, int y1, int textatr, int bordatr, const char* title);
// Closes that window: everything as it was before open_popup, and the
// host's screen reader is told that the window's text is gone.
int close_popup();

}  // namespace kalmir
