/*
 * The way back to the start of the story within one process, for the tests
 * and the fuzzer only: the game itself never calls it, because a run of the
 * game never starts over (every start of the program begins afresh).
 */
#pragma once

namespace kalmir {

// Empties the window stack, puts the console back as at start (screen,
// keyboard buffer, random source, clock) and the seven state variables back
// to their initial values; the notebook is emptied.
int reset_game();

}  // namespace kalmir
