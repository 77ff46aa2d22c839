/*
 * High contrast (console/contrast.h) on what the game really draws: every
 * pair of colours that a cell with a visible character shows on the
 * winning road, and in the help, the notebook and the hints, played in this
 * process on the virtual backend.
 *
 * With high contrast on, each such pair, as the terminal draws it (its
 * direct colours and its xterm-256 entries, through cell_look) and as the
 * page draws it (the PC's RGB values), stands out at 4.5:1 or more, and
 * keeps its background. Off, the terminal draws every cell in the original's
 * colours: the PC's RGB table. The luminance itself is checked on known
 * pairs first; last, --contrast turns it on, except for the original.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "console/contrast.h"
#include "console/term_colours.h"
#include "extras/options.h"
#include "extras/start.h"
#include "tests/support/in_process.h"
#include "tests/support/road.h"
#include "tests/support/recorder.h"

namespace {

// The PC's colours as RGB, as the project's design gives them.
const int kOriginal[] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                         0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                         0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
static_assert(std::size(kOriginal) == 16, "one value per PC colour");

// Cells that show no ink: their foreground is never seen.
bool blank(unsigned char ch) { return ch == 0 || ch == ' ' || ch == 0xFF; }

// The attributes (blink bit dropped) of every cell with ink that the game
// presents while it plays `script` from a fresh start.
std::set<int> attributes_drawn(const std::string& script) {
    kalmir::GameOptions o;
    o.no_save = true;
    kalmir::set_game_options(o);
    std::set<int> seen;
    {
        test::Recorder vb;
        test::InProcess game(vb);
        std::string err;
        EXPECT_TRUE(game.keys(script, &err)) << err;
        game.play(kalmir::play);
        for (const con::Screen& s : vb.shown)
            for (const auto& row : s.cell)
                for (const con::Cell& c : row)
                    if (!blank(c.ch)) seen.insert(c.attr & 0x7F);
    }
    kalmir::set_game_options(kalmir::GameOptions{});
    return seen;
}

// What the game draws: the winning road, and the additions' windows.
const std::set<int>& drawn() {
    static const std::set<int> all = [] {
        std::set<int> a = attributes_drawn(test::winning_road(test::Language::slovak).keys);
        for (int x : attributes_drawn(" <F1> <F2><Esc><F3><Esc>t<F3><Esc><Esc><Esc>a")) a.insert(x);
        return a;
    }();
    return all;
}

// An attribute as two hexadecimal digits.
std::string hex(int attr) {
    std::ostringstream s;
    s << std::hex << std::uppercase << (attr >> 4) << (attr & 15);
    return s.str();
}

// The RGB value that terminal scheme `k` gives colour number `n`.
int rgb_of(con::Colours k, int n) { return k == con::Colours::direct ? n : con::xterm_rgb(n); }

TEST(Contrast, RatiosOfKnownPairs) {
    struct Case {
        const char* what;
        int a, b;
        double ratio;
    };
    const Case cases[] = {
        {"black on white, the most", 0x000000, 0xFFFFFF, 21.0},
        {"a colour on itself, the least", 0xAA5500, 0xAA5500, 1.0},
        {"brown on green", 0xAA5500, 0x00AA00, 1.68},
        {"yellow on green", 0xFFFF55, 0x00AA00, 2.92},
        {"white on blue", 0xFFFFFF, 0x0000AA, 13.29},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(con::contrast_ratio(c.a, c.b), c.ratio, 0.01) << c.what;
        EXPECT_NEAR(con::contrast_ratio(c.b, c.a), c.ratio, 0.01) << c.what << ", the other way";
    }
}

TEST(Contrast, TheGameDrawsPairsThatStandOutTooLittle) {
    // Else the mapping below would have nothing to mend.
    int weak = 0;
    for (int attr : drawn())
        if (con::contrast_ratio(kOriginal[attr & 15], kOriginal[attr >> 4 & 7]) < 4.5) ++weak;
    EXPECT_GT(weak, 0);
    EXPECT_GT(drawn().size(), 5u);
}

TEST(Contrast, OnEveryPairDrawnStandsOutOnItsOwnBackground) {
    con::set_high_contrast(true);
    for (int attr : drawn()) {
        SCOPED_TRACE("attribute " + hex(attr) + " shown as " + hex(con::contrast_attr(attr)));
        const int shown = con::shown_attr(static_cast<unsigned char>(attr));
        EXPECT_EQ(shown >> 4, attr >> 4) << "the background kept";
        // The page: the PC's RGB values of the mapped attribute.
        EXPECT_GE(con::contrast_ratio(con::pc_rgb(shown & 15), con::pc_rgb(shown >> 4)), 4.5)
            << "in the page";
        // The terminal, with direct colour and with xterm-256's entries.
        for (con::Colours k : {con::Colours::direct, con::Colours::xterm256}) {
            const con::Look l = con::cell_look(static_cast<unsigned char>(attr), k);
            const int fg = rgb_of(k, con::colour_number(k, l.fg));
            const int bg = rgb_of(k, con::colour_number(k, l.bg));
            EXPECT_GE(con::contrast_ratio(fg, bg), 4.5)
                << (k == con::Colours::direct ? "direct colour" : "xterm-256");
        }
    }
    con::set_high_contrast(false);
}

TEST(Contrast, OffEveryCellIsDrawnInTheOriginalColours) {
    ASSERT_FALSE(con::high_contrast());
    for (int attr = 0; attr < 256; ++attr) {
        SCOPED_TRACE("attribute " + hex(attr));
        const con::Look l = con::cell_look(static_cast<unsigned char>(attr), con::Colours::direct);
        ASSERT_EQ(l.fg, attr & 15);
        ASSERT_EQ(l.bg, attr >> 4 & 7);
        EXPECT_EQ(con::pc_rgb(l.fg), kOriginal[attr & 15]);
        EXPECT_EQ(con::shown_attr(static_cast<unsigned char>(attr)), attr);
    }
}

TEST(Contrast, HiddenTextAndPairsThatStandOutAreLeftAsTheyAre) {
    const struct {
        const char* what;
        int attr;
    } cases[] = {
        {"white on blue", 0x1F},          {"light grey on black", 0x07},
        {"black on black, hidden", 0x00}, {"brown on brown, hidden", 0x66},
        {"white on red, blinking", 0xCF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(con::contrast_attr(static_cast<unsigned char>(c.attr)), c.attr) << c.what;
    // Brown on green: green stays, and black, the one that stands out on it, is the text.
    EXPECT_EQ(con::contrast_attr(0x26), 0x20);
}

TEST(Contrast, TheOptionTurnsItOnButNotForTheOriginal) {
    const struct {
        const char* what;
        bool contrast, classic, on;
    } cases[] = {
        {"by default off", false, false, false},
        {"--contrast", true, false, true},
        {"--contrast --classic: the original's colours", true, true, false},
    };
    for (const auto& c : cases) {
        kalmir::GameOptions o;
        o.no_save = true;
        o.contrast = c.contrast;
        o.classic = c.classic;
        kalmir::set_game_options(o);
        kalmir::prepare();
        EXPECT_EQ(con::high_contrast(), c.on) << c.what;
    }
    con::set_high_contrast(false);
    kalmir::set_game_options(kalmir::GameOptions{});
}

}  // namespace
