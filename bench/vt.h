/*
 * A model of the terminal the benchmarks run in: an xterm-like screen of
 * 80 x 25 cells fed with the program's output, as much of xterm as curses
 * uses for TERM=xterm-256color (cursor addressing and movement, erasing with
 * the current background, repeat, insert and delete, scrolling regions, the
 * alternate screen, SGR with 8, 16 and 256 colours, UTF-8 and the DEC line
 * graphics). Anything else is parsed and ignored.
 *
 * It exists to count from outside what a present changed: feed() returns how
 * many cells differ afterwards from what they were before (character, colours
 * and rendition), so the bytes the program sent can be set against the cells
 * that needed them.
 */
#pragma once

#include <cstdint>
#include <string>

namespace bench {

struct VtCell {
    char32_t ch = U' ';
    int32_t fg = -1;  // -1: the terminal's default; 0-255 indexed; 1<<24 | RGB direct
    int32_t bg = -1;
    uint8_t flags = 0;  // bold, dim, italic, underline, blink, reverse, hidden
    bool operator==(const VtCell& o) const {
        return ch == o.ch && fg == o.fg && bg == o.bg && flags == o.flags;
    }
    bool operator!=(const VtCell& o) const { return !(*this == o); }
};

class Vt {
   public:
    static constexpr int kRows = 25;
    static constexpr int kCols = 80;

    Vt();
    // Interprets `bytes` (which may end inside a sequence); returns the
    // number of cells whose content is now different from before.
    int feed(const std::string& bytes);
    // The character in row r, column c (0-based).
    char32_t at(int r, int c) const { return cell_[r][c].ch; }
    // The whole cell in row r, column c (0-based).
    const VtCell& cell(int r, int c) const { return cell_[r][c]; }
    // Row r (0-based) as UTF-8 text.
    std::string row(int r) const;
    // All rows, one per line.
    std::string text() const;
    // Sequences met that the model does not know (for the method notes).
    int unknown() const { return unknown_; }

   private:
    void put(char32_t c);
    void control(unsigned char b);
    void escape(unsigned char b);
    void csi(unsigned char final);
    void sgr();
    void erase(int r, int c0, int c1);
    void scroll_up(int top, int bottom, int n);
    void scroll_down(int top, int bottom, int n);
    void line_feed();
    void clamp();
    int param(size_t i, int dflt) const;

    VtCell cell_[kRows][kCols];
    VtCell alt_save_[kRows][kCols];
    int row_ = 0, col_ = 0;
    bool wrap_pending_ = false;
    VtCell pen_;  // the current rendition; ch unused
    int top_ = 0, bottom_ = kRows - 1;
    int saved_row_ = 0, saved_col_ = 0;
    VtCell saved_pen_;
    bool alt_ = false;
    bool dec_graphics_ = false;
    char32_t last_ = U' ';

    enum class State { ground, esc, esc_inter, csi, osc, osc_esc, string };
    State state_ = State::ground;
    std::string seq_;  // parameters and intermediates of the sequence being read
    char32_t utf_ = 0;
    int utf_left_ = 0;
    int unknown_ = 0;
};

}  // namespace bench
