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

}  // namespace kalmir
