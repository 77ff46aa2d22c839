/*
 * A silent speaker, for hosts built without a sound library: nothing opens,
 * every tone is silence, and the game's timing is the clock's as always.
 */
#include "console/speaker.h"

namespace con {

bool speaker_open() { return false; }
void speaker_tone(unsigned) {}
void speaker_close() {}
void speaker_defer() {}
void speaker_start() {}
void speaker_rest() {}
void speaker_name(const char*) {}

void speaker_tone_at(unsigned, int64_t) {}

void speaker_fill(int16_t* out, int n, int, int64_t) {
    for (int i = 0; i < n; ++i) out[i] = 0;
}

}  // namespace con
