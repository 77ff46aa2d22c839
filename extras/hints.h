/*
 * Hints for a stuck player, step by step along the road to the winning
 * ending, each step from a gentle nudge to the plain answer. Reading them
 * never changes the story; which hints were shown is kept with the save.
 */
#pragma once

namespace kalmir {

// Room for the steps of the road; a step that does not exist has no hints.
constexpr int kSteps = 32;

// How many hints of each step the player has seen so far.
extern unsigned char hints_seen[kSteps];

// How many hints step k has (0 when there is no step k).
int hint_count(int k);

// F3: the hints' window, a hint of the step the story stands at; Enter or F3
// shows the next, any other key closes it and everything is as it was.
int show_hints();

}  // namespace kalmir
