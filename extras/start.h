/*
 * What the program offers beyond the original game, on keys the original
 * ignores: F1 the help, F2 the notebook, F3 the hints. Each opens its own
 * window over whatever the screen shows, waits for the player, closes it
 * and leaves the screen, the console's window, colours and cursor exactly
 * as they were, so that the interrupted wait goes on.
 */
#pragma once

namespace kalmir {

// F1: the help window (pomoc.cpp).
int pomoc();
// F2: the notebook's window (zapisnik.cpp).
int zalistuj();
// F3: the hints' window (napoveda.cpp).
int napovedaj();

// Opens the window of an addition over whatever the screen shows, with the
// cursor hidden; its shape is kept for zatvor.
int otvor(int x0, int y0, int x1, int y1, int textatr, int bordatr, const char* titul);
// Closes that window: the screen, the console's window, colours, cursor and
// cursor shape are as they were before otvor, and the host's screen reader
// is told that the window's text is gone.
int zatvor();

}  // namespace kalmir
