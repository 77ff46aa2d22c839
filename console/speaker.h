/*
 * The speaker: one continuous square tone at a time, or silence.
 *
 * The terminal backend calls these; whether a real sound device stands behind
 * them is the speaker's own business. Opening never fails loudly: without a
 * device the speaker is silent, and the game's timing never depends on it:
 * none of these waits for the audio system, but the end, and that briefly.
 */
#pragma once

#include <cstdint>

namespace con {

// Loads the sound library (once) and opens the sound device, on the
// caller's thread and for as long as that takes; false (and silence from
// then on) when there is no library or no device. For programs without the
// speaker's own thread: the game never calls it.
bool speaker_open();
// Puts the speaker in use and opens nothing yet: the first tone asks for the
// device. (Until this, speaker_start or speaker_rest, no tone opens it: a
// muted game never does.)
void speaker_defer();
// Asks for the device: the speaker's own thread loads the sound library and
// opens it, and this returns at once. A device that cannot open stays silent.
void speaker_start();
// Asks for the device closed while the game waits for the player in
// silence, so that an idle game costs nothing; the next tone asks for it
// again. Returns at once.
void speaker_rest();
// Sounds `hz` from now on, or silence for 0; asks for the device when it is
// closed, and sounds once it is open. Returns at once.
void speaker_tone(unsigned hz);
// Stops the tone and closes the device, waiting a quarter of a second at
// most for the audio system; harmless when it was never opened.
void speaker_close();

// The name a sound mixer lists the speaker's program by; until it is set,
// the audio system's own. Set before the speaker first opens.
void speaker_name(const char* title);

// The pieces under speaker_tone and the audio callback, callable without a
// device and on any clock (times are microseconds). speaker_tone_at asks for `hz` as asked at
// `at_us`; speaker_fill fills `n` mono samples at `rate` Hz, as filled at `now_us`, with the tone
// asked last, changing at the moment it was asked.
void speaker_tone_at(unsigned hz, int64_t at_us);
void speaker_fill(int16_t* out, int n, int rate, int64_t now_us);

}  // namespace con
