/*
 * What a text leaves on the screen as the console writes it, for the cases
 * that build a window's expected rows: from the area's top-left corner, LF
 * one row down in the same column, CR back to column 1, a full row wrapping
 * onto the next. written() and shown() write into a cleared area, which
 * scrolls up when the text runs past its last row, as the console's window
 * does; over() writes over rows that already hold something, and fails the
 * case that writes past its last row. Rows are strings of single-byte
 * cells (the story texts are ASCII).
 */
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace test {

// What `text` leaves in a cleared text area of w x h cells when the console
// writes it from the area's top-left corner: LF one row down in the same
// column, CR back to column 1, a full row wraps, a full area scrolls up.
inline std::vector<std::string> written(const std::string& text, int w, int h) {
    std::vector<std::string> a(static_cast<size_t>(h), std::string(static_cast<size_t>(w), ' '));
    int x = 0;
    int y = 0;
    auto down = [&] {
        if (++y < h) return;
        a.erase(a.begin());
        a.push_back(std::string(static_cast<size_t>(w), ' '));
        y = h - 1;
    };
    for (char c : text) {
        if (c == '\n') {
            down();
        } else if (c == '\r') {
            x = 0;
        } else {
            a[static_cast<size_t>(y)][static_cast<size_t>(x)] = c;
            if (++x == w) {
                x = 0;
                down();
            }
        }
    }
    return a;
}

// A story text as the game shows it with "\n%s" on a cleared area of w x h.
inline std::vector<std::string> shown(const char* text, int w, int h) {
    return written("\n" + std::string(text), w, h);
}

// `text` written over the rows `a` from their top-left corner, as the
// console writes it: LF down in the same column, CR to column 1, wrapping.
// A text taller than the rows fails the test and leaves the rows as far as
// they were written.
inline std::vector<std::string> over(std::vector<std::string> a, const std::string& text) {
    const size_t w = a.empty() ? 0 : a[0].size();
    size_t x = 0, y = 0;
    for (char c : text) {
        if (c == '\n') {
            ++y;
        } else if (c == '\r') {
            x = 0;
        } else {
            if (y >= a.size() || w == 0) {
                ADD_FAILURE() << "a text taller than its " << a.size() << " rows: " << text;
                return a;
            }
            a[y][x] = c;
            if (++x == w) x = 0, ++y;
        }
    }
    return a;
}

}  // namespace test
