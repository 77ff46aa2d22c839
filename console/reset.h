/*
 * The console's part of a new round: a program that plays the story again
 * after an ending calls clock_reset, so that the round draws what a new
 * start draws. The screen model and the keyboard buffer stay as they are:
 * the program never clears them behind the player's back.
 */
#pragma once

namespace con {

// The random source and the pause chain as at start.
void clock_reset();

}  // namespace con
