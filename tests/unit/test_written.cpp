/*
 * The tests' own model of the console's writing (tests/support/written.h,
 * which the cases that build a window's expected rows rest on): what a text
 * leaves in an area as the console writes it, and a text taller than its
 * area, which fails the case that asks for it instead of writing past the
 * rows.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/written.h"

namespace {

using Rows = std::vector<std::string>;

TEST(Written, OverWritesAsTheConsoleDoes) {
    const Rows blank(3, "    ");
    EXPECT_EQ(test::over(blank, "ab\ncd"), (Rows{"ab  ", "  cd", "    "})) << "LF keeps the column";
    EXPECT_EQ(test::over(blank, "ab\n\rcd"), (Rows{"ab  ", "cd  ", "    "})) << "CR to column 1";
    EXPECT_EQ(test::over(blank, "abcdef"), (Rows{"abcd", "ef  ", "    "})) << "a full row wraps";
    EXPECT_EQ(test::over(blank, "a\n\n\n"), (Rows{"a   ", "    ", "    "}))
        << "line feeds below the last row write nothing";
}

// Each text has more rows than the three of the area: it fails, and what
// fits is written.
TEST(Written, OverFailsOnATextTallerThanItsArea) {
    const Rows blank(3, "    ");
    Rows got;
    EXPECT_NONFATAL_FAILURE(got = test::over(blank, "a\n\rb\n\rc\n\rd"), "taller than its 3 rows");
    EXPECT_EQ(got, (Rows{"a   ", "b   ", "c   "}));
    // Wrapped past the last row.
    EXPECT_NONFATAL_FAILURE(test::over(blank, "abcdefghijklm"), "taller than its 3 rows");
    EXPECT_NONFATAL_FAILURE(test::over(Rows{}, "x"), "taller than its 0 rows");
}

// A cleared area: each control as over() takes it, and a text that runs past
// the last row scrolls the area up, as the console's window does.
TEST(Written, IntoAClearedAreaScrollsAsTheWindowDoes) {
    struct Case {
        const char* label;
        const char* text;
        Rows want;
    } const cases[] = {
        {"line feed keeps the column", "ab\nc", {"ab  ", "  c "}},
        {"return to column 1", "ab\n\rcd", {"ab  ", "cd  "}},
        {"a full row wraps", "abcdef", {"abcd", "ef  "}},
        {"past the last row scrolls", "a\n\rb\n\rc", {"b   ", "c   "}},
        {"a full last row scrolls", "abcdefgh", {"efgh", "    "}},
    };
    for (const Case& c : cases) EXPECT_EQ(test::written(c.text, 4, 2), c.want) << c.label;
    EXPECT_EQ(test::shown("ab", 4, 2), (Rows{"    ", "ab  "}))
        << "a story text begins one row down";
}

}  // namespace
