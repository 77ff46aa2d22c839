/*
 * The six private lines: MILAN ORR, RUPERT SLADE, ROSA NELL, FRED BURR,
 * KIP DROSTOV and the doorman RKMED RMAXML (LUCAS).
 *
 * They share one dialogue: the ringing, the line's window with "Sukromna
 * linka" and the name, one question (a password or the caller's name), the
 * " Moment !" pop-up with its random pause, and the verdict on the window's
 * fifth row. A line that trusts the caller clears its window and shows a
 * story text chosen by the counters, which it then moves on.
 *
 * Answers are upper-cased in place and compared over each line's own length:
 * where that length reaches past the accepted value only the exact value
 * passes, where it equals the value's length every answer beginning with it
 * does (KIP takes "FRED BURR" with anything after it).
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

const char* kto = "";  // the name of the line that answers

// Rings, then opens the line's window with its header; the cursor is left
// two columns into the window's fifth row.
int linka(int x0, int y0, int x1, int y1, int textatr, int bordatr, const char* meno) {
    zvonit();
    wopens(x0, y0, x1, y1, textatr, bordatr, 18, meno);
    kto = meno;
    cprintf(_("\n Sukromna linka\n\r %s\n\n\r  "), meno);
    return 0;
}

// The accepted reply, its pause, and story text n on a cleared window.
int prijate(const char* odpoved, int n) {
    cprintf("%s", _(odpoved));
    delay(2000);
    clrscr();
    cprintf("\n%s", _(texty[n]));
    note(kto, _(texty[n]));
    return 0;
}

// True when the answer equals `hodnota` over at most `l` characters.
bool zhoda(const char* odpoved, const char* hodnota, size_t l) {
    return std::strncmp(odpoved, hodnota, l) == 0;
}

}  // namespace

// MILAN ORR: password PLOVER; after the key, the reminder of that password
// once RUPERT has been reached and a wrong password was typed here.
int milan() {
    char heslo[7] = "";
    linka(10, 8, 50, 19, 0x20, 0x21, titul::milan);
    otazka(heslo, 6, _("Vlozte heslo"), 12, 16, 10, 8, 50, 19);
    pockaj(20, 16, kNahodne);
    strupr(heslo);
    if (zhoda(heslo, "PLOVER", 6)) {
        if (sprava[4] == 1) {
            prijate(N_("\n\n\n\n\r O.K. "), 4);
            sprava[4] = 2;
        } else {
            prijate(N_("\n\n\n\n\r O.K. "), 5);
        }
    } else {
        cprintf(_("\n\n\n\n\r Heslo nesuhlasi !"));
        delay(2000);
        if (sprava[3] == 0) sprava[3] = 1;
    }
    getch();
    if (sprava[2] > 1 && sprava[3] == 1) {
        nahraj(3);
        sprava[3] += 1;
    }
    wclose();
    return 0;
}

// RUPERT SLADE: password GALLOP; the first time the briefing.
int rupert() {
    char heslo[7] = "";
    linka(25, 6, 65, 20, 0x1e, 0x16, titul::rupert);
    otazka(heslo, 6, _("Vlozte heslo"), 32, 11, 25, 6, 65, 20);
    pockaj(35, 10, kNahodne);
    strupr(heslo);
    if (zhoda(heslo, "GALLOP", 6)) {
        if (sprava[2] == 1) {
            prijate(N_("\n\n\n\n\r O.K. "), 1);
            sprava[2] += 1;
        } else {
            prijate(N_("\n\n\n\n\r O.K. "), 2);
        }
    } else {
        cprintf(_("\n\n\n\n\r Heslo nesuhlasi !"));
        delay(2000);
    }
    getch();
    wclose();
    return 0;
}

// ROSA NELL: talks to MILAN ORR and to RUPERT SLADE.
int rosa() {
    char meno[17] = "";
    linka(39, 5, 79, 19, 0x31, 0x35, titul::rosa);
    otazka(meno, 16, _("Vlozte vase meno"), 43, 11, 39, 5, 79, 19);
    pockaj(50, 9, kNahodne);
    strupr(meno);
    if (zhoda(meno, "MILAN ORR", 15)) {
        prijate(N_("\n\n\n\n\r O.K."), sprava[7] == 0 ? 6 : 7);
        sprava[7] += 1;
    } else if (zhoda(meno, "RUPERT SLADE", 15)) {
        prijate(N_("\n\n\n\n\r O.K."), sprava[7] == 0 ? 8 : 9);
    } else {
        cprintf(_("\n\n\n\n\r Nemam chut s vami hovorit !"));
    }
    getch();
    wclose();
    return 0;
}

// FRED BURR: talks to GLEN KESLER and to KIP DROSTOV.
int fred() {
    char meno[13] = "";
    linka(39, 5, 79, 15, 0x7f, 0x76, titul::fred);
    otazka(meno, 12, _("Vlozte vase meno"), 43, 11, 39, 5, 79, 15);
    pockaj(50, 9, kNahodne);
    strupr(meno);
    if (zhoda(meno, "GLEN KESLER", 12)) {
        prijate(N_("\n\n\n\n\r O.K."), sprava[6] == 0 ? 10 : 11);
        sprava[6] += 1;
    } else if (zhoda(meno, "KIP DROSTOV", 12)) {
        if (sprava[9] > 0 && sprava[10] == 0) {
            prijate(N_("\n\n\n\n\r O.K."), 19);
            sprava[10] += 1;
        } else {
            prijate(N_("\n\n\n\n\r O.K."), 20);
        }
    } else {
        cprintf(_("\n\n\n\n\r Nemam chut s vami hovorit."));
    }
    getch();
    wclose();
    return 0;
}

// KIP DROSTOV: talks to anyone whose answer begins with FRED BURR.
int kip() {
    char meno[16] = "";
    linka(10, 8, 50, 19, 0x20, 0x21, titul::kip);
    otazka(meno, 15, _("Vlozte svoje meno"), 12, 16, 10, 8, 50, 19);
    pockaj(20, 16, kNahodne);
    strupr(meno);
    if (zhoda(meno, "FRED BURR", 9)) {
        if (sprava[9] == 0) {
            prijate(N_("\n\n\n\n O.K."), 17);
            sprava[9] += 1;
        } else {
            prijate(N_("\n\n\n\n O.K."), 18);
        }
    } else {
        cprintf(_("\n\n\n\n Nemam chut s vami hovorit."));
    }
    getch();
    wclose();
    return 0;
}

// The doorman RKMED RMAXML (LUCAS): password RIVER, then the caller's name,
// which must be his boss's, GLEN DEXTER (the notebook takes down the O.K. of a
// right password with a wrong name). Wrong passwords bring RUPERT's hint
// at once and, after the fifth call to directory assistance, the note from
// America; both are recorded before the key, not after it.
int lucas() {
    char heslo[7] = "";
    char meno[16] = "";
    linka(10, 8, 52, 19, 0x20, 0x21, titul::lucas);
    otazka(heslo, 6, _("Vlozte heslo"), 12, 16, 10, 8, 52, 19);
    pockaj(20, 16, kNahodne);
    strupr(heslo);
    if (zhoda(heslo, "RIVER", 6)) {
        cprintf(_("\n\n\n\n\r O.K."));
        delay(2000);
        otazka(meno, 15, _("Vlozte vase meno"), 15, 16, 10, 8, 52, 19);
        delay(2000);
        strupr(meno);
        if (zhoda(meno, "GLEN DEXTER", 15)) {
            prijate(N_("\n\n\n\n\n\n\r O.K."), 28);
            if (sprava[15] == 0) sprava[15] = 1;
        } else {
            cprintf(_("\n\n\n\n\n\n\r Nemam chut s vami hovorit."));
            note_window(kto);
        }
    } else {
        cprintf(_("\n\n\n\n\r Heslo nesuhlasi !"));
        sprava[14] += 1;
        if (sprava[14] > 0 && sprava[16] == 0) {
            nahraj(29);
            sprava[16] += 1;
            sprava[14] += 1;
        }
        if (sprava[14] > 2 && sprava[16] == 1 && sprava[1] > 4) {
            nahraj(30);
            sprava[16] += 1;
        }
    }
    getch();
    wclose();
    return 0;
}

}  // namespace kalmir
