/*
 * The PC's colours on a terminal of sixteen ANSI colours and on one of
 * eight: for every attribute (each of the sixteen foregrounds on each of the
 * eight backgrounds, the blink bit set or not), the ANSI colour numbers of
 * its pair and whether it is drawn bold, as the terminal backend draws it
 * (console/term_colours.h).
 *
 * The table gives each PC colour by its name, its ANSI colour with sixteen
 * colours (the ANSI numbers swap blue and red, cyan and brown; the bright
 * ones are 8 higher) and with eight (the dark colour, bold for the bright).
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "console/term_colours.h"

namespace {

struct PcColour {
    const char* name;
    int ansi16;  // with sixteen colours
    int ansi8;   // with eight
    bool bold8;  // with eight, as a foreground: drawn bold
};

// The PC's colours 0 to 15, in their order.
const PcColour kPcColours[] = {
    {"black", 0, 0, false},      {"blue", 4, 4, false},          {"green", 2, 2, false},
    {"cyan", 6, 6, false},       {"red", 1, 1, false},           {"magenta", 5, 5, false},
    {"brown", 3, 3, false},      {"light_grey", 7, 7, false},    {"dark_grey", 8, 0, true},
    {"light_blue", 12, 4, true}, {"light_green", 10, 2, true},   {"light_cyan", 14, 6, true},
    {"light_red", 9, 1, true},   {"light_magenta", 13, 5, true}, {"yellow", 11, 3, true},
    {"white", 15, 7, true},
};
static_assert(std::size(kPcColours) == 16, "one row per PC colour");

// How a cell of `attr` shows in scheme `k`: the ANSI numbers of its
// foreground and background, and its bold, in words.
std::string shown(unsigned char attr, con::Colours k) {
    const con::Look l = con::cell_look(attr, k);
    std::string r = "fg " + std::to_string(con::colour_number(k, l.fg)) + " bg " +
                    std::to_string(con::colour_number(k, l.bg));
    if (l.bold) r += " bold";
    if (l.reverse) r += " reverse";
    if (l.mono) r += " mono";
    return r;
}

// The same as the table says it must be.
std::string wanted(int fg, int bg, bool eight) {
    const PcColour& f = kPcColours[fg];
    const PcColour& b = kPcColours[bg];
    std::string r = "fg " + std::to_string(eight ? f.ansi8 : f.ansi16) + " bg " +
                    std::to_string(eight ? b.ansi8 : b.ansi16);
    if (eight && f.bold8) r += " bold";
    return r;
}

class Colours : public ::testing::TestWithParam<int> {};

TEST_P(Colours, EveryBackgroundInSixteenAndInEightColours) {
    const int fg = GetParam();
    for (int bg = 0; bg < 8; ++bg) {
        for (int blink : {0, 0x80}) {
            const auto attr = static_cast<unsigned char>(blink | bg << 4 | fg);
            SCOPED_TRACE(std::string("on ") + kPcColours[bg].name + (blink ? ", blinking" : ""));
            EXPECT_EQ(shown(attr, con::Colours::sixteen), wanted(fg, bg, false));
            EXPECT_EQ(shown(attr, con::Colours::eight), wanted(fg, bg, true));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Foreground, Colours, ::testing::Range(0, 16),
                         [](const auto& p) { return std::string(kPcColours[p.param].name); });

}  // namespace
