/*
 * The console services that the window library and the game take from the
 * host: an 80 x 25 text screen with a current text window, a current colour
 * attribute and a cursor; the keyboard, the speaker, the clock and the
 * generator of random numbers.
 *
 * Coordinates are 1-based. `window`, `gettext` and `puttext` take screen
 * coordinates (columns 1..80, rows 1..25); everything else is relative to the
 * current text window, whose top-left cell is (1,1).
 *
 * An attribute byte holds the foreground in bits 0-3, the background in bits
 * 4-6 and blink in bit 7. Cells hold code page 437 bytes.
 *
 * Writing is memory work on the screen model; the host is shown the model only
 * when the program waits (getch, kbhit, delay, while a tone sounds).
 *
 * Everything lives in namespace `con`, so that `rand`, `scanf` and `exit` stay
 * out of the C library's way; users bring the names in with
 * `using namespace con;` plus using-declarations for the three that clash.
 */
#pragma once

#include <cstdint>

namespace con {

// The console's state record, as gettextinfo fills it.
struct text_info {
    unsigned char winleft, wintop, winright, winbottom;
    unsigned char attribute, normattr, currmode;
    unsigned char screenheight, screenwidth;
    unsigned char curx, cury;
};

// Screen output (screen.cpp).
int window(int left, int top, int right, int bottom);
int gotoxy(int x, int y);
int wherex();
int wherey();
int textcolor(int c);
int textbackground(int b);
int clrscr();
int putch(int c);
int cputs(const char* s);
int cprintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int gettext(int left, int top, int right, int bottom, void* buf);
int puttext(int left, int top, int right, int bottom, const void* buf);
int gettextinfo(text_info* r);
// Cursor shape by scan lines: start 0x20 hides it, 6..7 is the underline.
int cursorshape(int start, int end);

// Keyboard (keyboard.cpp): an extended key gives 0, then its scan code.
int getch();
int kbhit();

// The codes of the keys that are no letters, as getch gives them.
constexpr int kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27;
// The scan codes that follow the 0 of an extended key.
constexpr int kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF10 = 68, kF11 = 133, kF12 = 134;
constexpr int kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
              kPgDn = 81, kIns = 82, kDel = 83;

// Time and speaker (clock.cpp).
int delay(unsigned ms);
int sound(unsigned hz);
int nosound();

// The unseeded generator: the same sequence in every run, first 346.
int rand();
// Beyond the PC: the generator's 32-bit state, read and put back, so that a
// program that keeps its state across runs draws on where it stopped.
uint32_t rand_state();
void set_rand_state(uint32_t state);

// Formatted input: reads one line at the cursor with echo, ended by Enter.
// Only "%d" is known; returns 1 when a number was read, else 0.
int scanf(const char* fmt, int* value);

// Standard output: leaves the screen session first, so the text can be read.
int printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Ends the program through the one teardown path: host restored, then exit.
[[noreturn]] void exit(int status);

// String helpers the host lacks: a-z to A-Z in place.
char* strupr(char* s);

// Beyond the PC: a hook for the extended keys that arrive while the program
// waits in getch. It gets the scan code and returns true when it took the
// key, and the wait goes on; false hands the key (0, then the scan code) to
// the program. The hook may itself wait for keys; it is not called again
// while it runs. A key that kbhit has reported is not offered: the getch
// that takes it (as when the buffer is emptied) gets it as it is. nullptr
// removes it.
void set_key_hook(bool (*hook)(int scan));
// Beyond the PC: the key that kbhit reported is left for a later wait, not
// emptied out of the buffer: the getch that takes it offers it to the hook
// as any key that waits.
void leave_key();

// Beyond the PC: the screen rows top..bottom into which the program wrote
// characters since it last set the text window or cleared it (the rows that
// scrolled move with them); false when it wrote none.
bool written_rows(int* top, int* bottom);

// Beyond the PC, for hosts with screen readers (the browser's page): a short
// text in the console's code page told to the reader once, politely; and a
// longer one offered as plain text for as long as the program shows it
// (nullptr withdraws it). Other hosts ignore both.
void announce(const char* text);
void show_text(const char* text);

// Beyond the PC, for the line mode (--plain) and the page's reader: the
// window library tells the console what is frame and what is text. A window
// drawn at level `level` of its stack (0: drawn without saving what it
// covers) has the text area left, top - right, bottom (screen coordinates)
// and `title` on its frame ("" for none); the windows above `level` closed;
// the top window is a prompt box, whose line the player types.
void tell_window(int left, int top, int right, int bottom, const char* title, int level);
void tell_closed(int level);
void tell_prompt();

}  // namespace con
