/*
 * The screen model and the console's output operations on it.
 *
 * One static Screen holds everything the player can see: 25 rows of 80 cells
 * (code page 437 character, attribute), the current text window in screen
 * coordinates (1-based, corners included), the current attribute, the cursor
 * relative to the window (1-based) and the cursor's shape. Nothing here does
 * host I/O; backends read the model when the program waits.
 *
 * The cursor always stands inside the window: window() homes it, gotoxy()
 * refuses positions outside, and output moves it on eagerly. A byte drawn in
 * the window's last column sends the cursor to column 1 of the next row at
 * once, and a move below the bottom row scrolls the window up one row at
 * once, so writing the bottom-right cell scrolls before the next byte comes.
 * Scrolling moves only the cells inside the window.
 */
#include "console/screen.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "console/console.h"
#include "console/narration.h"

namespace con {

namespace {

constexpr unsigned char kBlank = 32;
constexpr unsigned char kNormAttr = 7;  // the attribute the program starts with
constexpr unsigned char kColour80 = 3;  // text mode: colour, 80 columns

// The model as the program finds it at start.
constexpr Screen fresh() {
    Screen s{};
    for (auto& row : s.cell) {
        for (auto& c : row) c = Cell{kBlank, kNormAttr};
    }
    s.left = 1;
    s.top = 1;
    s.right = kCols;
    s.bottom = kRows;
    s.attr = kNormAttr;
    s.x = 1;
    s.y = 1;
    s.cursor_start = 6;
    s.cursor_end = 7;
    return s;
}

Screen scr = fresh();  // constant-initialised: ready before any static constructor

// The screen rows written since the window was last set or cleared (0: none).
int written_top = 0, written_bottom = 0;

// The cell at screen column x, row y (both 1-based, on the screen).
Cell& at(int x, int y) { return scr.cell[y - 1][x - 1]; }

int win_width() { return scr.right - scr.left + 1; }
int win_height() { return scr.bottom - scr.top + 1; }

// True when the rectangle lies on the screen and is not inverted.
bool on_screen(int left, int top, int right, int bottom) {
    return 1 <= left && left <= right && right <= kCols && 1 <= top && top <= bottom &&
           bottom <= kRows;
}

// Moves the window's rows up by one; the bottom row comes out blank in the
// attribute its first cell had before the move. (On the PC the blank row takes
// the colour found in the window's bottom-left cell, not the current one.)
void scroll_up() {
    const unsigned char fill = at(scr.left, scr.bottom).attr;
    for (int y = scr.top; y < scr.bottom; ++y) {
        for (int x = scr.left; x <= scr.right; ++x) at(x, y) = at(x, y + 1);
    }
    for (int x = scr.left; x <= scr.right; ++x) at(x, scr.bottom) = Cell{kBlank, fill};
    if (written_top == 0) return;
    written_top = written_top > scr.top ? written_top - 1 : scr.top;
    if (--written_bottom < written_top) written_top = written_bottom = 0;
}

// Moves the cursor one row down, scrolling when it would leave the bottom row.
void line_down() {
    if (scr.y < win_height()) {
        ++scr.y;
    } else {
        scroll_up();
    }
}

// Writes one byte at the cursor: line feed, carriage return and backspace
// move the cursor; every other byte is drawn in the current attribute.
void out(unsigned char c) {
    switch (c) {
        case '\n':
            line_down();
            break;
        case '\r':
            scr.x = 1;
            break;
        case '\b':
            if (scr.x > 1) --scr.x;
            break;
        default: {
            const int row = scr.top + scr.y - 1;
            at(scr.left + scr.x - 1, row) = Cell{c, scr.attr};
            if (written_top == 0 || row < written_top) written_top = row;
            if (row > written_bottom) written_bottom = row;
            if (scr.x < win_width()) {
                ++scr.x;
            } else {
                scr.x = 1;
                line_down();
            }
            break;
        }
    }
}

// Formats like vsnprintf into `text`, however long; returns the byte count,
// or -1 when the format cannot be expanded.
__attribute__((format(printf, 2, 0))) int vformat(std::string& text, const char* fmt, va_list ap) {
    char small[256];
    va_list again;
    va_copy(again, ap);
    const int n = std::vsnprintf(small, sizeof small, fmt, ap);
    if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
        text.assign(small, static_cast<size_t>(n));
    } else if (n >= 0) {
        text.assign(static_cast<size_t>(n) + 1, '\0');
        std::vsnprintf(&text[0], text.size(), fmt, again);
        text.resize(static_cast<size_t>(n));
    }
    va_end(again);
    return n;
}

}  // namespace

// Makes the rectangle the text window and homes the cursor; ignores a
// rectangle off the screen or inverted.
int window(int left, int top, int right, int bottom) {
    if (!on_screen(left, top, right, bottom)) return 0;
    scr.left = left;
    scr.top = top;
    scr.right = right;
    scr.bottom = bottom;
    scr.x = 1;
    scr.y = 1;
    written_top = written_bottom = 0;
    return 0;
}

// Puts the cursor at (x, y) of the window; ignores a position outside it.
int gotoxy(int x, int y) {
    if (x < 1 || x > win_width() || y < 1 || y > win_height()) return 0;
    scr.x = x;
    scr.y = y;
    return 0;
}

// The cursor's column in the window.
int wherex() { return scr.x; }

// The cursor's row in the window.
int wherey() { return scr.y; }

// Sets foreground and blink from c, keeping the background.
int textcolor(int c) {
    scr.attr = static_cast<unsigned char>((scr.attr & 0x70) | (c & 0x8F));
    return 0;
}

// Sets the background from the low three bits of b, keeping foreground and blink.
int textbackground(int b) {
    const unsigned back = (static_cast<unsigned>(b) << 4) & 0x70;
    scr.attr = static_cast<unsigned char>((scr.attr & 0x8F) | back);
    return 0;
}

// Blanks the window in the current attribute and homes the cursor.
int clrscr() {
    for (int y = scr.top; y <= scr.bottom; ++y) {
        for (int x = scr.left; x <= scr.right; ++x) at(x, y) = Cell{kBlank, scr.attr};
    }
    scr.x = 1;
    scr.y = 1;
    written_top = written_bottom = 0;
    narration_cleared(scr.left, scr.top, scr.right, scr.bottom);
    return 0;
}

// Writes the byte c at the cursor; returns the byte written.
int putch(int c) {
    const auto b = static_cast<unsigned char>(c);
    out(b);
    return b;
}

// Writes the string at the cursor; returns its last byte, or 0 when empty.
int cputs(const char* s) {
    unsigned char last = 0;
    for (; s != nullptr && *s != '\0'; ++s) {
        last = static_cast<unsigned char>(*s);
        out(last);
    }
    return last;
}

// Writes the formatted text at the cursor; returns the number of bytes written.
int cprintf(const char* fmt, ...) {
    std::string text;
    va_list ap;
    va_start(ap, fmt);
    const int n = vformat(text, fmt, ap);
    va_end(ap);
    for (char c : text) out(static_cast<unsigned char>(c));
    return n;
}

// Copies the screen rectangle into buf, row by row, character then attribute;
// returns 1, or 0 with buf untouched when the rectangle is off the screen.
int gettext(int left, int top, int right, int bottom, void* buf) {
    if (!on_screen(left, top, right, bottom) || buf == nullptr) return 0;
    auto* p = static_cast<unsigned char*>(buf);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            *p++ = at(x, y).ch;
            *p++ = at(x, y).attr;
        }
    }
    return 1;
}

// Copies buf (laid out as gettext gives it) onto the screen rectangle;
// returns 1, or 0 with the screen untouched when the rectangle is off it.
int puttext(int left, int top, int right, int bottom, const void* buf) {
    if (!on_screen(left, top, right, bottom) || buf == nullptr) return 0;
    const auto* p = static_cast<const unsigned char*>(buf);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            at(x, y).ch = *p++;
            at(x, y).attr = *p++;
        }
    }
    return 1;
}

// Fills r with the window, the attributes, the mode, the screen size and the cursor.
int gettextinfo(text_info* r) {
    if (r == nullptr) return 0;
    auto byte = [](int v) { return static_cast<unsigned char>(v); };
    r->winleft = byte(scr.left);
    r->wintop = byte(scr.top);
    r->winright = byte(scr.right);
    r->winbottom = byte(scr.bottom);
    r->attribute = scr.attr;
    r->normattr = kNormAttr;
    r->currmode = kColour80;
    r->screenheight = byte(kRows);
    r->screenwidth = byte(kCols);
    r->curx = byte(scr.x);
    r->cury = byte(scr.y);
    return 0;
}

// Sets the cursor's scan lines; a start with bit 0x20 hides it.
int cursorshape(int start, int end) {
    scr.cursor_start = start;
    scr.cursor_end = end;
    return 0;
}

const Screen& screen() { return scr; }

bool cursor_hidden() { return (scr.cursor_start & 0x20) != 0; }

void screen_reset() {
    scr = fresh();
    written_top = written_bottom = 0;
}

// The screen rows written since the window was last set or cleared.
bool written_rows(int* top, int* bottom) {
    if (written_top == 0) return false;
    *top = written_top;
    *bottom = written_bottom;
    return true;
}

}  // namespace con
