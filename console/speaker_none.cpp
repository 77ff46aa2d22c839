// A silent speaker, for hosts built without a sound library.
#include "console/speaker.h"

namespace con {

bool speaker_open() { return false; }
void speaker_tone(unsigned) {}
void speaker_close() {}

}  // namespace con
