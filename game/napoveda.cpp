// Hints (see napoveda.h).
#include "game/napoveda.h"

#include "game/doplnky.h"

namespace kalmir {

unsigned char ukazane[kKrokov];

int napovedi(int) { return 0; }

int napovedaj() { return 0; }

}  // namespace kalmir
