/*
 * The xterm model of vt.h: a byte-at-a-time parser (ground, escape, control
 * sequence, operating-system string) over an 80 x 25 grid of cells with
 * xterm's rules for the last column (a pending wrap), erasing with the
 * current background (bce) and the margins of a scrolling region.
 */
#include "bench/vt.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace bench {

namespace {

// Each flag is its own bit, so a cell's rendition is a sum of them: bold and underlined text has
// flags 1 + 8 = 9.
enum : uint8_t {
    kBold = 1,
    kDim = 2,
    kItalic = 4,
    kUnderline = 8,
    kBlink = 16,
    kReverse = 32,
    kHidden = 64
};

// The DEC special graphics for the bytes 0x60 to 0x7E.
const char32_t kDecGraphics[] = {U'◆', U'▒', U'␉', U'␌', U'␍', U'␊', U'°', U'±', U'␤', U'␋', U'┘',
                                 U'┐', U'┌', U'└', U'┼', U'⎺', U'⎻', U'─', U'⎼', U'⎽', U'├', U'┤',
                                 U'┴', U'┬', U'│', U'≤', U'≥', U'π', U'≠', U'£', U'·'};
// put() indexes the table with c - 0x60, up to 0x7E - 0x60 = 30, so a missing glyph would make it
// read past the end.
static_assert(std::size(kDecGraphics) == 0x7F - 0x60, "one glyph per byte 0x60 to 0x7E");

// Appends code point c to `out` as UTF-8.
void utf8(std::string& out, char32_t c) {
    // The lead byte tells the length and each later byte carries six bits: U+2500 takes the
    // three-byte branch and becomes E2 94 80.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

Vt::Vt() = default;

// The parser's position lives in state_, seq_, utf_ and utf_left_ and outlasts the call, so a
// sequence or a UTF-8 character split between two calls is carried on where it stopped. The count
// compares the grid at the end with a snapshot from the start: a cell rewritten with the same
// content, or changed and changed back within one call, does not count.
int Vt::feed(const std::string& bytes) {
    static VtCell before[kRows][kCols];
    std::memcpy(before, cell_, sizeof cell_);
    for (unsigned char b : bytes) {
        switch (state_) {
            case State::ground:
                // Continuation bytes add six bits each. For E2 94 80 the lead leaves 2, then 2 <<
                // 6 | 0x14 = 0x94, then 0x94 << 6 | 0 = 0x2500, which is drawn when utf_left_
                // reaches 0.
                if (utf_left_ > 0 && (b & 0xC0) == 0x80) {
                    utf_ = (utf_ << 6) | (b & 0x3F);
                    if (--utf_left_ == 0) put(utf_);
                    continue;
                }
                // Another byte in the middle of a character drops the unfinished character and is
                // then handled in its own right. A continuation byte with no lead before it
                // matches no branch below and draws nothing.
                utf_left_ = 0;
                if (b < 0x20 || b == 0x7F) {
                    control(b);
                } else if (b < 0x80) {
                    put(b);
                } else if ((b & 0xE0) == 0xC0) {
                    utf_ = b & 0x1F;
                    utf_left_ = 1;
                } else if ((b & 0xF0) == 0xE0) {
                    utf_ = b & 0x0F;
                    utf_left_ = 2;
                } else if ((b & 0xF8) == 0xF0) {
                    utf_ = b & 0x07;
                    utf_left_ = 3;
                }
                break;
            case State::esc:
            case State::esc_inter:
                escape(b);
                break;
            case State::csi:
                // A byte from 0x40 to 0x7E ends the sequence. What came before it is in seq_,
                // where param() and sgr() read it; it stays there until the next ESC clears it.
                if (b >= 0x40 && b <= 0x7E) {
                    state_ = State::ground;
                    csi(b);
                } else if (b == 0x1B) {
                    state_ = State::esc;  // broken off
                    // escape() takes a non-empty seq_ to mean that an intermediate came before, so
                    // leftover parameters would make it swallow the '[' of the next sequence.
                    seq_.clear();
                } else if (b >= 0x20) {
                    seq_ += static_cast<char>(b);
                }
                break;
            case State::osc:
                // The text of the string is dropped. It ends at BEL, or at ESC followed by a
                // backslash, which osc_esc checks.
                if (b == 0x07) state_ = State::ground;
                if (b == 0x1B) state_ = State::osc_esc;
                break;
            case State::osc_esc:
                state_ = b == '\\' ? State::ground : State::osc;
                break;
            case State::string:
                if (b == 0x1B) state_ = State::osc_esc;
                break;
        }
    }
    int changed = 0;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            if (cell_[r][c] != before[r][c]) ++changed;
    return changed;
}

// Draws one character at the cursor, wrapping first when a wrap is pending.
void Vt::put(char32_t c) {
    // The mapping comes before the character is stored, so cells and last_ hold the glyph shown:
    // with line graphics on, 'q' (0x71) is entry 17, U+2500.
    if (dec_graphics_ && c >= 0x60 && c <= 0x7E) c = kDecGraphics[c - 0x60];
    // A character in column 79 leaves the cursor there with the wrap pending. The next character
    // drawn moves to the next line first, so filling the last cell of the bottom row does not
    // scroll the screen by itself.
    if (wrap_pending_) {
        wrap_pending_ = false;
        col_ = 0;
        line_feed();
    }
    // The pen supplies the colours and flags; its own ch is replaced.
    VtCell cell = pen_;
    cell.ch = c;
    cell_[row_][col_] = cell;
    last_ = c;
    if (col_ == kCols - 1)
        wrap_pending_ = true;
    else
        ++col_;
}

// Acts on a C0 control byte.
void Vt::control(unsigned char b) {
    switch (b) {
        case 0x08:
            if (col_ > 0) --col_;
            wrap_pending_ = false;
            break;
        case 0x09:
            // Tab stops are eight columns apart: column 5 goes to 8, 8 goes to 16, and 75 would go
            // to 80 but is held at 79.
            col_ = std::min(kCols - 1, (col_ / 8 + 1) * 8);
            break;
        case 0x0A:
        case 0x0B:
        case 0x0C:
            line_feed();
            break;
        case 0x0D:
            col_ = 0;
            wrap_pending_ = false;
            break;
        case 0x0E:
        case 0x0F:
            break;  // shift out / in: curses does not use G1 here
        case 0x1B:
            state_ = State::esc;
            // The parameters of the last control sequence are still in seq_ and must go before
            // escape() tests whether it is empty.
            seq_.clear();
            break;
        default:
            break;
    }
}

// One byte after ESC (or after ESC and intermediates).
void Vt::escape(unsigned char b) {
    if (b >= 0x20 && b <= 0x2F) {
        seq_ += static_cast<char>(b);
        state_ = State::esc_inter;
        return;
    }
    state_ = State::ground;
    // This test must come before the switch: in ESC # 8 the final '8' belongs to the '#' and must
    // not restore the cursor. ESC ( 0 turns line graphics on, ESC ( with another final byte turns
    // them off, and other intermediates have no effect.
    if (!seq_.empty()) {  // ESC ( X and friends: character sets
        if (seq_ == "(") dec_graphics_ = b == '0';
        seq_.clear();
        return;
    }
    switch (b) {
        case '[':
            state_ = State::csi;
            break;
        case ']':
            state_ = State::osc;
            break;
        case 'P':
        case '^':
        case '_':
            state_ = State::string;
            break;
        case '7':
            saved_row_ = row_;
            saved_col_ = col_;
            saved_pen_ = pen_;
            break;
        case '8':
            row_ = saved_row_;
            col_ = saved_col_;
            pen_ = saved_pen_;
            wrap_pending_ = false;
            break;
        case 'D':
            line_feed();
            break;
        case 'E':
            col_ = 0;
            line_feed();
            break;
        // The reverse of a line feed: at the top margin the region scrolls down, elsewhere the
        // cursor moves up until it reaches row 0.
        case 'M':
            wrap_pending_ = false;
            if (row_ == top_)
                scroll_down(top_, bottom_, 1);
            else if (row_ > 0)
                --row_;
            break;
        // A new object replaces this one, so the grid, margins, saved cursor, parser state and
        // count of unknown sequences all start again. feed() still counts the cells this clears,
        // as its snapshot lies outside the object.
        case 'c':
            *this = Vt();
            break;
        case '=':
        case '>':
            break;
        default:
            ++unknown_;
            break;
    }
}

// The i-th numeric parameter of the sequence, `dflt` when absent or 0.
int Vt::param(size_t i, int dflt) const {
    // For "5;20", parameter 0 is 5 and parameter 1 is 20; for ";20", parameter 0 is empty and
    // gives the default. atoi stops at the next separator. Because 0 also gives the default,
    // callers for whom 0 has a meaning pass 0 as `dflt`.
    size_t k = 0, pos = 0;
    const std::string& s = seq_;
    if (!s.empty() && (s[0] < '0' || s[0] > ';')) pos = 1;  // a private marker
    while (k < i) {
        pos = s.find(';', pos);
        if (pos == std::string::npos) return dflt;
        ++pos;
        ++k;
    }
    if (pos >= s.size() || s[pos] < '0' || s[pos] > '9') return dflt;
    int v = std::atoi(s.c_str() + pos);
    return v == 0 ? dflt : v;
}

// Blanks columns c0..c1 of row r in the current background.
void Vt::erase(int r, int c0, int c1) {
    VtCell blank;
    blank.bg = pen_.bg;
    // Reverse video is kept so that the blank shows the same colour as a space drawn with the pen;
    // the other flags are dropped.
    if (pen_.flags & kReverse) blank.flags = kReverse;
    // Both ends are cut to the row, so callers may pass a range that runs past it; an empty range
    // changes nothing.
    for (int c = std::max(0, c0); c <= std::min(kCols - 1, c1); ++c) cell_[r][c] = blank;
}

// Moves rows top+n..bottom up by n, blanking the rows that come in.
void Vt::scroll_up(int top, int bottom, int n) {
    // A larger n counts as the height of the region: then no row is copied and all of them are
    // blanked.
    n = std::min(n, bottom - top + 1);
    // Rows are copied from the top down so that each is read before it is overwritten. With region
    // 0 to 24 and n = 1, rows 1 to 24 move to 0 to 23 and row 24 is blanked.
    for (int r = top; r <= bottom - n; ++r) std::memcpy(cell_[r], cell_[r + n], sizeof cell_[r]);
    for (int r = bottom - n + 1; r <= bottom; ++r) erase(r, 0, kCols - 1);
}

// Moves rows top..bottom-n down by n, blanking the rows that come in.
void Vt::scroll_down(int top, int bottom, int n) {
    n = std::min(n, bottom - top + 1);
    // The copy runs from the bottom up, for the same reason turned round: from the top, the first
    // row would be repeated down the region.
    for (int r = bottom; r >= top + n; --r) std::memcpy(cell_[r], cell_[r - n], sizeof cell_[r]);
    for (int r = top; r < top + n; ++r) erase(r, 0, kCols - 1);
}

// One row down, scrolling the region at its bottom margin.
void Vt::line_feed() {
    wrap_pending_ = false;
    // Only the bottom margin scrolls. Below the region the cursor moves down to the last row and
    // stays: with bottom_ at 23, a line feed on row 24 changes no cell.
    if (row_ == bottom_)
        scroll_up(top_, bottom_, 1);
    else if (row_ < kRows - 1)
        ++row_;
}

// Keeps the cursor on the screen.
void Vt::clamp() {
    row_ = std::max(0, std::min(kRows - 1, row_));
    col_ = std::max(0, std::min(kCols - 1, col_));
    wrap_pending_ = false;
}

// Acts on a complete control sequence with final byte `f`.
void Vt::csi(unsigned char f) {
    bool priv = !seq_.empty() && seq_[0] == '?';
    bool inter = !seq_.empty() && (seq_.back() >= 0x20 && seq_.back() <= 0x2F);
    int n = param(0, 1);
    // Sequences with '?' or an intermediate give their final bytes other meanings, so they must
    // not reach the switch below. Those not handled here are ignored and not counted as unknown.
    if (priv || inter) {
        if (priv && (f == 'h' || f == 'l') && param(0, 0) == 1049) {
            bool on = f == 'h';
            // The alt_ test keeps a repeated switch-on from saving the alternate screen over the
            // main one, and a switch-off without a switch-on from restoring cells that were not
            // saved.
            if (on && !alt_) {
                std::memcpy(alt_save_, cell_, sizeof cell_);
                for (int r = 0; r < kRows; ++r) erase(r, 0, kCols - 1);
            } else if (!on && alt_) {
                std::memcpy(cell_, alt_save_, sizeof cell_);
            }
            alt_ = on;
        } else if (!priv && seq_ == "!" && f == 'p') {  // soft reset
            pen_ = VtCell();
            top_ = 0;
            bottom_ = kRows - 1;
            dec_graphics_ = false;
        }
        return;
    }
    switch (f) {
        case 'A':
            // The top margin stops the cursor only if it starts at or below it. With top_ = 5 and
            // n = 10, row 7 goes to 5, but row 3 goes to 0.
            row_ = std::max(top_ <= row_ ? top_ : 0, row_ - n);
            wrap_pending_ = false;
            break;
        case 'B':
            row_ = std::min(row_ <= bottom_ ? bottom_ : kRows - 1, row_ + n);
            wrap_pending_ = false;
            break;
        case 'C':
            col_ += n;
            clamp();
            break;
        case 'D':
            col_ -= n;
            clamp();
            break;
        case 'E':
            row_ += n;
            col_ = 0;
            clamp();
            break;
        case 'F':
            row_ -= n;
            col_ = 0;
            clamp();
            break;
        case 'G':
        case '`':
            col_ = n - 1;
            clamp();
            break;
        case 'a':
            col_ += n;
            clamp();
            break;
        case 'd':
            row_ = n - 1;
            clamp();
            break;
        case 'e':
            row_ += n;
            clamp();
            break;
        case 'H':
        case 'f':
            // Positions are sent from 1 and kept from 0: "10;20" gives row 9, column 19, and no
            // parameters give the top left corner.
            row_ = param(0, 1) - 1;
            col_ = param(1, 1) - 1;
            clamp();
            break;
        case 'J': {
            // The default must be 0 here: n would turn a missing mode into 1 and erase before the
            // cursor instead of after it.
            int mode = param(0, 0);
            if (mode == 0) {
                erase(row_, col_, kCols - 1);
                for (int r = row_ + 1; r < kRows; ++r) erase(r, 0, kCols - 1);
            } else if (mode == 1) {
                for (int r = 0; r < row_; ++r) erase(r, 0, kCols - 1);
                erase(row_, 0, col_);
            } else {
                for (int r = 0; r < kRows; ++r) erase(r, 0, kCols - 1);
            }
            break;
        }
        case 'K': {
            int mode = param(0, 0);
            if (mode == 0) erase(row_, col_, kCols - 1);
            if (mode == 1) erase(row_, 0, col_);
            if (mode == 2) erase(row_, 0, kCols - 1);
            break;
        }
        case 'X':
            erase(row_, col_, col_ + n - 1);
            break;
        case '@': {
            VtCell* r = cell_[row_];
            // Cells move from the right end inwards so that none is overwritten before it is
            // copied. At column 10 with n = 3, cell 79 takes 76, down to 13 taking 10, and cells
            // 10 to 12 are blanked.
            for (int c = kCols - 1; c >= col_ + n; --c) r[c] = r[c - n];
            erase(row_, col_, std::min(kCols - 1, col_ + n - 1));
            break;
        }
        case 'P': {
            VtCell* r = cell_[row_];
            for (int c = col_; c < kCols - n; ++c) r[c] = r[c + n];
            // The maximum protects the cells left of the cursor when n exceeds the rest of the
            // row: at column 70 with n = 20, blanking starts at 70, not 60.
            erase(row_, std::max(col_, kCols - n), kCols - 1);
            break;
        }
        case 'L':
            // Inserting a line is a scroll of the part of the region from the cursor down; outside
            // the margins no rows move.
            if (row_ >= top_ && row_ <= bottom_) scroll_down(row_, bottom_, n);
            col_ = 0;
            break;
        case 'M':
            if (row_ >= top_ && row_ <= bottom_) scroll_up(row_, bottom_, n);
            col_ = 0;
            break;
        case 'S':
            scroll_up(top_, bottom_, n);
            break;
        case 'T':
            scroll_down(top_, bottom_, n);
            break;
        case 'b':
            // Each repeat goes through put(), so it wraps, scrolls and takes the current pen like
            // typed text. A line graphic in last_ is already mapped and lies above 0x7E, so it is
            // not mapped again.
            for (int i = 0; i < n; ++i) put(last_);
            break;
        case 'm':
            sgr();
            break;
        case 'r':
            top_ = param(0, 1) - 1;
            bottom_ = param(1, kRows) - 1;
            // Margins need at least two rows on the screen. "5;20" gives rows 4 to 19, while
            // "10;10" falls back to the whole screen.
            if (top_ >= bottom_ || bottom_ >= kRows) {
                top_ = 0;
                bottom_ = kRows - 1;
            }
            row_ = col_ = 0;
            wrap_pending_ = false;
            break;
        case 's':
            // The position shares its fields with ESC 7 and ESC 8, so either pair overwrites what
            // the other saved; the pen is left out here.
            saved_row_ = row_;
            saved_col_ = col_;
            break;
        case 'u':
            row_ = saved_row_;
            col_ = saved_col_;
            wrap_pending_ = false;
            break;
        // These are known but change nothing in the grid, so they are kept out of the unknown
        // count.
        case 't':
        case 'n':
        case 'c':
        case 'h':
        case 'l':
            break;
        default:
            ++unknown_;
            break;
    }
}

// Select graphic rendition: the parameters of the sequence in order.
void Vt::sgr() {
    std::string s = seq_;
    if (s.empty()) s = "0";
    std::vector<int> p;
    size_t pos = 0;
    for (;;) {
        size_t end = s.find_first_of(";:", pos);
        // At the last parameter `end` is npos and substr takes the rest. An empty parameter reads
        // as 0, so ";1" resets the pen and then sets bold.
        p.push_back(std::atoi(s.substr(pos, end - pos).c_str()));
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    for (size_t i = 0; i < p.size(); ++i) {
        // Parameters act in order on the pen and leave cells already drawn as they are. Code 22
        // ends bold and dim together, and 90 to 97 become colours 8 to 15.
        int v = p[i];
        if (v == 0)
            pen_ = VtCell();
        else if (v == 1)
            pen_.flags |= kBold;
        else if (v == 2)
            pen_.flags |= kDim;
        else if (v == 3)
            pen_.flags |= kItalic;
        else if (v == 4)
            pen_.flags |= kUnderline;
        else if (v == 5)
            pen_.flags |= kBlink;
        else if (v == 7)
            pen_.flags |= kReverse;
        else if (v == 8)
            pen_.flags |= kHidden;
        else if (v == 22)
            pen_.flags &= ~(kBold | kDim);
        else if (v == 23)
            pen_.flags &= ~kItalic;
        else if (v == 24)
            pen_.flags &= ~kUnderline;
        else if (v == 25)
            pen_.flags &= ~kBlink;
        else if (v == 27)
            pen_.flags &= ~kReverse;
        else if (v == 28)
            pen_.flags &= ~kHidden;
        else if (v >= 30 && v <= 37)
            pen_.fg = (v - 30);
        else if (v >= 40 && v <= 47)
            pen_.bg = (v - 40);
        else if (v >= 90 && v <= 97)
            pen_.fg = (v - 90 + 8);
        else if (v >= 100 && v <= 107)
            pen_.bg = (v - 100 + 8);
        else if (v == 39)
            pen_.fg = -1;
        else if (v == 49)
            pen_.bg = -1;
        else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
            (v == 38 ? pen_.fg : pen_.bg) = (p[i + 2]);
            // The two values used must be skipped, or in "38;5;1" the 5 would also set blink and
            // the 1 bold.
            i += 2;
        } else if ((v == 38 || v == 48) && i + 4 < p.size() && p[i + 1] == 2) {
            (v == 38 ? pen_.fg : pen_.bg) =
                (1 << 24) | (p[i + 2] & 255) << 16 | (p[i + 3] & 255) << 8 | (p[i + 4] & 255);
            // Bit 24 keeps a direct colour apart from an index: "38;2;255;128;0" is stored as
            // 0x1FF8000, and RGB 0, 0, 5 differs from colour 5.
            i += 4;
        }
    }
}

std::string Vt::row(int r) const {
    std::string out;
    // Blank cells come out as spaces, trailing ones included, so a row has 80 characters but may
    // have more bytes.
    for (int c = 0; c < kCols; ++c) utf8(out, cell_[r][c].ch);
    return out;
}

std::string Vt::text() const {
    std::string out;
    // The last row gets a line break too, so the text has 25 of them.
    for (int r = 0; r < kRows; ++r) out += row(r) + "\n";
    return out;
}

}  // namespace bench
