/*
 * A telephone call: the number box with its dial pulses, the look-up in the
 * directory, the routing to the line, and the pieces every line shares: the
 * ringing, the busy signal, the " Moment !" pop-up and the way a line asks
 * its questions.
 *
 * The random source is never seeded, so the draws of a call come in a fixed
 * order: the ringing draws first (rings, silence, then per ring its length
 * and the pause after it), the line's own draws follow.
 */
#include <cstring>
#include <iterator>

#include "console/console.h"
#include "game/kalmir.h"
#include "game/seam.h"
#include "winlib/winlib.h"

namespace kalmir {

using namespace con;
using namespace win;
using con::rand;

// Draws r * m / 32767 + base, in 32-bit arithmetic, truncated.
int nahoda(int m, int base) {
    long r = rand();
    return static_cast<int>(r * m / 32767 + base);
}

// One whole call: dial, look the number up, hand it to its line.
int telefon() {
    int c = 0;
    if (nacitaj()) {
        for (int i = 0; i < static_cast<int>(std::size(info)); ++i)
            if (std::strncmp(cislo, info[i].telef, 7) == 0) c = i;
        switch (c) {
            case 1:
                milan();
                break;
            case 2:
                rupert();
                break;
            case 3:
                inform();
                break;
            case 4:
                banka();
                break;
            case 5:
                rosa();
                break;
            case 6:
                posta();
                break;
            case 7:
                fred();
                break;
            case 8:
                ministerstvo();
                break;
            case 9:
                gus();
                break;
            case 10:
                jones();
                break;
            case 11:
                kip();
                break;
            case 12:
                sierra();
                break;
            case 13:
                ibm();
                break;
            case 14:
                lucas();
                break;
            case 15:
                waldo();
                break;
            case 16:
                tervona();
                break;
            default:
                obsadene();
                break;
        }
    }
    wclose();
    return 0;
}

// Opens the number box and reads seven digits into cislo, sounding each
// digit's pulses; 1 when the number is complete, 0 on Esc. The box stays open.
int nacitaj() {
    wopens(43, 10, 58, 12, 240, 248, 17, _(titul::cislo));
    cprintf("\n     ");
    for (int i = 0; i < 7; ++i) {
        char a;
        do {
            a = static_cast<char>(getch());
        } while (!(a >= '0' && a <= '9') && a != 27);
        if (a == 27) return 0;
        cprintf("%c", a);
        cislo[i] = a;
        vytacaj(a == '0' ? 10 : a - '0');
        if (i == 2) {
            cprintf("-");
            cislo[3] = '-';
            i = 3;
        }
    }
    return 1;
}

// Sounds poc dial pulses: 70 ms of 392 Hz, then 60 ms of silence, each.
int vytacaj(int poc) {
    delay(1);
    for (int i = 0; i < poc; ++i) {
        sound(392);
        delay(70);
        nosound();
        delay(60);
    }
    return 0;
}

// Rings the line 2 to 7 times, then throws away every key typed meanwhile,
// so that none of them reaches a prompt or the menu.
int zvonit() {
    int n = nahoda(5, 2);
    wopens(35, 13, 43, 13, 18, 18, 6, "");
    cprintf(_(" Zvoni !"));
    delay(static_cast<unsigned>(nahoda(1500, 1000)));
    for (int i = 0; i < n; ++i) {
        sound(349);
        delay(static_cast<unsigned>(nahoda(1500, 1000)));
        nosound();
        delay(static_cast<unsigned>(nahoda(1000, 600)));
    }
    wclose();
    while (kbhit()) getch();
    return 0;
}

// The busy signal, until a key waits; the key is left for the menu.
int obsadene() {
    wopens(35, 13, 47, 13, 18, 18, 6, "");
    cprintf(_(" Obsadene !"));
    while (!kbhit()) {
        sound(349);
        delay(400);
        nosound();
        delay(100);
    }
    leave_key();  // F1, F2 and F3 too act at the menu
    wclose();
    return 0;
}

// Shows " Moment !" in a one-row pop-up at (x, y) for `pause` milliseconds;
// a pause of kNahodne is drawn, 2000 to 3000 ms, once the pop-up shows.
int pockaj(int x, int y, int pause) {
    wopens(x, y, x + 10, y, 78, 78, 6, "");
    cprintf(_(" Moment !"));
    if (pause == kNahodne) pause = nahoda(1000, 2000);
    delay(static_cast<unsigned>(pause));
    wclose();
    return 0;
}

// Asks one question: whole screen, cursor at (x, y) shown, the prompt box,
// cursor hidden, and the line's window (x0,y0)-(x1,y1) selected again, which
// puts the cursor at its top-left corner.
int otazka(char* buf, int l, const char* msg, int x, int y, int x0, int y0, int x1, int y1) {
    window(1, 1, 80, 25);
    gotoxy(x, y);
    cursoron();
    question(true);
    int r = wgets(buf, l, msg);
    question(false);
    cursoroff();
    window(x0, y0, x1, y1);
    return r;
}

}  // namespace kalmir
