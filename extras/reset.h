/*
 * The story back at its start within one run: what a new round of the game
 * needs after an ending (the player chose to play again), and what the
 * tests and the fuzzer build their own fresh start on.
 */
#pragma once

namespace kalmir {

// Puts the story as the program starts it: the game's state variables at
// their initial values, the random source at the start of its sequence, the
// notebook empty and no hint seen. The screen and the windows are left as
// they are.
int reset_story();

}  // namespace kalmir
