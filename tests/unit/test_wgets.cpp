/*
 * The prompt box: its place and size from the cursor, its title, the line
 * editor's three rules (the class of keys it takes, a full line ended by any
 * key, Esc giving an empty line) and the echo, on the virtual backend. The
 * editor's classes and first character that the game does not use are
 * reached through the module's private steps, wget0 and wget1, which the
 * window library's test hooks offer.
 *
 * Keys are scripted; the backend keeps a copy of every screen it is shown,
 * and since the console shows the screen each time it waits for a key, the
 * last copy is the box as the player saw it before the final key. Screen
 * positions are 1-based (column, row).
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/console.h"
#include "console/test_hooks.h"
#include "console/screen.h"
#include "console/virtual.h"
#include "winlib/test_hooks.h"
#include "winlib/winlib.h"
#include "tests/support/files.h"
#include "tests/support/in_process.h"
#include "tests/support/cells.h"
#include "tests/support/recorder.h"

namespace {

using con::Cell;
using con::kCols;
using con::kRows;

constexpr int kEnter = 13, kEsc = 27, kBksp = 8;
constexpr int kUp = 256 + 72, kLeft = 256 + 75;  // extended keys: 0, then the code

using test::attr_misses;
using test::Recorder;
using test::row_text;

Cell pattern(int x, int y) {
    return Cell{static_cast<unsigned char>('A' + (3 * x + y) % 26),
                static_cast<unsigned char>(0x11 + (5 * x + 11 * y) % 0xE0)};
}

void paint_pattern() {
    std::vector<unsigned char> b;
    for (int y = 1; y <= kRows; y++)
        for (int x = 1; x <= kCols; x++) {
            b.push_back(pattern(x, y).ch);
            b.push_back(pattern(x, y).attr);
        }
    con::puttext(1, 1, kCols, kRows, b.data());
}

// Cells that differ from the pattern (at most a dozen listed).
std::string pattern_misses(const con::Screen& s) {
    std::string r;
    int n = 0;
    for (int y = 1; y <= kRows; y++)
        for (int x = 1; x <= kCols; x++)
            if (!(s.cell[y - 1][x - 1] == pattern(x, y)) && ++n <= 12)
                r += "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
    return r;
}

class Wgets : public ::testing::Test {
   protected:
    void SetUp() override {
        con::console_reset();
        vb_ = std::make_unique<Recorder>();
        con::set_backend(vb_.get());
    }
    void TearDown() override {
        while (win::wlast() > 0) win::wclose();
        con::set_backend(nullptr);
    }
    void keys(const std::vector<int>& ks) { test::add_codes(*vb_, ks); }
    // The screen shown while the last key was awaited.
    const con::Screen& last_shown() const { return vb_->shown.back(); }
    std::unique_ptr<Recorder> vb_;
};

std::vector<int> str_keys(const char* s) {
    std::vector<int> r;
    for (; *s; s++) r.push_back(static_cast<unsigned char>(*s));
    return r;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Line {
    const char* name;
    bool numbers;  // wgetns instead of wgets
    int l;
    std::vector<int> typed;
    int result;
    const char* buf;
    const char* echo;  // the line as shown before the last key, from column 5 of the box
    int next;          // the key still waiting afterwards, -1 for none
};

void PrintTo(const Line& c, std::ostream* o) { *o << c.name; }

class WgetsLine : public Wgets, public ::testing::WithParamInterface<Line> {};

TEST_P(WgetsLine, ReadsTheLine) {
    const Line& c = GetParam();
    keys(c.typed);
    con::gotoxy(10, 12);  // the box's text area starts in column 10, the line in column 14
    std::vector<char> buf(c.l + 1, '#');  // exactly l + 1: a write past it is caught
    const int r = c.numbers ? win::wgetns(buf.data(), c.l, "") : win::wgets(buf.data(), c.l, "");
    EXPECT_EQ(r, c.result);
    EXPECT_STREQ(buf.data(), c.buf);
    const std::string echo(c.echo);
    EXPECT_EQ(row_text(last_shown(), 12, 14, 14 + c.l),
              echo + std::string(c.l + 1 - echo.size(), ' '));
    if (c.next >= 0) {
        EXPECT_EQ(con::getch(), c.next);
    } else {
        EXPECT_FALSE(con::key_waiting());
        EXPECT_EQ(vb_->keys_left(), 0u);
    }
    EXPECT_EQ(win::wlast(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, WgetsLine,
    ::testing::Values(
        Line{"FullLineEndedByEnter", false, 6, str_keys("abcdef") + std::vector<int>{kEnter}, 6,
             "abcdef", "abcdef", -1},
        Line{"FullLineEndedByEsc", false, 6, str_keys("abcdef") + std::vector<int>{kEsc, 'Q'}, 6,
             "abcdef", "abcdef", 'Q'},
        Line{"FullLineEndedByBackspace", false, 6,
             str_keys("abcdef") + std::vector<int>{kBksp, 'Q'}, 6, "abcdef", "abcdef", 'Q'},
        Line{"FullLineEndedByLetter", false, 6, str_keys("abcdefgQ"), 6, "abcdef", "abcdef", 'Q'},
        Line{"FullLineEndedByArrow", false, 6, str_keys("abcdef") + std::vector<int>{kUp, 'Q'}, 6,
             "abcdef", "abcdef", 'Q'},
        Line{"EscAfterSomeGivesEmpty", false, 6, str_keys("abc") + std::vector<int>{kEsc, 'Q'}, 0,
             "", "abc", 'Q'},
        Line{"EscOnEmptyLine", false, 6, {kEsc}, 0, "", "", -1},
        Line{"EnterOnEmptyLine", false, 6, {kEnter}, 0, "", "", -1},
        Line{"ArrowInsideDoesNothing", false, 6,
             str_keys("ab") + std::vector<int>{kLeft} + str_keys("c") + std::vector<int>{kEnter}, 3,
             "abc", "abc", -1},
        Line{"BackspaceOnEmptyEchoesNothing", false, 6,
             std::vector<int>{kBksp, kBksp} + str_keys("a") + std::vector<int>{kEnter}, 1, "a", "a",
             -1},
        Line{"BackspaceErases", false, 6,
             str_keys("abc") + std::vector<int>{kBksp, kBksp} + str_keys("x") +
                 std::vector<int>{kEnter},
             2, "ax", "ax", -1},
        Line{"PrintableRangeOnly", false, 10,
             std::vector<int>{'a', ' ', '}', '~', 127, 128, 200, 255, 9, 'b', kEnter}, 4, "a }b",
             "a }b", -1},
        Line{"NumbersTakeSignsAnywhere", true, 10, str_keys("-12+3a4Z-") + std::vector<int>{kEnter},
             7, "-12+34-", "-12+34-", -1},
        Line{"NumbersRefuseLetters", true, 4, str_keys("abc 1") + std::vector<int>{kEnter}, 1, "1",
             "1", -1}),
    [](const ::testing::TestParamInfo<Line>& i) { return std::string(i.param.name); });

TEST_F(Wgets, BoxGeometryFromCursorAndTitle) {
    struct Case {
        const char* name;
        int x, y, l;
        const char* msg;
        int x1;         // right edge of the text area (rows y-1..y+1, from column x)
        int title_col;  // where "  msg " starts on the frame's top row, 0 for none
    };
    const Case cases[] = {
        {"width from the title", 12, 16, 6, "Vlozte heslo", 32, 15},
        {"width from the length", 14, 11, 29, "", 53, 0},
        {"title one column wider than the line", 20, 5, 4, "Telefon", 35, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        con::console_reset();
        vb_->shown.clear();
        paint_pattern();
        con::textcolor(3);
        con::gotoxy(c.x, c.y);
        keys({'a', 'b', kEnter});
        char buf[64];
        EXPECT_EQ(win::wgets(buf, c.l, c.msg), 2);

        const con::Screen& s = last_shown();
        const int fx0 = c.x - 1, fx1 = c.x1 + 1, fy0 = c.y - 2, fy1 = c.y + 2;
        // The frame: single line, white on blue.
        std::string top = "\xDA" + std::string(fx1 - fx0 - 1, '\xC4') + "\xBF";
        if (c.title_col)
            top.replace(c.title_col - fx0, std::strlen(c.msg) + 3, "  " + std::string(c.msg) + " ");
        EXPECT_EQ(row_text(s, fy0, fx0, fx1), top);
        EXPECT_EQ(row_text(s, fy1, fx0, fx1), "\xC0" + std::string(fx1 - fx0 - 1, '\xC4') + "\xD9");
        EXPECT_EQ(attr_misses(s, fx0, fy0, fx1, fy0, 0x1F), "");
        EXPECT_EQ(attr_misses(s, fx0, fy1, fx1, fy1, 0x1F), "");
        for (int y = fy0 + 1; y < fy1; y++) {
            EXPECT_EQ(row_text(s, y, fx0, fx0), "\xB3") << y;
            EXPECT_EQ(row_text(s, y, fx1, fx1), "\xB3") << y;
            EXPECT_EQ(attr_misses(s, fx0, y, fx0, y, 0x1F) + attr_misses(s, fx1, y, fx1, y, 0x1F),
                      "")
                << y;
            EXPECT_EQ(attr_misses(s, c.x, y, c.x1, y, 0x4F), "") << y;
        }
        // Blank inside but for the typed letters, from column x + 4 of the middle row.
        const std::string blank(c.x1 - c.x + 1, ' ');
        EXPECT_EQ(row_text(s, c.y - 1, c.x, c.x1), blank);
        EXPECT_EQ(row_text(s, c.y, c.x, c.x1), "    ab" + blank.substr(6));
        EXPECT_EQ(row_text(s, c.y + 1, c.x, c.x1), blank);
        // Everything outside the frame untouched.
        con::Screen outside = s;
        for (int y = fy0; y <= fy1; y++)
            for (int x = fx0; x <= fx1; x++) outside.cell[y - 1][x - 1] = pattern(x, y);
        EXPECT_EQ(pattern_misses(outside), "");

        // Closed: the screen as before, and the console's window, colour and cursor.
        EXPECT_EQ(pattern_misses(con::screen()), "");
        con::text_info t;
        con::gettextinfo(&t);
        EXPECT_EQ(std::vector<int>(
                      {t.winleft, t.wintop, t.winright, t.winbottom, t.attribute, t.curx, t.cury}),
                  std::vector<int>({1, 1, 80, 25, 0x03, c.x, c.y}));
        EXPECT_EQ(win::wlast(), 0);
    }
}

TEST_F(Wgets, BoxAboveAnOpenWindowLeavesItOnTop) {
    paint_pattern();
    EXPECT_EQ(win::wopens(5, 5, 60, 20, 0x1F, 0x1E, 6, "Linka"), 1);
    const con::Screen with_window = con::screen();
    con::window(1, 1, 80, 25);
    con::gotoxy(20, 12);
    keys({'x', kEnter});
    char buf[8];
    EXPECT_EQ(win::wgets(buf, 6, "Meno"), 1);
    EXPECT_EQ(win::wlast(), 1);
    for (int y = 1; y <= kRows; y++)
        for (int x = 1; x <= kCols; x++)
            EXPECT_EQ(con::screen().cell[y - 1][x - 1], with_window.cell[y - 1][x - 1])
                << x << "," << y;
    EXPECT_EQ(win::wclose(), 0);
}

// The editor on its own, inside the box that wget0 opens: the three classes, a class
// it does not know, and the first character.
struct Editor {
    const char* name;
    int typ;
    int zn0;
    int lng;
    std::vector<int> typed;
    int result;
    const char* buf;
    const char* echo;  // the line as shown before the last key, from column 5 of the box
    int next;          // the key still waiting afterwards, -1 for none
};

void PrintTo(const Editor& c, std::ostream* o) { *o << c.name; }

class WgetsEditor : public Wgets, public ::testing::WithParamInterface<Editor> {};

TEST_P(WgetsEditor, ReadsTheLine) {
    const Editor& c = GetParam();
    keys(c.typed);
    con::gotoxy(10, 12);
    std::vector<char> buf(c.lng + 1, '#');
    win::prompt_steps().box(buf.data(), c.lng, "");
    EXPECT_EQ(win::wlast(), 1);
    EXPECT_EQ(con::wherex(), 5);
    EXPECT_EQ(con::wherey(), 2);
    const int r = win::prompt_steps().edit(buf.data(), c.lng, c.typ, c.zn0);
    EXPECT_EQ(win::wlast(), 1) << "the editor leaves the box open";
    win::wclose();
    EXPECT_EQ(r, c.result);
    EXPECT_STREQ(buf.data(), c.buf);
    const std::string echo(c.echo);
    EXPECT_EQ(row_text(last_shown(), 12, 14, 14 + c.lng),
              echo + std::string(c.lng + 1 - echo.size(), ' '));
    if (c.next >= 0) {
        EXPECT_EQ(con::getch(), c.next);
    } else {
        EXPECT_FALSE(con::key_waiting());
        EXPECT_EQ(vb_->keys_left(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Classes, WgetsEditor,
    ::testing::Values(
        Editor{"LettersOnly", 'A', 0, 10, str_keys("a1B-z~ {Q\r"), 4, "aBzQ", "aBzQ", -1},
        Editor{"NumbersOnly", '9', 0, 6, str_keys("1a-+9 \r"), 4, "1-+9", "1-+9", -1},
        Editor{"PrintableOnly", 'X', 0, 6, std::vector<int>{'~', 127, 31, 'a', '}', 13}, 2, "a}",
               "a}", -1},
        Editor{"UnknownClassTakesNothing", 'Z', 0, 6, str_keys("ab1 \r"), 0, "", "", -1},
        Editor{"UnknownClassStillEndsOnEsc", 'x', 0, 6, str_keys("ab\x1bQ"), 0, "", "", 'Q'},
        Editor{"FirstCharacterEchoedAndCounted", 'X', 'K', 3, str_keys("abcQ"), 3, "Kab", "Kab",
               'Q'},
        Editor{"FirstCharacterOutsideTheClass", 'A', '7', 4, str_keys("a8b\r"), 3, "7ab", "7ab",
               -1},
        Editor{"FirstCharacterCanBeErased", 'X', 'K', 6, str_keys("\b\bx\r"), 1, "x", "x", -1},
        Editor{"EscWithFirstCharacter", 'X', 'K', 6, str_keys("ab\x1b"), 0, "", "Kab", -1},
        Editor{"ExtendedKeyWithADigitCodeIsDiscarded", '9', 0, 6,
               std::vector<int>{256 + '5', '7', 256 + '1', kEnter}, 1, "7", "7", -1},
        Editor{"LengthZeroEndsAtTheFirstKey", 'X', 0, 0, str_keys("aQ"), 0, "", "", 'Q'}),
    [](const ::testing::TestParamInfo<Editor>& i) { return std::string(i.param.name); });

TEST_F(Wgets, BackspaceEchoErasesAndMovesTheCursorBack) {
    keys(str_keys("abc") + std::vector<int>{kBksp, kBksp, kBksp, kBksp} + str_keys("x") +
         std::vector<int>{kEnter});
    con::gotoxy(10, 12);
    char buf[8];
    EXPECT_EQ(win::wgets(buf, 6, ""), 1);
    EXPECT_STREQ(buf, "x");
    // One screen per key awaited: the line and the cursor's screen column.
    struct Seen {
        std::string line;
        int col;
        bool operator==(const Seen& o) const { return line == o.line && col == o.col; }
    };
    std::vector<Seen> seen;
    for (const con::Screen& s : vb_->shown)
        seen.push_back({row_text(s, 12, 14, 20), s.left + s.x - 1});
    const std::vector<Seen> expected = {{"       ", 14}, {"a      ", 15}, {"ab     ", 16},
                                        {"abc    ", 17}, {"ab     ", 16}, {"a      ", 15},
                                        {"       ", 14}, {"       ", 14}, {"x      ", 15}};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); i++) {
        EXPECT_EQ(seen[i].line, expected[i].line) << "before key " << i;
        EXPECT_EQ(seen[i].col, expected[i].col) << "before key " << i;
    }
    EXPECT_EQ(attr_misses(vb_->shown[6], 10, 12, 26, 12, 0x4F), "") << "erased in the box's colour";
}

// A box that leaves the screen stops the program with the box's saved rectangle; the
// child's standard output goes to a file read afterwards.
TEST(WgetsDeathTest, BoxOffTheScreenStops) {
    con::console_reset();
    Recorder vb;
    con::set_backend(&vb);
    const std::string path =
        ::testing::TempDir() + "kalmir_wgets_" + std::to_string(getpid()) + ".out";
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0 || dup2(fd, 1) < 0) std::_Exit(3);
            con::gotoxy(1, 10);
            char buf[8];
            win::wgets(buf, 6, "");
        },
        ::testing::ExitedWithCode(1), "");
    const std::string out = test::read_file(path);
    std::remove(path.c_str());
    EXPECT_EQ(out, "Chybne suradnice okna x0=0 x1=18 y0=8 y1=12");
    con::set_backend(nullptr);
}

}  // namespace
