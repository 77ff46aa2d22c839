/*
 * The window stack, frames, shadows, margins, titles, recolouring and the
 * bounds check, on the virtual backend.
 *
 * Each test starts from a fresh console (blank screen, whole-screen window,
 * attribute 7, cursor (1,1)) and usually paints the screen with a pattern in
 * which every cell differs from its neighbours, so that a cell saved, drawn
 * or restored in the wrong place shows. Expected screens are built from that
 * pattern by painting rectangles in screen coordinates (1-based, corners
 * included) and compared cell by cell, character and attribute.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/console.h"
#include "console/test_hooks.h"
#include "console/screen.h"
#include "console/virtual.h"
#include "tests/support/files.h"
#include "winlib/winlib.h"

namespace {

using con::Cell;
using con::kCols;
using con::kRows;

struct Rect {
    int x0, y0, x1, y1;
};

// A whole screen of cells, [row-1][col-1].
struct Image {
    Cell c[kRows][kCols];
    Cell& at(int x, int y) { return c[y - 1][x - 1]; }
};

// The pattern painted before a test: every cell its own character and attribute (never 7).
Cell pattern_a(int x, int y) {
    return Cell{static_cast<unsigned char>('A' + (3 * x + y) % 26),
                static_cast<unsigned char>(0x11 + (5 * x + 11 * y) % 0xE0)};
}
// A second pattern, painted over an open window to see what its closing puts back.
Cell pattern_b(int x, int y) {
    return Cell{static_cast<unsigned char>('a' + (x + 2 * y) % 26), 0x70};
}

Image image_of(Cell (*p)(int, int)) {
    Image im;
    for (int y = 1; y <= kRows; y++)
        for (int x = 1; x <= kCols; x++) im.at(x, y) = p(x, y);
    return im;
}

Image screen_now() {
    Image im;
    for (int y = 1; y <= kRows; y++)
        for (int x = 1; x <= kCols; x++) im.at(x, y) = con::screen().cell[y - 1][x - 1];
    return im;
}

// Puts an image on the screen through puttext.
void paint(const Image& im) {
    std::vector<unsigned char> b;
    for (int y = 1; y <= kRows; y++)
        for (int x = 1; x <= kCols; x++) {
            b.push_back(im.c[y - 1][x - 1].ch);
            b.push_back(im.c[y - 1][x - 1].attr);
        }
    con::puttext(1, 1, kCols, kRows, b.data());
}

// The differences between the screen and `want`, one line each (at most a dozen).
std::string diff(const Image& want) {
    std::ostringstream o;
    int n = 0;
    for (int y = 1; y <= kRows; y++)
        for (int x = 1; x <= kCols; x++) {
            const Cell& w = want.c[y - 1][x - 1];
            const Cell& s = con::screen().cell[y - 1][x - 1];
            if (w == s) continue;
            if (++n > 12) continue;
            char line[96];
            std::snprintf(line, sizeof line, "(%d,%d) is %d/%02X, want %d/%02X\n", x, y, s.ch,
                          s.attr, w.ch, w.attr);
            o << line;
        }
    if (n > 12) o << "... " << n << " cells differ\n";
    return o.str();
}

void fill(Image& im, Rect r, unsigned char ch, unsigned char attr) {
    for (int y = r.y0; y <= r.y1; y++)
        for (int x = r.x0; x <= r.x1; x++) im.at(x, y) = Cell{ch, attr};
}

void darken(Image& im, Rect r) {
    for (int y = r.y0; y <= r.y1; y++)
        for (int x = r.x0; x <= r.x1; x++) im.at(x, y).attr = 7;
}

void text(Image& im, int x, int y, const std::string& s, unsigned char attr) {
    for (char ch : s) im.at(x++, y) = Cell{static_cast<unsigned char>(ch), attr};
}

// Frame characters TL, TR, BL, BR, horizontal, vertical for styles 0..3.
const unsigned char kFrames[][6] = {{32, 32, 32, 32, 32, 32},
                                    {218, 191, 192, 217, 196, 179},
                                    {201, 187, 200, 188, 205, 186},
                                    {42, 42, 42, 42, 42, 42}};

void frame(Image& im, Rect r, int style, unsigned char attr) {
    const unsigned char* f = kFrames[style];
    for (int x = r.x0 + 1; x < r.x1; x++) im.at(x, r.y0) = im.at(x, r.y1) = Cell{f[4], attr};
    for (int y = r.y0 + 1; y < r.y1; y++) im.at(r.x0, y) = im.at(r.x1, y) = Cell{f[5], attr};
    im.at(r.x0, r.y0) = Cell{f[0], attr};
    im.at(r.x1, r.y0) = Cell{f[1], attr};
    im.at(r.x0, r.y1) = Cell{f[2], attr};
    im.at(r.x1, r.y1) = Cell{f[3], attr};
}

// The console's window, attribute and cursor.
struct State {
    int left, top, right, bottom, attr, x, y;
    bool operator==(const State& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom &&
               attr == o.attr && x == o.x && y == o.y;
    }
};
std::ostream& operator<<(std::ostream& o, const State& s) {
    return o << "window (" << s.left << "," << s.top << ")-(" << s.right << "," << s.bottom
             << ") attr " << s.attr << " cursor (" << s.x << "," << s.y << ")";
}
State state() {
    con::text_info t;
    con::gettextinfo(&t);
    return State{t.winleft, t.wintop, t.winright, t.winbottom, t.attribute, t.curx, t.cury};
}

class Windows : public ::testing::Test {
   protected:
    void SetUp() override {
        con::console_reset();
        vb_ = std::make_unique<con::VirtualBackend>();
        con::set_backend(vb_.get());
    }
    void TearDown() override {
        while (win::wlast() > 0) win::wclose();
        con::set_backend(nullptr);
    }
    // Paints pattern B over everything, closes the top window and checks that
    // exactly `saved` came back as pattern A.
    void expect_saved(Rect saved) {
        paint(image_of(pattern_b));
        win::wclose();
        Image want = image_of(pattern_b);
        for (int y = saved.y0; y <= saved.y1; y++)
            for (int x = saved.x0; x <= saved.x1; x++) want.at(x, y) = pattern_a(x, y);
        EXPECT_EQ(diff(want), "");
    }
    std::unique_ptr<con::VirtualBackend> vb_;
};

TEST_F(Windows, ThreeWindowsClosedRestoreScreenWindowColourAndCursor) {
    const Image a = image_of(pattern_a);
    paint(a);
    con::window(5, 3, 70, 20);
    con::textcolor(14);
    con::textbackground(1);
    con::gotoxy(7, 4);

    struct Open {
        Rect r;
        int textatr, bordatr, ram;
        const char* title;
    };
    const Open opens[] = {{{10, 5, 40, 15}, 0x1F, 0x1E, 6, "Jedna"},
                          {{20, 8, 60, 18}, 0x4F, 0x2F, 14, "Dva"},
                          {{3, 3, 77, 22}, 0x30, 0x3E, 1, ""}};
    std::vector<State> before;
    std::vector<Image> screens;
    int n = 0;
    for (const Open& o : opens) {
        before.push_back(state());
        screens.push_back(screen_now());
        EXPECT_EQ(win::wopens(o.r.x0, o.r.y0, o.r.x1, o.r.y1, o.textatr, o.bordatr, o.ram, o.title),
                  ++n);
        EXPECT_EQ(win::wlast(), n);
        con::gotoxy(3, 2);
        con::cprintf("okno %d", n);
    }
    for (int k = 2; k >= 0; k--) {
        SCOPED_TRACE(k);
        EXPECT_EQ(win::wclose(), k);
        EXPECT_EQ(state(), before[k]);
        EXPECT_EQ(diff(screens[k]), "");
    }
    EXPECT_EQ(state(), (State{5, 3, 70, 20, 0x1E, 7, 4}));

    // Nothing open: the console is reset, nothing drawn.
    EXPECT_EQ(win::wclose(), 0);
    EXPECT_EQ(state(), (State{1, 1, 80, 25, 7, 1, 1}));
    EXPECT_EQ(diff(a), "");
}

TEST_F(Windows, DoubleFrameWithTitleSavesFrameRectangle) {
    paint(image_of(pattern_a));
    EXPECT_EQ(win::wopens(10, 8, 50, 19, 32, 33, 18, "t"), 1);

    Image want = image_of(pattern_a);
    frame(want, {9, 7, 51, 20}, 2, 0x21);
    text(want, 29, 7, "  t ", 0x21);
    fill(want, {10, 8, 50, 19}, ' ', 0x20);
    EXPECT_EQ(diff(want), "");
    EXPECT_EQ(state(), (State{10, 8, 50, 19, 0x20, 1, 1}));
    expect_saved({9, 7, 51, 20});
}

// One frame style on one text area: what is drawn, what is saved, what stays dark.
struct Style {
    const char* name;
    int ram;
    Rect area;
    Rect saved;
    int chars;               // frame characters, -1 for no frame
    bool margin;             // a blank band around the frame
    std::vector<Rect> dark;  // cells left light grey on black
};

void PrintTo(const Style& s, std::ostream* o) { *o << s.name; }

class WindowStyle : public Windows, public ::testing::WithParamInterface<Style> {};

TEST_P(WindowStyle, DrawsAndSavesItsRectangle) {
    const Style& s = GetParam();
    const Rect& t = s.area;
    const Rect fr{t.x0 - 1, t.y0 - 1, t.x1 + 1, t.y1 + 1};
    paint(image_of(pattern_a));
    EXPECT_EQ(win::wopens(t.x0, t.y0, t.x1, t.y1, 0x1F, 0x4E, s.ram, ""), 1);

    Image want = image_of(pattern_a);
    for (const Rect& d : s.dark) darken(want, d);
    if (s.margin) fill(want, {fr.x0 - 2, fr.y0 - 1, fr.x1 + 2, fr.y1 + 1}, ' ', 0x4E);
    if (s.chars >= 0) frame(want, fr, s.chars, 0x4E);
    fill(want, t, ' ', 0x1F);
    EXPECT_EQ(diff(want), "");
    EXPECT_EQ(state(), (State{t.x0, t.y0, t.x1, t.y1, 0x1F, 1, 1}));
    expect_saved(s.saved);
}

const Rect kArea{20, 10, 40, 12};  // frame (19,9)-(41,13), margin (17,8)-(43,14)

INSTANTIATE_TEST_SUITE_P(
    Styles, WindowStyle,
    ::testing::Values(Style{"NoFrame", 0, kArea, {19, 9, 41, 13}, -1, false, {}},
                      Style{"Single", 1, kArea, {19, 9, 41, 13}, 1, false, {}},
                      Style{"Double", 2, kArea, {19, 9, 41, 13}, 2, false, {}},
                      Style{"Asterisks", 3, kArea, {19, 9, 41, 13}, 3, false, {}},
                      Style{"Bit4IsBlankFrame", 16, kArea, {19, 9, 41, 13}, 0, false, {}},
                      Style{"Bit4PlusSingle", 17, kArea, {19, 9, 41, 13}, 1, false, {}},
                      Style{"Bit4PlusDouble", 18, kArea, {19, 9, 41, 13}, 2, false, {}},
                      Style{"Bit8PlusDouble", 258, kArea, {19, 9, 41, 13}, 2, false, {}},
                      Style{"DoubleShadowOneRow",
                            6,
                            {20, 16, 30, 16},
                            {19, 15, 33, 18},
                            2,
                            false,
                            {{32, 16, 33, 17}, {21, 18, 33, 18}}},
                      Style{"SingleShadow",
                            5,
                            kArea,
                            {19, 9, 43, 14},
                            1,
                            false,
                            {{42, 10, 43, 14}, {21, 14, 43, 14}}},
                      Style{"BlankMargin", 8, kArea, {17, 8, 43, 14}, 0, true, {}},
                      Style{"SingleMargin", 9, kArea, {17, 8, 43, 14}, 1, true, {}},
                      Style{"BlankMarginShadow",
                            12,
                            kArea,
                            {17, 8, 45, 15},
                            0,
                            true,
                            {{44, 9, 45, 15}, {19, 15, 45, 15}}},
                      Style{"DoubleMarginShadow",
                            14,
                            kArea,
                            {17, 8, 45, 15},
                            2,
                            true,
                            {{44, 9, 45, 15}, {19, 15, 45, 15}}}),
    [](const ::testing::TestParamInfo<Style>& i) { return std::string(i.param.name); });

// The title row: text area (10,5)-(20,7), so the frame's corners are columns 9 and 21 of row 4.
TEST_F(Windows, TitleStaysBetweenCornersUntilTooLong) {
    struct Case {
        const char* title;
        int from;  // column where "  title " starts
    };
    const Case cases[] = {{"", 0}, {"ABCDEFGH", 10}, {"ABCDEFGHI", 10}, {"ABCDEFGHIJKLMN", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        paint(image_of(pattern_a));
        win::wopens(10, 5, 20, 7, 0x07, 0x17, 1, c.title);
        Image want = image_of(pattern_a);
        frame(want, {9, 4, 21, 8}, 1, 0x17);
        fill(want, {10, 5, 20, 7}, ' ', 0x07);
        if (c.from) text(want, c.from, 4, "  " + std::string(c.title) + " ", 0x17);
        EXPECT_EQ(diff(want), "");
        win::wclose();
    }
}

TEST_F(Windows, RecolouringTakesTheFirstCellsAttribute) {
    struct Case {
        const char* name;
        Rect win;  // the console window
        int x, y, l, ft, fbg;
        Rect changed;  // screen cells that get the new attribute
        int attr;
    };
    const Case cases[] = {
        {"yellow foreground", {1, 1, 80, 25}, 3, 5, 5, 14, -1, {3, 5, 7, 5}, 0x1E},
        {"window relative", {11, 4, 60, 20}, 3, 2, 5, 14, -1, {13, 5, 17, 5}, 0x1E},
        {"background only", {1, 1, 80, 25}, 3, 5, 5, -1, 4, {3, 5, 7, 5}, 0x4F},
        {"background high bit", {1, 1, 80, 25}, 3, 5, 2, -1, 9, {3, 5, 4, 5}, 0x9F},
        {"both kept", {1, 1, 80, 25}, 3, 5, 4, -1, -1, {3, 5, 6, 5}, 0x1F},
        {"ft and fbg masked", {1, 1, 80, 25}, 3, 5, 1, 0x23, 0x35, {3, 5, 3, 5}, 0x53},
        {"negative length is 80", {1, 1, 80, 25}, 1, 5, -1, 14, -1, {1, 5, 80, 5}, 0x1E},
        {"long length is 80", {1, 1, 80, 25}, 1, 5, 200, 14, -1, {1, 5, 80, 5}, 0x1E},
        {"cut at the right edge", {1, 1, 80, 25}, 71, 5, 20, 14, -1, {71, 5, 80, 5}, 0x1E},
        {"zero length", {1, 1, 80, 25}, 3, 5, 0, 14, -1, {0, 0, -1, -1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        con::console_reset();
        Image a = image_of(pattern_a);
        a.at(c.changed.x0 > 0 ? c.changed.x0 : c.x, 5).attr = 0x1F;
        paint(a);
        con::window(c.win.x0, c.win.y0, c.win.x1, c.win.y1);
        win::scrcolor(c.x, c.y, c.l, c.ft, c.fbg);
        Image want = a;
        for (int x = c.changed.x0; x <= c.changed.x1; x++)
            want.at(x, c.changed.y0).attr = static_cast<unsigned char>(c.attr);
        EXPECT_EQ(diff(want), "");
    }
}

TEST_F(Windows, ReopenedLowerWindowIsNotClippedAndClosingRestoresOverIt) {
    paint(image_of(pattern_a));
    EXPECT_EQ(win::wopens(5, 5, 40, 15, 0x1F, 0x1E, 2, ""), 1);
    con::cputs("A");
    const State in_first = state();
    const Image first_only = screen_now();
    EXPECT_EQ(win::wopens(20, 8, 60, 18, 0x2F, 0x2E, 1, ""), 2);
    con::cputs("BB");

    // A number that is no open window is refused: nothing changes.
    EXPECT_EQ(win::wreopen(5), 5);
    EXPECT_EQ(state(), (State{20, 8, 60, 18, 0x2F, 3, 1}));

    // Window 1 was left by opening window 2, not by wreopen: it resumes at (1,1).
    EXPECT_EQ(win::wreopen(1), 1);
    EXPECT_EQ(state(), (State{5, 5, 40, 15, 0x1F, 1, 1}));
    con::gotoxy(1, 5);
    con::cputs(std::string(36, 'X').c_str());  // row 9, columns 5..40, through window 2
    Image want = screen_now();
    for (int x = 5; x <= 40; x++) EXPECT_EQ(want.at(x, 9), (Cell{'X', 0x1F})) << x;
    const State after_x = state();

    EXPECT_EQ(win::wreopen(2), 2);
    EXPECT_EQ(state(), (State{20, 8, 60, 18, 0x2F, 3, 1}));  // where "BB" left it
    EXPECT_EQ(win::wreopen(1), 1);
    EXPECT_EQ(state(), after_x);

    // Closing window 2 puts back what lay under it when it opened, over the X's.
    EXPECT_EQ(win::wclose(), 1);
    for (int y = 7; y <= 19; y++)
        for (int x = 19; x <= 61; x++) want.at(x, y) = first_only.c[y - 1][x - 1];
    EXPECT_EQ(diff(want), "");
    EXPECT_EQ(state(), in_first);
    EXPECT_EQ(win::wclose(), 0);
    EXPECT_EQ(diff(image_of(pattern_a)), "");
}

TEST_F(Windows, ClosingMakesTheNewTopWindowTheCurrentOne) {
    EXPECT_EQ(win::wopens(5, 5, 40, 15, 0x1F, 0x1E, 2, ""), 1);
    EXPECT_EQ(win::wopens(20, 8, 60, 18, 0x2F, 0x2E, 1, ""), 2);
    EXPECT_EQ(win::wclose(), 1);
    // Window 1 is the console's window again, so wreopen(1) keeps the cursor
    // where it was moved to there (it notes it for the current window first).
    con::gotoxy(7, 4);
    EXPECT_EQ(win::wreopen(1), 1);
    EXPECT_EQ(state(), (State{5, 5, 40, 15, 0x1F, 7, 4}));
}

TEST_F(Windows, DrawingAWindowLeavesTheStackAlone) {
    paint(image_of(pattern_a));
    win::wopen(10, 5, 30, 9, 0x1F, 0x1E, 2, "Menu");
    EXPECT_EQ(win::wlast(), 0);
    EXPECT_EQ(state(), (State{10, 5, 30, 9, 0x1F, 1, 1}));
    const Image drawn = screen_now();
    EXPECT_EQ(win::wopens(12, 7, 20, 8, 0x70, 0x71, 1, ""), 1);
    EXPECT_EQ(win::wclose(), 0);
    EXPECT_EQ(diff(drawn), "");
}

TEST_F(Windows, FifteenWindowsOpenAndCloseInOrder) {
    paint(image_of(pattern_a));
    for (int k = 1; k <= win::kWindows; k++)
        ASSERT_EQ(win::wopens(2 + 2 * k, 2 + k, 20 + 2 * k, 4 + k, 0x10 + k, 0x20 + k, 6, ""), k);
    for (int k = win::kWindows - 1; k >= 0; k--) ASSERT_EQ(win::wclose(), k);
    EXPECT_EQ(diff(image_of(pattern_a)), "");
}

// Fatal errors: the child's standard output goes to a file the test reads afterwards; at
// its exit the child tells the console window it ended with on standard error.

std::string out_file() {
    return ::testing::TempDir() + "kalmir_winlib_" + std::to_string(getpid()) + ".out";
}

void redirect_stdout(const std::string& path) {
    std::fflush(stdout);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || dup2(fd, 1) < 0) std::_Exit(3);
    close(fd);
    std::atexit([] {
        const con::Screen& s = con::screen();
        std::fprintf(stderr, "window %d %d %d %d\n", s.left, s.top, s.right, s.bottom);
    });
}

// The whole file at `path`, which is then removed.
std::string read_and_remove(const std::string& path) {
    const std::string s = test::read_file(path);
    std::remove(path.c_str());
    return s;
}

using WindowsDeathTest = Windows;

TEST_F(WindowsDeathTest, OffScreenRectangleStopsWithItsCoordinates) {
    struct Case {
        const char* name;
        void (*call)();
        const char* message;
    };
    const Case cases[] = {
        {"wopens at column 1", [] { win::wopens(1, 5, 20, 10, 7, 7, 1, "x"); },
         "Chybne suradnice okna x0=0 x1=21 y0=4 y1=11"},
        {"shadow to column 81", [] { win::wopens(60, 5, 78, 10, 7, 7, 6, ""); },
         "Chybne suradnice okna x0=59 x1=81 y0=4 y1=12"},
        {"wopens at row 1", [] { win::wopens(10, 1, 20, 5, 7, 7, 2, ""); },
         "Chybne suradnice okna x0=9 x1=21 y0=0 y1=6"},
        {"shadow to row 26", [] { win::wopens(10, 20, 20, 24, 7, 7, 6, ""); },
         "Chybne suradnice okna x0=9 x1=23 y0=19 y1=26"},
        {"margin to column 0", [] { win::wopens(3, 5, 20, 10, 7, 7, 9, ""); },
         "Chybne suradnice okna x0=0 x1=23 y0=3 y1=12"},
        {"wopen's text area", [] { win::wopen(70, 5, 81, 8, 7, 7, 0, ""); },
         "Chybne suradnice okna x0=70 x1=81 y0=5 y1=8"},
        {"wopen's frame", [] { win::wopen(1, 2, 10, 5, 7, 7, 1, ""); },
         "Chybne suradnice okna x0=0 x1=11 y0=1 y1=6"},
        {"scrdark", [] { win::scrdark(75, 3, 82, 4); },
         "Chybne suradnice okna x0=75 x1=82 y0=3 y1=4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = out_file();
        EXPECT_EXIT(
            {
                redirect_stdout(path);
                con::window(5, 5, 30, 10);
                c.call();
            },
            ::testing::ExitedWithCode(1), "window 1 1 80 25");
        EXPECT_EQ(read_and_remove(path), c.message);
    }
}

TEST_F(Windows, BoundsCheckPassesTheWholeScreenAndInvertedRectangles) {
    win::scrtest(1, 1, 80, 25);
    win::scrtest(50, 20, 5, 3);  // inverted, but on the screen
    // The largest framed window: its frame is the whole screen (drawing its bottom-right
    // corner scrolls the screen, which the closing puts right again).
    paint(image_of(pattern_a));
    EXPECT_EQ(win::wopens(2, 2, 79, 24, 7, 7, 1, ""), 1);
    EXPECT_EQ(win::wclose(), 0);
    EXPECT_EQ(diff(image_of(pattern_a)), "");
}

// A sixteenth window at once has no slot in the tables: it stops the program like
// a saved block without memory.
TEST_F(WindowsDeathTest, SixteenthWindowStopsAsOutOfMemory) {
    const std::string path = out_file();
    EXPECT_EXIT(
        {
            redirect_stdout(path);
            for (int k = 1; k <= win::kWindows; k++)
                if (win::wopens(10, 5, 20, 8, 7, 7, 1, "") != k) std::_Exit(4);
            win::wopens(10, 5, 20, 8, 7, 7, 1, "");
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(read_and_remove(path), "WINDOW: Nie je dostatok pamati\n");
}

TEST_F(Windows, CursorShapeHiddenAndUnderline) {
    win::cursoroff();
    EXPECT_TRUE(con::cursor_hidden());
    EXPECT_EQ(con::screen().cursor_start, 0x20);
    win::cursoron();
    EXPECT_FALSE(con::cursor_hidden());
    EXPECT_EQ(con::screen().cursor_start, 6);
    EXPECT_EQ(con::screen().cursor_end, 7);
}

}  // namespace
