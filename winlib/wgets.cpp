/*
 * WGETS: the prompt box, one line of input at the cursor.
 *
 * The box opens with its text area's left edge at the cursor's column and
 * its middle row on the cursor's row: three rows, at least l + 11 columns
 * wide (wider for a long title), white on red inside a single-line frame in
 * white on blue, the title on the frame's top row. The caller has made the
 * whole screen the console window, so the cursor's position is a screen
 * position. The line starts in column 5 of the middle row.
 *
 * The editor echoes what it takes, erases with Backspace, ends on Enter
 * (the line's length) or Esc (0, empty line). Once the line holds l
 * characters the next key, whatever it is, ends the input like Enter and is
 * itself lost. Extended keys (0, then a code) are read whole and do nothing.
 * The box is closed again before returning, putting back what lay beneath.
 *
 * wget0 and wget1 are the module's private steps: the game sees only wgets
 * and wgetns, which open the box and read a line of one class each.
 */
#include "winlib/winlib.h"
#include "winlib/test_hooks.h"

#include <cstring>

namespace win {
using namespace con;

// Opens the prompt box at the cursor and puts the cursor at the line's start.
static int wget0(char* buf, int l, const char* msg) {
    (void)buf;
    const int xw0 = wherex();
    const int yw0 = wherey();
    const int len = static_cast<int>(std::strlen(msg));
    const int dx = len + 8 < l + 10 ? l + 10 : len + 8;
    wopens(xw0, yw0 - 1, xw0 + dx, yw0 + 1, 79, 31, 1, msg);
    tell_prompt();
    gotoxy(5, 2);
    return 0;
}

// True when key c belongs to the character class typ ('X', 'A' or '9').
static bool triedy(int c, int typ) {
    switch (typ) {
        case 'X':
            return c >= 32 && c <= 125;
        case 'A':
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        case '9':
            return (c >= '0' && c <= '9') || c == '-' || c == '+';
        default:
            return false;
    }
}

// Reads a line of at most lng characters of class typ into buf; its length on Enter, 0 on Esc.
static int wget1(char* buf, int lng, int typ, int zn0) {
    int i = 0;
    if (zn0 != 0) {
        buf[0] = static_cast<char>(zn0);
        putch(zn0);
        i = 1;
    }
    for (;;) {
        int c = getch();
        if (c == 0) getch();   // the second code of an extended key
        if (i >= lng) c = 13;  // a full line: whatever comes ends it
        if (triedy(c, typ)) {
            buf[i++] = static_cast<char>(c);
            putch(c);
        }
        switch (c) {
            case 8:
                if (i > 0) {
                    i -= 1;
                    cputs("\b \b");
                }
                break;
            case 13:
                buf[i] = '\0';
                return i;
            case 27:
                buf[0] = '\0';
                return 0;
            default:
                break;
        }
    }
}

// Reads a line of at most l printable characters in a box titled msg; its length, 0 on Esc.
int wgets(char* buf, int l, const char* msg) {
    wget0(buf, l, msg);
    const int r = wget1(buf, l, 'X', 0);
    wclose();
    return r;
}

// Reads a line of at most l digits, '-' and '+' in a box titled msg; its length, 0 on Esc.
int wgetns(char* buf, int l, const char* msg) {
    wget0(buf, l, msg);
    const int r = wget1(buf, l, '9', 0);
    wclose();
    return r;
}

// The two private steps, as test_hooks.h offers them.
PromptSteps prompt_steps() { return PromptSteps{wget0, wget1}; }

}  // namespace win
