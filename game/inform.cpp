/*
 * Directory assistance, 111-111: the player asks for a name, the line looks
 * it up in the directory and tells the number.
 *
 * Every call also moves the story: it counts the calls (after the key, so a
 * call whose answer is still on the screen has changed nothing yet), records
 * RUPERT's message on the very first call while he has not been reached, and
 * notes the queries for the thief, the clerk and the doorman.
 */
#include <cstring>
#include <iterator>

#include "console/console.h"
#include "game/kalmir.h"
#include "game/seam.h"
#include "winlib/winlib.h"

namespace kalmir {

using namespace con;
// The console's, not a C library's of the same name.
using con::strupr;
using namespace win;

namespace {

// The row of the directory that the upper-cased query names, 0 for none:
// the first row whose name equals it, in the original's spelling or in the
// language in force (organisations have names of their own there; people
// keep theirs). Either way the row, and so the pause, is the same.
int najdi(const char* nazov) {
    for (int i = 0; i < static_cast<int>(std::size(info)); ++i) {
        if (std::strncmp(nazov, info[i].meno, 29) == 0) return i;
        if (info[i].meno[0] != '\0' && std::strncmp(nazov, _(info[i].meno), 29) == 0) return i;
    }
    return 0;
}

}  // namespace

// The directory-assistance line.
int inform() {
    char nazov[30] = "";
    zvonit();
    wopens(10, 5, 60, 10, 0x26, 0x20, 18, _(titul::inform));
    cprintf(_("\n Vlozte nazov organizacie alebo"));
    cprintf(_("\n\r meno sukromneho uzivatela.\n\n\r"));
    otazka(nazov, 29, "", 14, 11, 10, 5, 60, 10);
    strupr(nazov);
    const int k = najdi(nazov);
    pockaj(20, 11, k * 100 + 2000);
    cprintf("\n\n\n\n %s\n\r", nazov);
    if (k == 0)
        cprintf(_("   - Nieje v evidencii."));
    else
        cprintf(_("   - telefon %s"), info[k].telef);
    note_reply(titul::informacie);
    getch();
    sprava[1] += 1;
    if (sprava[1] == 1 && sprava[2] == 1) nahraj(0);
    if (std::strncmp(nazov, "GLEN KESLER", 29) == 0) sprava[5] = 1;
    if (std::strncmp(nazov, "ROSA NELL", 29) == 0 && sprava[12] == 0) sprava[12] = 1;
    if (std::strncmp(nazov, "RKMED RMAXML", 29) == 0 && sprava[13] == 0) sprava[13] = 1;
    wclose();
    return 0;
}

}  // namespace kalmir
