/*
 * The window library: pop-up windows with frames, shadows, margins and
 * titles that save and restore the screen beneath them as a stack, and the
 * prompted one-line input box built on them.
 *
 * All coordinates are screen cells, 1-based, columns 1..80 and rows 1..25; a
 * rectangle is x0, y0 (top left) to x1, y1 (bottom right), both included. A
 * window is given by its text area; its frame lies one cell outside it.
 *
 * Frame style `ram`: bits 0-1 the characters (0 blanks, 1 single line,
 * 2 double line, 3 asterisks), bit 2 a shadow, bit 3 a blank margin; 0 no
 * frame at all. No other bit has an effect.
 *
 * Two errors stop the program, with one line on standard output and exit
 * status 1: a rectangle off the screen, and no memory for a saved block.
 */
#pragma once

#include "console/console.h"

namespace win {

// KURSOR: hide and show the hardware cursor.
int cursoroff();
int cursoron();

// SCRTEST: stops the program unless the rectangle lies on the screen.
int scrtest(int x0, int y0, int x1, int y1);

// SCRCOLOR: gives l cells of row y from column x (window-relative) one
// attribute, made from the first cell's with ft / fbg replacing its halves.
int scrcolor(int x, int y, int l, int ft, int fbg);

// SCRDARK: the rectangle turns light grey on black, characters kept.
int scrdark(int x0, int y0, int x1, int y1);

// SCRBOX: a frame on the rectangle, with shadow and margin as ram asks.
int scrbox(int x0, int y0, int x1, int y1, int ram);

// WINDOW: the stack of saved pop-up windows.
int wopens(int x0, int y0, int x1, int y1, int textatr, int bordatr, int ram, const char* text);
int wclose();
int wreopen(int wnumb);
int wopen(int x0, int y0, int x1, int y1, int textatr, int bordatr, int ram, const char* text);
// The number of open windows (the top window's number); 0 for the bare screen.
int wlast();
// The most windows that can be open at once.
constexpr int kWindows = 15;

// WGETS: the prompt box at the cursor.
int wgets(char* buf, int l, const char* msg);
int wgetns(char* buf, int l, const char* msg);

}  // namespace win
