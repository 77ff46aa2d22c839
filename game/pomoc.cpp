// F1: the help window (see doplnky.h).
#include "game/doplnky.h"

namespace kalmir {

int pomoc() { return 0; }

}  // namespace kalmir
