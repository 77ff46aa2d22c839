/*
 * The speaker: one continuous square tone at a time, or silence.
 *
 * The terminal backend calls these; whether a real sound device stands behind
 * them is the speaker's own business. Opening never fails loudly: without a
 * device the speaker is silent, and the game's timing never depends on it.
 */
#pragma once

#include <cstdint>

namespace con {

// Loads the sound library (once) and opens the sound device; false (and
// silence from then on) when there is no library or no device.
bool speaker_open();
// Opens nothing yet: the first tone loads the sound library and opens the
// device, blocking for as long as that takes. Nothing else ever opens it.
void speaker_defer();
// Loads the sound library and opens the device in the background and returns
// at once: the audio system may take a while (SDL's ALSA driver up to 100 ms
// without a card). A device that cannot open then stays silent.
void speaker_start();
// Closes the device in the background while the game waits for the player
// in silence, so that an idle game costs nothing; the next tone opens it again.
void speaker_rest();
// Sounds `hz` from now on, or silence for 0; blocks only for the few ms of
// opening the device again after a rest.
void speaker_tone(unsigned hz);
// Stops the tone and closes the device; harmless when it was never opened.
void speaker_close();

// The pieces under speaker_tone and the audio callback, callable without a
// device and on any clock (times are microseconds). speaker_tone_at asks for `hz` as asked at
// `at_us`; speaker_fill fills `n` mono samples at `rate` Hz, as filled at `now_us`, with the tone
// asked last, changing at the moment it was asked.
void speaker_tone_at(unsigned hz, int64_t at_us);
void speaker_fill(int16_t* out, int n, int rate, int64_t now_us);

}  // namespace con
