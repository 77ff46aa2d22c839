/*
 * The way back to the start of the program within one process, for the
 * tests and the fuzzer: the story as a new round of the game puts it
 * (reset_story), and the window stack and the console as a new process
 * finds them.
 */
#pragma once

namespace kalmir {

// Empties the window stack, puts the console back as at start (screen,
// keyboard buffer, random source, clock) and the story as reset_story puts
// it: the seven state variables at their initial values, the notebook
// emptied, no hint seen.
int reset_game();

}  // namespace kalmir
