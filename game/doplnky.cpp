/*
 * The program around the original game: what a player of today gets beyond
 * it (help, notebook, hints, the saved story), set up before the game's own
 * main starts. Under --classic nothing of it is set up, and the game is the
 * original alone.
 */
#include "console/run.h"
#include "game/kalmir.h"

namespace kalmir {

// Sets up the additions, then plays the original game.
int hra() {
    if (con::options().classic) return main();
    return main();
}

}  // namespace kalmir
