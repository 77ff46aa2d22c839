/*
 * The largest save that the game writes, for the tests of the save and the
 * save's fuzz target: nine messages waiting, every hint read, the counters
 * at the top of what they reach, and a notebook of entries of the largest
 * size, the oldest one cut to fill the save to the store's last byte.
 */
#pragma once

#include "extras/save_format.h"

namespace kalmir {

// The story whose save is exactly as large as the store reads back.
SavedStory largest_story();

}  // namespace kalmir
