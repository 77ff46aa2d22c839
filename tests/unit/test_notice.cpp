/*
 * The words of the notice of a screen too small, which the program hands
 * the console (con::set_size_notice): the terminal formats them with the
 * width, the sign between and the height, so a format with any other
 * conversion would read what was never passed. Such a format is refused,
 * and the notice in force stays.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "console/run.h"

namespace {

struct Format {
    const char* label;
    const char* text;
    bool taken;
};

void PrintTo(const Format& f, std::ostream* os) { *os << f.label; }

class SizeNotice : public ::testing::TestWithParam<Format> {};

TEST_P(SizeNotice, TakesOnlyTheWidthTheSignAndTheHeight) {
    const Format& f = GetParam();
    ASSERT_TRUE(con::set_size_notice("need %d %lc %d;", "have %d %lc %d"));
    EXPECT_EQ(con::set_size_notice(f.text, "have %d %lc %d"), f.taken);
    EXPECT_EQ(con::set_size_notice("need %d %lc %d;", f.text), f.taken) << "as the second one";
    EXPECT_EQ(con::size_notice_needed(), "need %d %lc %d;");
    EXPECT_EQ(con::size_notice_now(), f.taken ? f.text : "have %d %lc %d");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Formats, SizeNotice, ::testing::Values(
    Format{"bare",            "%d %lc %d",              true},
    Format{"worded",          "it is %d %lc %d now",    true},
    Format{"percent_sign",    "100%% %d %lc %d",        true},
    Format{"string",          "%s %d %lc %d",           false},
    Format{"two_numbers",     "%d %d",                  false},
    Format{"one_more",        "%d %lc %d %d",           false},
    Format{"out_of_order",    "%lc %d %d",              false},
    Format{"narrow_char",     "%d %c %d",               false},
    Format{"width_given",     "%5d %lc %d",             false},
    Format{"percent_at_end",  "%d %lc %d %",            false},
    Format{"none",            "too small",              false}),
    [](const auto& p) { return std::string(p.param.label); });
// clang-format on

}  // namespace
