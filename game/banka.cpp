/*
 * The bank, 244-442, where the game is decided.
 *
 * Only the thief's account holds money. With its password the player moves
 * the million: to the friends' account with their transfer password the game
 * is won (koniec 1), any other transfer loses it (koniec 2). A completed
 * transfer always ends the game; wrong accounts and passwords only end the
 * call. Accounts and passwords are upper-cased and compared whole.
 */
#include <cstring>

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

// Asks one of the bank's questions, the bank's window selected afterwards.
int spytaj(char* buf, int l, const char* msg, int y) {
    return otazka(buf, l, msg, 25, y, 20, 3, 70, 15);
}

// The transfer from the thief's account, once its password was right.
int prevod() {
    char k2[16] = "";
    char h2[11] = "";
    cprintf(_("\n\n\n\n\n\n\n\r O.K."));
    cprintf(_("\n\n\r Na tomto konte je 1.000.000 $"));
    note_reply(titul::banka);
    delay(2000);
    clrscr();
    cprintf(_("\n Na ake konto si ho zelas previest ?"));
    spytaj(k2, 15, _("Cislo"), 9);
    cprintf("\n\n\n\r %s", k2);
    spytaj(h2, 10, _("Heslo"), 11);
    cprintf("\n\n\n\n\n\r %s", h2);
    wopens(30, 10, 43, 10, 33, 33, 2, "");
    cprintf(_(" Prevadzam ! "));
    delay(3000);
    wclose();
    cprintf(_("\n\n\r O.K."));
    koniec = 2;
    if (std::strcmp(strupr(k2), "TNV 13397") == 0 && std::strcmp(strupr(h2), "LANTERNS") == 0)
        koniec = 1;
    return 0;
}

}  // namespace

// The bank line.
int banka() {
    char k1[16] = "";
    char h1[11] = "";
    zvonit();
    wopens(20, 3, 70, 15, 241, 254, 18, _(titul::banka));
    cprintf(_("\n\n Vlozte cislo konta, z ktoreho budes brat"));
    spytaj(k1, 15, "", 9);
    strupr(k1);
    if (std::strcmp(k1, "EEX 498269") == 0) {
        cprintf(_("\n\n\n Zadaj jeho heslo"));
        spytaj(h1, 10, "", 11);
        strupr(h1);
        if (std::strcmp(h1, "FLINT") == 0)
            prevod();
        else
            cprintf(_("\n\n\n\n\n\n\n\r Nespravne heslo."));
    } else if (std::strcmp(k1, "TNV 13397") == 0) {
        cprintf(_("\n\n\n Na tomto konte je 0 $."));
    } else {
        cprintf(_("\n\n\n Zadaj jeho heslo"));
        spytaj(h1, 10, "", 11);
        if (nahoda(100, 0) <= 10)
            cprintf(_("\n\n\n\n\n\n\n\r Na tomto konte je 0 $."));
        else
            cprintf(_("\n\n\n\n\n\n\n\r Nespravne heslo."));
    }
    note_window(titul::banka);
    getch();
    wclose();
    return 0;
}

}  // namespace kalmir
