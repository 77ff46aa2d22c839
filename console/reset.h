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

}  // namespace con
