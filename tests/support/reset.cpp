/*
 * Restoring the start of the story in-process (see reset.h).
 *
 * The state variables are put back to exactly the values they start with
 * (stav.cpp): the counters all 0 but [2] and [4], which start at 1; an empty
 * answering machine with every slot all NUL; no ending; no number dialled.
 * The window stack is emptied (its saved blocks freed, nothing drawn) and
 * the console's fresh screen is what remains.
 */
#include "tests/support/reset.h"

#include <cstring>

#include "console/reset.h"
#include "game/kalmir.h"
#include "extras/hints.h"
#include "extras/notebook.h"
#include "winlib/winlib.h"

namespace kalmir {

// Empties the window stack, resets the console and the game state as at start.
int reset_game() {
    win::wreset();
    con::console_reset();
    std::memset(sprava, 0, sizeof sprava);
    sprava[2] = 1;
    sprava[4] = 1;
    odkaz = 0;
    std::memset(textodk, 0, sizeof textodk);
    koniec = 0;
    std::memset(cislo, 0, sizeof cislo);
    notebook.clear();
    std::memset(hints_seen, 0, sizeof hints_seen);  // no hint seen yet
    return 0;
}

}  // namespace kalmir
