/*
 * Hints for a stuck player, step by step along the road to the winning
 * ending, each step from a gentle nudge to the plain answer. Reading them
 * never changes the story; which hints were shown is kept with the save.
 */
#pragma once

#include <string>

namespace kalmir {

// Room for the steps of the road; a step that does not exist has no hints.
constexpr int kSteps = 48;
// The rows that the first save format kept.
constexpr int kSteps1 = 32;

// How many hints of each step the player has seen so far.
extern unsigned char hints_seen[kSteps];

// How many hints step k has (0 when there is no step k).
int hint_count(int k);

// The keys that the plain hint means from where the player stands, in the
// headless run's notation: what leaves a call the step does not need, then
// the step's call and answers. At the ministry they stop before the code,
// which the call shows (and the plain hint at the code then spells).
std::string plain_keys();

// Reads the rows of the first save format into `rows` (kSteps), each into
// the step it became; false when a row holds more hints than it had then.
bool version1_hints(const unsigned char* rows1, unsigned char* rows);

// F3: the hints' window, a hint of the step the story stands at; Enter or F3
// shows the next, any other key closes it and everything is as it was.
int show_hints();

}  // namespace kalmir
