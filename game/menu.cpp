/*
 * The spine of the game: the start, the introduction, the menu loop with its
 * deferred story checks, the phone book, the playback of the answering
 * machine, the question before quitting and the ending.
 *
 * The menu box is drawn once with wopen and never saved: it stays under every
 * pop-up, and its text area (25,7)-(55,16) is the console window that every
 * closed pop-up returns to. Everything else is a pop-up on the window stack.
 */
#include "console/console.h"
#include "game/kalmir.h"
#include "game/seam.h"
#include "winlib/winlib.h"

namespace kalmir {

using namespace con;
using namespace win;

namespace {

// The four story checks the menu runs after every key, in this order, each
// on the counters as the one before left them.
int kontroly() {
    if (sprava[6] > 0 && sprava[1] > 4 && sprava[8] == 0) {
        nahraj(12);
        sprava[6] += 1;
        sprava[8] += 1;
    }
    if (sprava[5] == 1 && sprava[4] == 2 && sprava[1] > 3 && sprava[15] == 1) {
        nahraj(13);
        sprava[5] = 0;
        sprava[15] += 1;
    }
    if (sprava[12] == 1) {
        nahraj(24);
        sprava[12] += 1;
    }
    if (sprava[13] == 1) {
        nahraj(26);
        sprava[13] += 1;
    }
    return 0;
}

}  // namespace

// The game: introduction, menu, and the cursor given back at the end.
int main() {
    cursoroff();
    textcolor(15);
    textbackground(0);
    clrscr();
    uvod();
    offer_saved_story();
    menu();
    cursoron();
    return 0;
}

// Shows the introduction until a key is pressed.
int uvod() {
    window(1, 1, 80, 25);
    textcolor(15);
    textbackground(0);
    clrscr();
    wopens(10, 2, 65, 22, 46, 36, 18, "");
    cprintf("%s", _(texty[23]));
    getch();
    wclose();
    return 0;
}

// Runs the menu loop until the player quits or a transfer ends the game.
int menu() {
    window(1, 1, 80, 25);
    textcolor(15);
    textbackground(0);
    clrscr();
    wopen(25, 7, 55, 16, 239, 238, 18, _(titul::menu));
    cprintf(_("\n\n\r T - Telefonovat"));
    cprintf(_("\n\r Z - Pozriet telefonny zoznam"));
    cprintf(_("\n\r O - Pozriet na odkaz\n\n\n\r"));
    for (;;) {
        textcolor(15);
        textbackground(14);
        gotoxy(1, 8);
        if (odkaz != 0)
            cprintf(_("       Zaznamenany odkaz !"));
        else
            cprintf("                          ");
        save_point();
        signed char a = static_cast<signed char>(getch());
        if (menu_key(a, 0)) {
            telefon();
        } else if (menu_key(a, 1)) {
            zoznam();
        } else if (menu_key(a, 2)) {
            zaznam();
        } else if (a == 27) {
            if (koncit()) break;
        }
        kontroly();
        if (koniec != 0) {
            skonci();
            break;
        }
    }
    textcolor(15);
    textbackground(0);
    window(1, 1, 80, 25);
    clrscr();
    return 0;
}

// Shows the player's phone book until a key is pressed.
int zoznam() {
    wopens(40, 5, 65, 10, 38, 32, 17, _(titul::zoznam));
    cprintf(_("\n  Milan Orr      243-815\r"));
    cprintf(_("\n  Rupert Slade   812-224\r"));
    cprintf(_("\n  Informacie     111-111\r"));
    cprintf(_("\n  Banka          244-442"));
    getch();
    wclose();
    return 0;
}

// Plays the waiting messages newest first, one per key, and empties the
// machine.
int zaznam() {
    wopens(6, 6, 51, 14, 49, 48, 17, _(titul::zaznam));
    if (odkaz == 0) {
        cprintf(_("\n\n\n\n                ZIADEN ODKAZ !"));
        getch();
    }
    while (odkaz > 0) {
        clrscr();
        gotoxy(1, 1);
        cprintf("\n%s", _(textodk[odkaz]));
        note(titul::zaznam, _(textodk[odkaz]));
        getch();
        odkaz -= 1;
    }
    wclose();
    return 0;
}

// Asks whether to quit: 1 for the lower-case "a" (or the yes key of the
// language in force, see ano), 0 for any other key.
int koncit() {
    wopens(30, 6, 61, 6, 78, 78, 2, "");
    cprintf(_("  Chces naozaj skoncit ? (a/n) "));
    int a = getch();
    wclose();
    return is_yes(a) ? 1 : 0;
}

// Shows the ending that koniec chose until a key is pressed.
int skonci() {
    window(1, 1, 80, 25);
    textcolor(15);
    textbackground(0);
    clrscr();
    wopens(20, 4, 65, 16, 46, 46, 18, "");
    if (koniec == 1) cprintf("\n%s", _(texty[21]));
    if (koniec == 2) cprintf("\n%s", _(texty[22]));
    getch();
    wclose();
    return 0;
}

}  // namespace kalmir
