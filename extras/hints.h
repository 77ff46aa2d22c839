/*
 * Hints for a stuck player, step by step along the road to the winning
 * ending, each step from a gentle nudge to the plain answer. Reading them
 * never changes the story; which hints were shown is kept with the save.
 */
#pragma once

namespace kalmir {

// Room for the steps of the road; a step that does not exist has no hints.
constexpr int kKrokov = 32;

// How many hints of each step the player has seen so far.
extern unsigned char ukazane[kKrokov];

// How many hints step k has (0 when there is no step k).
int napovedi(int k);

}  // namespace kalmir
