/*
 * The terminfo strings that the backend sends past curses (the way out of
 * the screen session that a crash writes, the cursor's style), without the
 * padding that only curses knows how to wait out. A terminal type keeps its
 * strings one after another, each ended by a NUL, so every case is given
 * with the next string behind it: what comes back must end where the
 * string ends.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "console/term_info.h"

namespace {

struct PadCase {
    const char* label;
    std::string cap;   // the capability's text
    std::string want;  // without its padding
};

// A case shows as its label in gtest's messages.
void PrintTo(const PadCase& c, std::ostream* os) { *os << c.label; }

class WithoutPadding : public ::testing::TestWithParam<PadCase> {};

TEST_P(WithoutPadding, KeepsTheTextAndStopsAtItsEnd) {
    const std::string table = GetParam().cap + std::string(1, '\0') + "\x1b[H\x1b[2J";
    EXPECT_EQ(con::without_padding(table.c_str()), GetParam().want);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, WithoutPadding, ::testing::Values(
    PadCase{"none", "\x1b[0m", "\x1b[0m"},
    PadCase{"empty", "", ""},
    PadCase{"atTheEnd", "\x1b[m\x0f$<2>", "\x1b[m\x0f"},  // vt100's sgr0
    PadCase{"inTheMiddle", "\x1b[H$<5>\x1b[J", "\x1b[H\x1b[J"},
    PadCase{"proportionalAndForced", "\x1b[K$<3*/>", "\x1b[K"},
    PadCase{"twice", "a$<1>b$<2>", "ab"},
    PadCase{"dollarAlone", "a$5", "a$5"},
    PadCase{"notClosed", "a$<5", "a$<5"}),
    [](const auto& p) { return std::string(p.param.label); });
// clang-format on

TEST(WithoutPadding, NoStringIsEmpty) { EXPECT_EQ(con::without_padding(nullptr), ""); }

}  // namespace
