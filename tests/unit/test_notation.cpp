/*
 * The key notation of the headless run, read into the virtual backend and
 * taken back through getch: every name gives the codes the PC's keyboard
 * gives (an extended key 0 and then its scan code), and what cannot be read
 * is refused with a message.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/console.h"
#include "console/test_hooks.h"
#include "console/virtual.h"
#include "tests/support/in_process.h"

namespace {

struct Notation {
    const char* label;
    const char* script;
    std::vector<int> codes;  // as getch gives them
};

void PrintTo(const Notation& n, std::ostream* os) { *os << n.label; }

// clang-format off
const Notation kNotations[] = {
    {"characters", "a Z1",       {'a', ' ', 'Z', '1'}},
    {"esc",        "<Esc>",      {27}},
    {"enter",      "<Enter>",    {13}},
    {"bksp",       "<Bksp>",     {8}},
    {"tab",        "<Tab>",      {9}},
    {"arrows",     "<Up><Down><Left><Right>", {0, 72, 0, 80, 0, 75, 0, 77}},
    {"block",      "<Home><End><PgUp><PgDn><Ins><Del>",
                                 {0, 71, 0, 79, 0, 73, 0, 81, 0, 82, 0, 83}},
    {"f1_f10",     "<F1><F2><F9><F10>", {0, 59, 0, 60, 0, 67, 0, 68}},
    {"f11",        "<F11>",      {0, 133}},
    {"f12",        "<F12>",      {0, 134}},
    {"lt",         "<lt>",       {'<'}},
    {"gt_alone",   ">",          {'>'}},
    {"raw",        "<#0><#200><#255>", {0, 200, 255}},
    {"wait",       "a<wait 5>b", {'a', 'b'}},
};
// clang-format on

class KeyNotation : public ::testing::TestWithParam<Notation> {
   protected:
    void SetUp() override {
        con::console_reset();
        con::set_backend(&vb_);
    }
    void TearDown() override {
        con::set_backend(nullptr);
        con::console_reset();
    }
    con::VirtualBackend vb_;
};

TEST_P(KeyNotation, GivesThePcsCodes) {
    const Notation& n = GetParam();
    std::string err;
    ASSERT_TRUE(con::parse_keys(n.script, vb_, &err)) << err;
    std::vector<int> got;
    test::returns([&] {
        for (;;) got.push_back(con::getch());
    });
    EXPECT_EQ(got, n.codes);
}

INSTANTIATE_TEST_SUITE_P(Headless, KeyNotation, ::testing::ValuesIn(kNotations),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(KeyNotationRefused, NamesNumbersAndBracketsThatCannotBeRead) {
    for (const char* script : {"<F0>", "<F13>", "<F01>", "<f1>", "<esc>", "<#256>", "<#-1>", "<#>",
                               "<wait>a", "<wait -5>a", "<Nope>", "a<Esc"}) {
        con::VirtualBackend vb;
        std::string err;
        EXPECT_FALSE(con::parse_keys(script, vb, &err)) << script;
        EXPECT_FALSE(err.empty()) << script;
    }
}

}  // namespace
