/*
 * The way back to a fresh start. A program that plays a new round calls
 * clock_reset, so that the round draws what a new start draws; the rest is
 * for tests and the fuzzer only, as the program never clears its screen
 * model or its keyboard buffer behind the player's back.
 */
#pragma once

namespace con {

// The random source and the pause chain as at start.
void clock_reset();
// Screen model, keyboard buffer, random source and clock as at start.
void console_reset();

// What exit throws instead of ending the process once exit_by_throwing(true)
// was called, so that a test can play the game to its end many times over.
struct Exited {
    int status;
};
void exit_by_throwing(bool on);

}  // namespace con
