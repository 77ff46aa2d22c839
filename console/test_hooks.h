/*
 * Hooks of the console that only tests call: each makes something happen
 * that a player cannot cause at will, so that a test can show what the
 * program does then. The program itself never calls them.
 */
#pragma once

namespace con {

// The store's write in progress dies with SIGKILL at its step `step` (1
// temporary file made, 2 half written, 3 written, 4 flushed, 5 renamed, 6
// folder flushed); 0, as at start, never.
void store_kill_at(int step);

}  // namespace con
