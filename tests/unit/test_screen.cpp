/*
 * The screen model under test: output with its control bytes, wrapping and
 * scrolling, the text window, the cursor, the attribute, clearing, the copying
 * of rectangles, the state record and the cursor shape.
 *
 * Every test starts from screen_reset() and paints the whole screen so that
 * each cell shows where it came from: row y holds the letter 'a' + y - 1 in
 * attribute 07 (row 1 "aaa...", row 3 "ccc...", row 25 "yyy..."). Most cases
 * work in the box window (11,3)-(15,5), five columns by three rows, and look
 * at a view one cell larger on every side, so a write or a scroll that leaks
 * out of the window shows in the view's border. Views are screen rectangles,
 * rendered as text rows and as attribute rows ("07 1E ...", hex per cell).
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen.h"

using namespace con;

namespace {

// A screen rectangle, 1-based, corners included.
struct Rect {
    int l, t, r, b;
};

constexpr Rect kBoxView{10, 2, 16, 6};  // the box window (11,3)-(15,5) and its border

// The characters of rectangle q, one string a row.
std::vector<std::string> text(Rect q) {
    std::vector<std::string> rows;
    for (int y = q.t; y <= q.b; ++y) {
        std::string row;
        for (int x = q.l; x <= q.r; ++x) row += static_cast<char>(screen().cell[y - 1][x - 1].ch);
        rows.push_back(row);
    }
    return rows;
}

// The attributes of rectangle q, one string a row, two hex digits a cell.
std::vector<std::string> attrs(Rect q) {
    std::vector<std::string> rows;
    for (int y = q.t; y <= q.b; ++y) {
        std::string row;
        for (int x = q.l; x <= q.r; ++x) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X", screen().cell[y - 1][x - 1].attr);
            row += (x == q.l ? "" : " ") + std::string(hex);
        }
        rows.push_back(row);
    }
    return rows;
}

// Puts character ch in attribute a at screen cell (x, y).
void poke(int x, int y, unsigned char ch, unsigned char a) {
    const unsigned char c[2] = {ch, a};
    ASSERT_EQ(puttext(x, y, x, y, c), 1);
}

// Fills row y of the screen with the letter 'a' + y - 1 in attribute 07.
void paint() {
    unsigned char buf[kRows * kCols * 2];
    unsigned char* p = buf;
    for (int y = 1; y <= kRows; ++y) {
        for (int x = 1; x <= kCols; ++x) {
            *p++ = static_cast<unsigned char>('a' + y - 1);
            *p++ = 0x07;
        }
    }
    ASSERT_EQ(puttext(1, 1, kCols, kRows, buf), 1);
}

// The state record as a list: window, attribute, normattr, mode, size, cursor.
std::vector<int> info() {
    text_info r{};
    gettextinfo(&r);
    return {r.winleft,  r.wintop,       r.winright,    r.winbottom, r.attribute, r.normattr,
            r.currmode, r.screenheight, r.screenwidth, r.curx,      r.cury};
}

// Current attribute: white on red, so a scroll that used it would show.
void white_on_red() {
    textcolor(15);
    textbackground(4);
}

struct Painted : ::testing::Test {
    void SetUp() override {
        screen_reset();
        paint();
    }
};

template <class P>
struct PaintedWith : Painted, ::testing::WithParamInterface<P> {};

// Names parameterised cases by their label.
struct ByName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& i) const {
        return i.param.name;
    }
};

// ---------------------------------------------------------------- output

struct OutCase {
    const char* name;
    void (*act)();
    Rect view;
    std::vector<std::string> rows;
    int x, y;  // the cursor afterwards, in the window
};
void PrintTo(const OutCase& c, std::ostream* os) { *os << c.name; }

// 1234 bytes, each run of ten one letter: byte i is 'A' + (i / 10) % 26.
std::string lettered_runs() {
    std::string s;
    for (int i = 0; i < 1234; ++i) s += static_cast<char>('A' + (i / 10) % 26);
    return s;
}

const OutCase kOutput[] = {
    {"newline_keeps_column",
     [] {
         window(11, 3, 15, 5);
         cputs("AB\nC");
     },
     kBoxView,
     {"bbbbbbb", "cABcccc", "dddCddd", "eeeeeee", "fffffff"},
     4,
     2},
    {"return_goes_to_window_left",
     [] {
         window(11, 3, 15, 5);
         cputs("ABC\rX");
     },
     kBoxView,
     {"bbbbbbb", "cXBCccc", "ddddddd", "eeeeeee", "fffffff"},
     2,
     1},
    {"newline_return_starts_next_row",
     [] {
         window(11, 3, 15, 5);
         cputs("AB\n\rCD");
     },
     kBoxView,
     {"bbbbbbb", "cABcccc", "dCDdddd", "eeeeeee", "fffffff"},
     3,
     2},
    {"backspace_moves_left_erasing_nothing",
     [] {
         window(11, 3, 15, 5);
         cputs("ABC\b\bX");
     },
     kBoxView,
     {"bbbbbbb", "cAXCccc", "ddddddd", "eeeeeee", "fffffff"},
     3,
     1},
    {"backspace_stops_at_window_left",
     [] {
         window(11, 3, 15, 5);
         gotoxy(2, 2);
         cputs("\b\b\bX");
     },
     kBoxView,
     {"bbbbbbb", "ccccccc", "dXddddd", "eeeeeee", "fffffff"},
     2,
     2},
    {"backspace_stops_at_screen_left",
     [] {
         gotoxy(2, 3);
         cputs("\b\b\bX");
     },
     Rect{1, 2, 3, 4},
     {"bbb", "Xcc", "ddd"},
     2,
     3},
    {"wraps_at_right_of_narrow_window",
     [] {
         window(11, 3, 15, 5);
         cputs("ABCDEFG");
     },
     kBoxView,
     {"bbbbbbb", "cABCDEc", "dFGdddd", "eeeeeee", "fffffff"},
     3,
     2},
    {"newline_on_bottom_row_scrolls_window_only",
     [] {
         window(11, 3, 15, 5);
         cputs("AB");
         gotoxy(4, 3);
         cputs("\nX");
     },
     kBoxView,
     {"bbbbbbb", "cdddddc", "deeeeed", "e   X e", "fffffff"},
     5,
     3},
    {"bottom_right_cell_scrolls_at_once",
     [] {
         window(11, 3, 15, 5);
         gotoxy(5, 3);
         putch('Z');
     },
     kBoxView,
     {"bbbbbbb", "cdddddc", "deeeeZd", "e     e", "fffffff"},
     1,
     3},
    {"one_row_window_scrolls_on_its_last_cell",
     [] {
         window(11, 3, 15, 3);
         cputs("ABCDEFG");
     },
     Rect{10, 2, 16, 4},
     {"bbbbbbb", "cFG   c", "ddddddd"},
     3,
     1},
    {"control_bytes_drawn_as_glyphs",
     [] {
         window(11, 3, 15, 5);
         cputs("\a\t\x1b\f\xdb");
     },
     kBoxView,
     {"bbbbbbb",
      "c\a\t\x1b\f\xdb"
      "c",
      "ddddddd", "eeeeeee", "fffffff"},
     1,
     2},
    {"cprintf_formats_and_wraps",
     [] {
         window(11, 3, 15, 5);
         cprintf("%s=%03d%c", "n", 7, '!');
     },
     kBoxView,
     {"bbbbbbb", "cn=007c", "d!ddddd", "eeeeeee", "fffffff"},
     2,
     2},
    // 124 rows of ten in a window of four: the last four rows remain, the
    // last one begun with four bytes; a cut at 1000 or 1023 bytes or one
    // scroll too many or too few shows other letters.
    {"cprintf_long_text_wraps_and_scrolls",
     [] {
         window(11, 3, 20, 6);
         cprintf("%s", lettered_runs().c_str());
     },
     Rect{10, 2, 21, 7},
     {"bbbbbbbbbbbb", "cQQQQQQQQQQc", "dRRRRRRRRRRd", "eSSSSSSSSSSe", "fTTTT      f",
      "gggggggggggg"},
     5,
     4},
};

using ScreenOutput = PaintedWith<OutCase>;

TEST_P(ScreenOutput, ShowsRowsAndCursor) {
    const OutCase& c = GetParam();
    c.act();
    EXPECT_EQ(text(c.view), c.rows);
    EXPECT_EQ(wherex(), c.x);
    EXPECT_EQ(wherey(), c.y);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenOutput, ::testing::ValuesIn(kOutput), ByName());

// ------------------------------------------------------ scroll attributes

// The box window's top-left cell in 2A, the screen cell left of its bottom row
// in 5C, its bottom-left cell in 1E, the current attribute 4F: a scroll that
// fills its new row from any of the others than 1E shows.
struct ScrollCase {
    const char* name;
    void (*act)();
    std::vector<std::string> rows;  // attributes of the box view
};
void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }

const ScrollCase kScroll[] = {
    {"newline_fills_from_bottom_left_cell",
     [] {
         window(11, 3, 15, 5);
         gotoxy(3, 3);
         putch('\n');
     },
     {"07 07 07 07 07 07 07", "07 07 07 07 07 07 07", "07 1E 07 07 07 07 07",
      "5C 1E 1E 1E 1E 1E 07", "07 07 07 07 07 07 07"}},
    {"bottom_right_write_fills_from_bottom_left_cell",
     [] {
         window(11, 3, 15, 5);
         gotoxy(5, 3);
         putch('Z');
     },
     {"07 07 07 07 07 07 07", "07 07 07 07 07 07 07", "07 1E 07 07 07 4F 07",
      "5C 1E 1E 1E 1E 1E 07", "07 07 07 07 07 07 07"}},
    // In a window one column wide the byte just drawn is the bottom-left cell.
    {"one_column_window_fills_from_the_byte_drawn",
     [] {
         window(11, 3, 11, 5);
         gotoxy(1, 3);
         putch('Z');
     },
     {"07 07 07 07 07 07 07", "07 07 07 07 07 07 07", "07 4F 07 07 07 07 07",
      "5C 4F 07 07 07 07 07", "07 07 07 07 07 07 07"}},
};

using ScreenScrollAttr = PaintedWith<ScrollCase>;

TEST_P(ScreenScrollAttr, NewRowTakesFirstCellAttribute) {
    poke(11, 3, 'c', 0x2A);
    poke(10, 5, 'e', 0x5C);
    poke(11, 5, 'e', 0x1E);
    white_on_red();
    GetParam().act();
    EXPECT_EQ(attrs(kBoxView), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenScrollAttr, ::testing::ValuesIn(kScroll), ByName());

using ScreenFull = Painted;

TEST_F(ScreenFull, BottomRightCellScrollsWholeScreen) {
    gotoxy(80, 25);
    putch('Z');
    EXPECT_EQ(text({1, 1, 80, 1})[0], std::string(80, 'b'));
    EXPECT_EQ(text({1, 24, 80, 24})[0], std::string(79, 'y') + "Z");
    EXPECT_EQ(text({1, 25, 80, 25})[0], std::string(80, ' '));
    EXPECT_EQ(wherex(), 1);
    EXPECT_EQ(wherey(), 25);
}

TEST_F(ScreenFull, NewlineOnBottomRowScrollsKeepingColumn) {
    gotoxy(7, 25);
    putch('\n');
    EXPECT_EQ(text({1, 24, 80, 25}),
              (std::vector<std::string>{std::string(80, 'y'), std::string(80, ' ')}));
    EXPECT_EQ(wherex(), 7);
    EXPECT_EQ(wherey(), 25);
}

// ------------------------------------------------------- return values

TEST_F(ScreenFull, OutputReturnValues) {
    EXPECT_EQ(putch('A'), 'A');
    EXPECT_EQ(putch(0xE9), 0xE9);
    EXPECT_EQ(putch('\n'), '\n');
    EXPECT_EQ(putch(0), 0);
    EXPECT_EQ(screen().cell[1][2].ch, 0);  // byte 0 is drawn, at (3,2)
    EXPECT_EQ(screen().cell[0][1].ch, 0xE9);
    EXPECT_EQ(cputs("abc"), 'c');
    EXPECT_EQ(cputs(""), 0);
    EXPECT_EQ(cputs("x\n"), '\n');
    EXPECT_EQ(cputs("\xe9"), 0xE9);
    EXPECT_EQ(cprintf("%d-%s", 42, "ab"), 5);
    EXPECT_EQ(cprintf("%s", ""), 0);
    EXPECT_EQ(cprintf("%s", lettered_runs().c_str()), 1234);
}

// ------------------------------------------------------------- window

struct WindowCase {
    const char* name;
    Rect w;
    bool taken;
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

const WindowCase kWindow[] = {
    {"left_zero", {0, 1, 80, 25}, false},
    {"top_zero", {1, 0, 80, 25}, false},
    {"right_past_screen", {1, 1, 81, 25}, false},
    {"bottom_past_screen", {1, 1, 80, 26}, false},
    {"columns_inverted", {20, 1, 19, 25}, false},
    {"rows_inverted", {1, 10, 80, 9}, false},
    {"negative", {-1, -1, 5, 5}, false},
    {"whole_screen", {1, 1, 80, 25}, true},
    {"single_cell_bottom_right", {80, 25, 80, 25}, true},
    {"one_row", {5, 7, 60, 7}, true},
};

using ScreenWindow = PaintedWith<WindowCase>;

TEST_P(ScreenWindow, SetsAndHomesOrIsIgnored) {
    const WindowCase& c = GetParam();
    window(11, 3, 20, 6);
    gotoxy(2, 2);
    window(c.w.l, c.w.t, c.w.r, c.w.b);
    const std::vector<int> got = info();
    const std::vector<int> win(got.begin(), got.begin() + 4);
    if (c.taken) {
        EXPECT_EQ(win, (std::vector<int>{c.w.l, c.w.t, c.w.r, c.w.b}));
        EXPECT_EQ(wherex(), 1);
        EXPECT_EQ(wherey(), 1);
    } else {
        EXPECT_EQ(win, (std::vector<int>{11, 3, 20, 6}));
        EXPECT_EQ(wherex(), 2);
        EXPECT_EQ(wherey(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenWindow, ::testing::ValuesIn(kWindow), ByName());

// ------------------------------------------------------------- gotoxy

struct GotoCase {
    const char* name;
    int x, y;    // asked for, in the window (11,3)-(20,6)
    int ex, ey;  // the cursor afterwards; it stood at (3,2)
};
void PrintTo(const GotoCase& c, std::ostream* os) { *os << c.name; }

const GotoCase kGoto[] = {
    {"column_zero", 0, 1, 3, 2},        {"row_zero", 1, 0, 3, 2},
    {"past_window_right", 11, 1, 3, 2}, {"past_window_bottom", 1, 5, 3, 2},
    {"negative", -1, -1, 3, 2},         {"screen_cell_outside_window", 15, 4, 3, 2},
    {"top_left", 1, 1, 1, 1},           {"bottom_right", 10, 4, 10, 4},
};

using ScreenGotoxy = PaintedWith<GotoCase>;

TEST_P(ScreenGotoxy, MovesInsideWindowOnly) {
    const GotoCase& c = GetParam();
    window(11, 3, 20, 6);
    gotoxy(3, 2);
    gotoxy(c.x, c.y);
    EXPECT_EQ(wherex(), c.ex);
    EXPECT_EQ(wherey(), c.ey);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenGotoxy, ::testing::ValuesIn(kGoto), ByName());

TEST_F(ScreenFull, GotoxyIsWindowRelative) {
    window(11, 3, 15, 5);
    gotoxy(2, 3);
    putch('X');
    EXPECT_EQ(text(kBoxView),
              (std::vector<std::string>{"bbbbbbb", "ccccccc", "ddddddd", "eeXeeee", "fffffff"}));
}

// ---------------------------------------------------------- attributes

struct ColourCase {
    const char* name;
    void (*act)();
    unsigned char attr;
};
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

const ColourCase kColour[] = {
    {"start_is_light_grey_on_black", [] {}, 0x07},
    {"foreground_keeps_background",
     [] {
         textbackground(1);
         textcolor(14);
     },
     0x1E},
    {"background_keeps_foreground",
     [] {
         textcolor(14);
         textbackground(1);
     },
     0x1E},
    {"background_14_gives_6", [] { textbackground(14); }, 0x67},
    {"attribute_239_shows_like_111",
     [] {
         textcolor(239 % 16);
         textbackground(239 / 16);
     },
     111},
    {"textcolor_drops_background_bits",
     [] {
         textbackground(2);
         textcolor(0x74);
     },
     0x24},
    {"textcolor_sets_blink",
     [] {
         textbackground(1);
         textcolor(0x8E);
     },
     0x9E},
    {"textbackground_keeps_blink",
     [] {
         textcolor(0x8E);
         textbackground(3);
     },
     0xBE},
    {"textcolor_clears_blink",
     [] {
         textcolor(0x8E);
         textcolor(14);
     },
     0x0E},
};

using ScreenColour = PaintedWith<ColourCase>;

TEST_P(ScreenColour, AttributeRecordedAndDrawn) {
    const ColourCase& c = GetParam();
    c.act();
    EXPECT_EQ(info()[4], c.attr);
    putch('A');
    EXPECT_EQ(screen().cell[0][0], (Cell{'A', c.attr}));
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenColour, ::testing::ValuesIn(kColour), ByName());

// -------------------------------------------------------------- clrscr

TEST_F(ScreenFull, ClrscrBlanksWindowOnlyInCurrentAttribute) {
    window(11, 3, 15, 5);
    textcolor(14);
    textbackground(1);
    gotoxy(3, 2);
    clrscr();
    EXPECT_EQ(text(kBoxView),
              (std::vector<std::string>{"bbbbbbb", "c     c", "d     d", "e     e", "fffffff"}));
    EXPECT_EQ(attrs(kBoxView),
              (std::vector<std::string>{"07 07 07 07 07 07 07", "07 1E 1E 1E 1E 1E 07",
                                        "07 1E 1E 1E 1E 1E 07", "07 1E 1E 1E 1E 1E 07",
                                        "07 07 07 07 07 07 07"}));
    EXPECT_EQ(wherex(), 1);
    EXPECT_EQ(wherey(), 1);
}

// -------------------------------------------------- gettext and puttext

struct BadRect {
    const char* name;
    Rect q;
};
void PrintTo(const BadRect& c, std::ostream* os) { *os << c.name; }

const BadRect kBadRect[] = {
    {"left_zero", {0, 1, 1, 1}},           {"top_zero", {1, 0, 1, 1}},
    {"right_past_screen", {80, 1, 81, 1}}, {"bottom_past_screen", {1, 25, 1, 26}},
    {"columns_inverted", {5, 1, 4, 1}},    {"rows_inverted", {1, 5, 1, 4}},
};

using ScreenBadRect = PaintedWith<BadRect>;

TEST_P(ScreenBadRect, GettextAndPuttextRefuse) {
    const Rect q = GetParam().q;
    std::vector<unsigned char> buf(kRows * kCols * 2, 0xAA);
    EXPECT_EQ(gettext(q.l, q.t, q.r, q.b, buf.data()), 0);
    EXPECT_EQ(buf, std::vector<unsigned char>(buf.size(), 0xAA));

    const std::vector<std::string> before_text = text({1, 1, 80, 25});
    const std::vector<std::string> before_attrs = attrs({1, 1, 80, 25});
    EXPECT_EQ(puttext(q.l, q.t, q.r, q.b, buf.data()), 0);
    EXPECT_EQ(text({1, 1, 80, 25}), before_text);
    EXPECT_EQ(attrs({1, 1, 80, 25}), before_attrs);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenBadRect, ::testing::ValuesIn(kBadRect), ByName());

using ScreenRect = Painted;

TEST_F(ScreenRect, GettextLaysOutRowsOfCharacterAttributePairs) {
    poke(2, 3, 'P', 0x1E);
    poke(3, 4, 'Q', 0x2A);
    std::vector<unsigned char> buf(12 + 4, 0xAA);  // 3 x 2 cells, then a guard
    EXPECT_EQ(gettext(1, 3, 3, 4, buf.data()), 1);
    const std::vector<unsigned char> want = {'c', 0x07, 'P', 0x1E, 'c',  0x07, 'd',  0x07,
                                             'd', 0x07, 'Q', 0x2A, 0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(buf, want);
}

TEST_F(ScreenRect, GettextTakesScreenEdges) {
    unsigned char cell[2] = {0, 0};
    EXPECT_EQ(gettext(80, 25, 80, 25, cell), 1);
    EXPECT_EQ(cell[0], 'y');
    EXPECT_EQ(cell[1], 0x07);
}

TEST_F(ScreenRect, PuttextWritesScreenCellsLeavingCursorAndAttribute) {
    window(11, 3, 20, 6);
    gotoxy(4, 2);
    textcolor(14);
    const unsigned char buf[] = {'1', 0x11, '2', 0x22, '3', 0x33, '4', 0x44, '5', 0x55, '6', 0x66};
    static_assert(std::size(buf) == 3 * 2 * 2, "three by two cells");
    EXPECT_EQ(puttext(11, 3, 13, 4, buf), 1);
    const Rect view{10, 2, 14, 5};
    EXPECT_EQ(text(view), (std::vector<std::string>{"bbbbb", "c123c", "d456d", "eeeee"}));
    EXPECT_EQ(attrs(view), (std::vector<std::string>{"07 07 07 07 07", "07 11 22 33 07",
                                                     "07 44 55 66 07", "07 07 07 07 07"}));
    EXPECT_EQ(wherex(), 4);
    EXPECT_EQ(wherey(), 2);
    EXPECT_EQ(info()[4], 0x0E);
}

TEST_F(ScreenRect, GettextPuttextRoundTrip) {
    poke(40, 12, 0xC9, 0x9F);
    const std::vector<std::string> was_text = text({1, 1, 80, 25});
    const std::vector<std::string> was_attrs = attrs({1, 1, 80, 25});
    std::vector<unsigned char> saved(kRows * kCols * 2);
    ASSERT_EQ(gettext(1, 1, 80, 25, saved.data()), 1);
    white_on_red();
    clrscr();
    ASSERT_EQ(puttext(1, 1, 80, 25, saved.data()), 1);
    EXPECT_EQ(text({1, 1, 80, 25}), was_text);
    EXPECT_EQ(attrs({1, 1, 80, 25}), was_attrs);
}

// ---------------------------------------------------------- gettextinfo

using ScreenInfo = Painted;

TEST_F(ScreenInfo, FieldsAtStartAndInsideAWindow) {
    //                                  win l t r b  attr norm mode h   w   x  y
    EXPECT_EQ(info(), (std::vector<int>{1, 1, 80, 25, 7, 7, 3, 25, 80, 1, 1}));
    window(11, 3, 20, 6);
    textcolor(14);
    textbackground(1);
    gotoxy(4, 2);
    EXPECT_EQ(info(), (std::vector<int>{11, 3, 20, 6, 0x1E, 7, 3, 25, 80, 4, 2}));
}

// --------------------------------------------------------- cursor shape

struct ShapeCase {
    const char* name;
    int start, end;
    bool hidden;
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

const ShapeCase kShape[] = {
    {"hidden_by_0x20", 0x20, 0, true},
    {"hidden_by_bit_0x20_with_lines", 0x26, 7, true},
    {"underline", 6, 7, false},
    {"block", 0, 7, false},
};

using ScreenShape = PaintedWith<ShapeCase>;

TEST_P(ScreenShape, StoredAndHiddenByBit20) {
    const ShapeCase& c = GetParam();
    cursorshape(0x20, 0);  // from hidden, so "not hidden" is a change for the visible cases
    cursorshape(c.start, c.end);
    EXPECT_EQ(screen().cursor_start, c.start);
    EXPECT_EQ(screen().cursor_end, c.end);
    EXPECT_EQ(cursor_hidden(), c.hidden);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenShape, ::testing::ValuesIn(kShape), ByName());

// ---------------------------------------------------------------- reset

TEST(ScreenReset, PutsEverythingBack) {
    screen_reset();
    window(11, 3, 20, 6);
    white_on_red();
    cputs("xyz");
    cursorshape(0x20, 0);
    screen_reset();
    EXPECT_EQ(info(), (std::vector<int>{1, 1, 80, 25, 7, 7, 3, 25, 80, 1, 1}));
    EXPECT_EQ(text({1, 1, 80, 25}), std::vector<std::string>(25, std::string(80, ' ')));
    std::vector<std::string> grey(25, "07");
    for (auto& row : grey) {
        for (int x = 2; x <= 80; ++x) row += " 07";
    }
    EXPECT_EQ(attrs({1, 1, 80, 25}), grey);
    EXPECT_EQ(screen().cursor_start, 6);
    EXPECT_EQ(screen().cursor_end, 7);
    EXPECT_FALSE(cursor_hidden());
}

}  // namespace

namespace {

// ---------------------------------------------------------------- rows written

// What the program wrote into the window since it last set it or cleared it:
// (0, 0) for nothing, else the first and the last screen row.
struct WrittenCase {
    const char* name;
    void (*act)();
    int top, bottom;
};

// Names the case by its label where a failure prints it.
void PrintTo(const WrittenCase& c, std::ostream* os) { *os << c.name; }

const WrittenCase kWrittenCases[] = {
    {"nothing_yet", [] { window(11, 3, 15, 5); }, 0, 0},
    {"line_feeds_alone_write_nothing", [] { window(11, 3, 15, 5), cputs("\n\n\r"); }, 0, 0},
    {"a_reply_below_feeds", [] { window(11, 3, 15, 5), cputs("\n\n ok"); }, 5, 5},
    {"two_rows", [] { window(11, 3, 15, 5), cputs(" a\n\r b"); }, 3, 4},
    {"window_set_again_forgets", [] { window(11, 3, 15, 5), cputs(" a"), window(11, 3, 15, 5); }, 0,
     0},
    {"clrscr_forgets", [] { window(11, 3, 15, 5), cputs(" a"), clrscr(), cputs("\nb"); }, 4, 4},
    {"scroll_moves_the_rows_up",
     [] {
         window(11, 3, 15, 5), cputs("\n\na\n");
     },  // the window scrolls once: 'a' is now on row 4
     4, 4},
    {"scrolled_off_the_top", [] { window(11, 3, 15, 4), cputs("a\n\n\n"); }, 0, 0},
};

using ScreenWritten = PaintedWith<WrittenCase>;

TEST_P(ScreenWritten, RowsSinceTheWindowWasSet) {
    GetParam().act();
    int top = 0, bottom = 0;
    const bool any = written_rows(&top, &bottom);
    EXPECT_EQ(any, GetParam().top != 0);
    if (any) {
        EXPECT_EQ(top, GetParam().top);
        EXPECT_EQ(bottom, GetParam().bottom);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenWritten, ::testing::ValuesIn(kWrittenCases), ByName());

}  // namespace
