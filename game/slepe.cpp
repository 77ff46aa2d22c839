/*
 * The dead ends: the maker's own line (813-588), Du-Rerere (138-265), IBM
 * (233-482) and WALDO PEMBROKE's answering machine (328-445). They touch no
 * game state and fill the world; only IBM gives a clue, the name of its
 * doorman, which the notebook takes down.
 *
 * Du-Rerere and IBM read a number through the console's formatted input; its
 * value is never looked at, and every prompt reads a line of its own.
 */
#include "console/console.h"
#include "game/kalmir.h"
#include "game/seam.h"
#include "winlib/winlib.h"

namespace kalmir {

using namespace con;
using namespace win;
using con::scanf;

// The maker's line: its greeting, at once, without ringing.
int tervona() {
    wopens(20, 8, 65, 14, 110, 111, 18, _(titul::tervona));
    cprintf(_("\n\r Tervona je najlepsia softverova firma u nas."));
    cprintf(_("\n\r Sidlo: Trencin, Hlavna 7, telefon 813-588."));
    cprintf(_("\n\r Pracovnici firmy Tervona vam zelaju vela"));
    cprintf(_("\n\r uspechov a stastia pri hre."));
    getch();
    wclose();
    return 0;
}

// Du-Rerere: asks for a record number and turns the caller away.
int sierra() {
    int n = 0;
    zvonit();
    wopens(15, 5, 60, 15, 78, 79, 18, titul::sierra);
    cprintf(_("\n Vlozte evidencne cislo\n\r"));
    cprintf(_(" zmestnanca : "));
    question(true);
    scanf("%d", &n);
    question(false);
    cprintf("\n\n\r");
    if (nahoda(100, 0) < 20)
        cprintf(_(" Tento zamestanec je momen-\n\r talne zaneprazdneny."));
    else
        cprintf(_(" Chybne cislo !"));
    getch();
    wclose();
    return 0;
}

// IBM: the doorman asks for an extension that never exists.
int ibm() {
    int n = 0;
    zvonit();
    wopens(15, 5, 60, 15, 52, 53, 18, titul::ibm);
    cprintf(_("\n Pre poruchu vstupneho pocitaca\n\r"));
    cprintf(_(" vas prepojime na vratnika."));
    delay(3000);
    clrscr();
    cprintf(_("\n Vratnik Rkmed Rmaxml\n\r"));
    cprintf(_(" Na aku klapku chcete prepojit ?\n\n\r Klapka : "));
    question(true);
    scanf("%d", &n);
    question(false);
    cprintf("\n\n\r");
    cprintf(_(" Tato klapka neexistuje."));
    note_window(titul::ibm);
    getch();
    wclose();
    return 0;
}

// WALDO PEMBROKE's answering machine: takes a message and thanks.
int waldo() {
    char od[51] = "";
    zvonit();
    wopens(10, 5, 60, 17, 62, 53, 18, titul::waldo);
    cprintf(_("\n Sukromna linka\n\r Waldo Pembroke\n\n\r"));
    cprintf(_(" Pre nepritomnost primatela\n\r"));
    cprintf(_(" nadiktujte prosim odkaz na magnetofon."));
    otazka(od, 50, _("Odkaz"), 12, 14, 10, 5, 60, 17);
    cprintf(_("\n\n\n\n\n\n\n\n\n Dakujem."));
    getch();
    wclose();
    return 0;
}

}  // namespace kalmir
