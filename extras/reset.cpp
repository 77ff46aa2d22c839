/*
 * The story back at its start (see reset.h).
 *
 * The state variables are put back by the original's own zaciatok, which
 * gave them their values when the program started. The random source starts its unseeded sequence
 * again, so that a new round draws what a new start of the program draws. What today adds keeps of
 * the story: the notebook, the hints shown, what the player was shown and where he stands.
 */
#include "extras/reset.h"

#include <cstring>

#include "console/reset.h"
#include "extras/hints.h"
#include "extras/notebook.h"
#include "extras/story.h"
#include "game/kalmir.h"

namespace kalmir {

int reset_story() {
    zaciatok();
    con::clock_reset();
    notebook.clear();
    std::memset(hints_seen, 0, sizeof hints_seen);
    story_reset();
    return 0;
}

}  // namespace kalmir
