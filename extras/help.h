/*
 * F1: a short help over whatever the screen shows.
 */
#pragma once

namespace kalmir {

// Shows the help until a key is pressed; everything as it was after it.
int show_help();

}  // namespace kalmir
