/*
 * Hooks of the console that only tests and the fuzzer call: each makes
 * something happen that a player cannot cause at will, so that a test can
 * show what the program does then, or lets one process play the game from
 * a fresh start many times over. The program itself never calls them; its
 * own way back to a new round is clock_reset (reset.h).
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

// The store's write in progress dies with SIGKILL at its step `step` (1
// temporary file made, 2 half written, 3 written, 4 flushed, 5 renamed, 6
// folder flushed); 0, as at start, never.
void store_kill_at(int step);

}  // namespace con
