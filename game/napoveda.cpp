// Hints (see napoveda.h).
#include "game/napoveda.h"

namespace kalmir {

unsigned char ukazane[kKrokov];

int napovedi(int) { return 0; }

}  // namespace kalmir
