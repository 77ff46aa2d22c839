/*
 * The floor: the least that any curses program does for a key. It takes the
 * terminal as curses does by default, and for every key it shows that key in
 * the top-left cell and refreshes; "q" or the end of input ends it.
 *
 * With --box it does for every key about what the game does when its phone
 * book opens or closes: it draws, or blanks again, a framed box of 28 x 8
 * cells in two colours of the 256-colour palette, so that the game can also
 * be set beside a curses program that sends the same amount of screen.
 *
 * The benchmarks drive it exactly as they drive the game, so whatever the
 * game spends beyond this program's time is the game's own.
 */
#include <clocale>
#include <cstring>
#include <cwchar>

#define NCURSES_NOMACROS
#include <curses.h>

namespace {

// Puts wide character `c` at (row, col) in colour pair `pair`.
void put(int row, int col, wchar_t c, short pair) {
    wchar_t s[2] = {c, L'\0'};
    cchar_t cc;
    setcchar(&cc, s, A_NORMAL, pair, nullptr);
    mvwadd_wch(stdscr, row, col, &cc);
}

// Draws the box (frame in pair 1, text in pair 2), or blanks it in pair 3.
void box(bool on) {
    const int top = 3, left = 38, h = 8, w = 28;
    const wchar_t* text[] = {L"  Milan Orr      243-815", L"  Rupert Slade   812-224",
                             L"  Informacie     111-111", L"  Banka          244-442"};
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            if (!on) {
                put(top + r, left + c, L' ', 3);
                continue;
            }
            bool edge_r = r == 0 || r == h - 1, edge_c = c == 0 || c == w - 1;
            wchar_t ch = L' ';
            if (edge_r && edge_c)
                ch = r == 0 ? (c == 0 ? L'\u250C' : L'\u2510') : (c == 0 ? L'\u2514' : L'\u2518');
            else if (edge_r)
                ch = L'\u2500';
            else if (edge_c)
                ch = L'\u2502';
            else if (r >= 2 && r <= 5 && c - 1 < static_cast<int>(std::wcslen(text[r - 2])))
                ch = text[r - 2][c - 1];
            put(top + r, left + c, ch, edge_r || edge_c ? 1 : 2);
        }
    }
}

}  // namespace

// Echoes every key in the top-left cell (or toggles the box) until "q".
int main(int argc, char** argv) {
    bool boxes = argc > 1 && std::strcmp(argv[1], "--box") == 0;
    std::setlocale(LC_CTYPE, "");
    initscr();
    cbreak();
    noecho();
    nonl();
    if (boxes && has_colors() && start_color() == OK && COLORS >= 256) {
        init_pair(1, 16, 34);
        init_pair(2, 130, 34);
        init_pair(3, 231, 130);
    }
    mvwaddstr(stdscr, 0, 0, "floor");
    wrefresh(stdscr);
    for (bool on = true;; on = !on) {
        int c = wgetch(stdscr);
        if (c == ERR || c == 'q') break;
        if (boxes)
            box(on);
        else
            mvwaddch(stdscr, 0, 0, static_cast<chtype>(c & 0x7F));
        wrefresh(stdscr);
    }
    endwin();
    return 0;
}
