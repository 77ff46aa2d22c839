/*
 * Reading the screen model's cells in the tests: the characters of a run of
 * one row or of a whole row, and the cells of a rectangle that lack an
 * attribute.
 * Positions are 1-based screen cells, as on the game's screen.
 */
#pragma once

#include <string>

#include "console/screen.h"

namespace test {

// The characters of columns x0..x1 of row y of a screen.
inline std::string row_text(const con::Screen& s, int y, int x0, int x1) {
    std::string r;
    for (int x = x0; x <= x1; x++) r += static_cast<char>(s.cell[y - 1][x - 1].ch);
    return r;
}

// The characters of the whole row y of a screen.
inline std::string whole_row(const con::Screen& s, int y) { return row_text(s, y, 1, con::kCols); }

// Cells of the rectangle whose attribute is not `attr`, as a list ("" when all are).
inline std::string attr_misses(const con::Screen& s, int x0, int y0, int x1, int y1, int attr) {
    std::string r;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            if (s.cell[y - 1][x - 1].attr != attr)
                r += "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
    return r;
}

}  // namespace test
