/*
 * The screen model: the one place that holds what the player can see.
 *
 * 25 rows of 80 cells, each a code page 437 character and an attribute; the
 * current text window in screen coordinates (1-based, corners included); the
 * current attribute; the cursor relative to the window (1-based); the cursor
 * shape. Every output operation of console.h is plain memory work on this
 * model; backends only read it to show it.
 */
#pragma once

#include <cstdint>

namespace con {

constexpr int kCols = 80;
constexpr int kRows = 25;

struct Cell {
    unsigned char ch;
    unsigned char attr;
    bool operator==(const Cell& o) const { return ch == o.ch && attr == o.attr; }
};

struct Screen {
    Cell cell[kRows][kCols];       // [row-1][col-1]
    int left, top, right, bottom;  // text window, screen coordinates
    unsigned char attr;            // current attribute
    int x, y;                      // cursor, relative to the window
    int cursor_start, cursor_end;  // cursor shape (start 0x20: hidden)
};

// The model as it stands now.
const Screen& screen();

// True when the cursor shape hides the cursor.
bool cursor_hidden();

// Puts the model back as the program finds it at start: blank cells in
// attribute 7, whole-screen window, attribute 7, cursor (1,1), underline.
void screen_reset();

}  // namespace con
