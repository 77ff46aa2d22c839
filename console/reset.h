/*
 * The way back to a fresh start, for tests and the fuzzer only: the game
 * itself never calls it, as a run of the game never starts over.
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
