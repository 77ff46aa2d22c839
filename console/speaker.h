/*
 * The speaker: one continuous square tone at a time, or silence.
 *
 * The terminal backend calls these; whether a real sound device stands behind
 * them is the speaker's own business. Opening never fails loudly: without a
 * device the speaker is silent, and the game's timing never depends on it.
 */
#pragma once

namespace con {

// Opens the sound device; false (and silence from then on) when there is none.
bool speaker_open();
// Sounds `hz` from now on, or silence for 0.
void speaker_tone(unsigned hz);
// Stops the tone and closes the device; harmless when it was never opened.
void speaker_close();

}  // namespace con
