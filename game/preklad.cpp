// The texts in the player's language (see preklad.h). For now, only the
// original's.
#include "game/preklad.h"

namespace kalmir {

const char* preloz(const char* msgid) { return msgid; }

}  // namespace kalmir
