/*
 * WINDOW: the stack of pop-up windows.
 *
 * A pop-up window is given by its text area x0, y0 - x1, y1 (screen cells,
 * 1-based, corners included); its frame lies one cell outside it, and a
 * shadow and a margin widen what it covers. Opening a window saves the cells
 * it will cover, draws it and makes its text area the console's window;
 * closing the top window puts the cells back and returns the console to the
 * window, colour and cursor that were in force before it opened.
 *
 * The tables have one slot per window number. Slot 0 stands for the bare
 * screen and is never filled by wopens; windows are numbered 1 to 15:
 *   old[k]   the console state just before window k opened,
 *   neu[k]   the console state just after (its text area, its colour, and
 *            the cursor where the caller last left it, kept by wreopen);
 *            "new" is taken by the language,
 *   wsave[k] the saved cells, two bytes each (character, attribute), row by
 *            row as gettext gives them,
 *   sav[k]   the saved rectangle, in screen coordinates.
 * `last` is the number of open windows and so the top window's number;
 * `current` is the window the library last made the console's window (-1
 * until the first wopens or wclose).
 *
 * A sixteenth window at once has no slot: it is treated like a saved block
 * that cannot be allocated, and the program stops with the memory message.
 * wreopen of a number that is no open window does nothing.
 */
#include "winlib/winlib.h"
#include "winlib/test_hooks.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "console/screen.h"

namespace win {
using namespace con;
using con::exit;
using con::printf;

namespace {

text_info old[kWindows + 1];
text_info neu[kWindows + 1];
unsigned char* wsave[kWindows + 1];
text_info sav[kWindows + 1];
static_assert(std::size(old) == std::size(wsave) && std::size(neu) == std::size(sav),
              "one slot per window number and one for the bare screen");

// How far the saved rectangle reaches beyond the text area, by shadow (bit 2) and margin (bit 3).
struct Okraj {
    int x0, y0, x1, y1;
};
const Okraj okraje[] = {
    {-1, -1, 1, 1},  // frame only
    {-1, -1, 3, 2},  // and the shadow
    {-3, -2, 3, 2},  // and the margin
    {-3, -2, 5, 3},  // margin and shadow
};
static_assert(std::size(okraje) == 4, "two bits choose the saved rectangle");

short last = 0;
short current = -1;

// Stops the program when a saved block has no memory (or no slot).
[[noreturn]] void nemam() {
    printf("WINDOW: Nie je dostatok pamati\n");
    exit(1);
}

// Makes the recorded window the console's window, with its colour and cursor.
void obnov(const text_info& t) {
    window(t.winleft, t.wintop, t.winright, t.winbottom);
    textcolor(t.attribute % 16);
    textbackground(t.attribute / 16);
    gotoxy(t.curx, t.cury);
}

// Sets the colour from an attribute number: foreground value % 16, background value / 16.
void farba(int atr) {
    textcolor(atr % 16);
    textbackground(atr / 16);
}

}  // namespace

// Saves what the window will cover, draws it and pushes it; returns its number.
int wopens(int x0, int y0, int x1, int y1, int textatr, int bordatr, int ram, const char* text) {
    if (last >= kWindows) nemam();  // the tables have no slot for it
    last += 1;
    gettextinfo(&old[last]);

    const Okraj& o = okraje[(ram >> 2) & 3];
    const int x0s = x0 + o.x0, y0s = y0 + o.y0, x1s = x1 + o.x1, y1s = y1 + o.y1;
    scrtest(x0s, y0s, x1s, y1s);
    sav[last] = text_info{};
    sav[last].winleft = static_cast<unsigned char>(x0s);
    sav[last].wintop = static_cast<unsigned char>(y0s);
    sav[last].winright = static_cast<unsigned char>(x1s);
    sav[last].winbottom = static_cast<unsigned char>(y1s);

    const int w = x1s - x0s + 1, h = y1s - y0s + 1;
    const size_t bytes = w > 0 && h > 0 ? static_cast<size_t>(w) * h * 2 : 0;
    wsave[last] = static_cast<unsigned char*>(std::malloc(bytes ? bytes : 1));
    if (!wsave[last]) nemam();
    gettext(x0s, y0s, x1s, y1s, wsave[last]);

    wopen(x0, y0, x1, y1, textatr, bordatr, ram, text);
    gettextinfo(&neu[last]);
    current = last;
    return last;
}

// Closes the top window, or resets the console to the bare screen; returns the new top.
int wclose() {
    text_info t{};
    if (last > 0) {
        const text_info& s = sav[last];
        puttext(s.winleft, s.wintop, s.winright, s.winbottom, wsave[last]);
        t = old[last];
        std::free(wsave[last]);
        wsave[last] = nullptr;
        last -= 1;
    } else {
        t.winleft = 1, t.wintop = 1, t.winright = kCols, t.winbottom = kRows;
        t.attribute = 7;
        t.curx = 1, t.cury = 1;
    }
    obnov(t);
    current = last;
    tell_closed(last);
    return last;
}

// Makes open window wnumb the console's window again, at its last cursor; returns wnumb.
int wreopen(int wnumb) {
    // A number that is no open window would read a slot that holds nothing: refused.
    if (wnumb < 1 || wnumb > last) return wnumb;
    if (current >= 0) {
        neu[current].curx = static_cast<unsigned char>(wherex());
        neu[current].cury = static_cast<unsigned char>(wherey());
    }
    obnov(neu[wnumb]);
    current = static_cast<short>(wnumb);
    return wnumb;
}

// Draws a window (frame, title, cleared text area) without saving anything.
int wopen(int x0, int y0, int x1, int y1, int textatr, int bordatr, int ram, const char* text) {
    scrtest(x0, y0, x1, y1);
    tell_window(x0, y0, x1, y1, ram != 0 ? text : "", last);
    window(1, 1, kCols, kRows);
    if (ram != 0) {
        farba(bordatr);
        scrbox(x0 - 1, y0 - 1, x1 + 1, y1 + 1, ram);
        const int len = static_cast<int>(std::strlen(text));
        if (len > 0) {
            gotoxy(x0 + (x1 - x0 - len - 1) / 2, y0 - 1);
            cprintf("  %s ", text);
        }
    }
    farba(textatr);
    window(x0, y0, x1, y1);
    clrscr();
    return 0;
}

// The number of open windows, which is the top window's number.
int wlast() { return last; }

// Frees every saved block and empties the stack, as at start; draws nothing.
int wreset() {
    for (int k = last; k > 0; --k) {
        std::free(wsave[k]);
        wsave[k] = nullptr;
    }
    last = 0;
    current = -1;
    return 0;
}

}  // namespace win
