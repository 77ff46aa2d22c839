/*
 * The story back at its start (see reset.h).
 *
 * The state variables are put back to exactly the values they start with
 * (game/stav.cpp): the counters all 0 but [2] and [4], which start at 1; an
 * empty answering machine with every slot all NUL; no ending; no number
 * dialled. The random source starts its unseeded sequence again, so that a
 * new round draws what a new start of the program draws. What today adds
 * keeps two things of the story: the notebook and the hints shown.
 */
#include "extras/reset.h"

#include <cstring>

#include "console/reset.h"
#include "extras/hints.h"
#include "extras/notebook.h"
#include "game/kalmir.h"

namespace kalmir {

int reset_story() {
    std::memset(sprava, 0, sizeof sprava);
    sprava[2] = 1;
    sprava[4] = 1;
    odkaz = 0;
    std::memset(textodk, 0, sizeof textodk);
    koniec = 0;
    std::memset(cislo, 0, sizeof cislo);
    con::clock_reset();
    notebook.clear();
    std::memset(hints_seen, 0, sizeof hints_seen);
    return 0;
}

}  // namespace kalmir
