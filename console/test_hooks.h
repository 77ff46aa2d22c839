/*
 * What the tests and the fuzzer reach in the console beyond the program's
 * own calls, so that one process can play the game from a fresh start many
 * times over: the console put back as a new process finds it, and exit
 * turned into an exception that the caller catches. The program never calls
 * these; its own way back to a new round is clock_reset (reset.h).
 */
#pragma once

namespace con {

// Screen model, keyboard buffer, random source, clock and narration as at
// start.
void console_reset();

// What exit throws instead of ending the process once exit_by_throwing(true)
// was called.
struct Exited {
    int status;
};
// From `on` on, exit tears the screen session down and throws Exited
// instead of ending the process; false puts the ending back.
void exit_by_throwing(bool on);

}  // namespace con
