/*
 * The bank (244-442), where the game is decided, played through the real
 * program from a fresh start.
 *
 * Every run is the same story, so a player who knows the thief's account
 * (EEX 498269) and its password (FLINT) can go to the bank at once; these
 * tests do, and the whole road to them is played in test_road.cpp. The bank
 * asks four questions; its replies land on fixed rows of its window, counted
 * from the top-left corner where every prompt leaves the cursor. A completed
 * transfer ends the game: the ending that the menu shows depends only on the
 * target account and the transfer password, and after its key the program
 * ends, whatever keys are left.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "game/kalmir.h"
#include "tests/e2e/harness.h"

namespace {

using e2e::on;
using e2e::rung;
using e2e::window_of;

// Story text n of the game's catalogue.
const char* texty(int n) { return kalmir::texty[n]; }

const std::string kBank = "t244442";
const std::string kThief = "eex 498269<Enter>flint<Enter>";  // source account and its password
constexpr int kX0 = 20, kY0 = 3, kX1 = 70, kY1 = 15;         // the bank's text area
constexpr e2e::Box kBox = {kX0, kY0, kX1, kY1};

const std::string kAsk = "\n\n Vlozte cislo konta, z ktoreho budes brat";
const std::string kPassword = "\n\n\n Zadaj jeho heslo";
const std::string kEmpty = "\n\n\n\n\n\n\n\r Na tomto konte je 0 $.";
const std::string kWrong = "\n\n\n\n\n\n\n\r Nespravne heslo.";
const std::string kTarget = "\n Na ake konto si ho zelas previest ?";

TEST(BankCall, OpensItsWindowAfterTheRinging) {
    e2e::Run run = e2e::play(" " + kBank, true, true);
    EXPECT_EQ(run.at(kX0 - 1, kY0 - 1, 1), "╔");
    EXPECT_EQ(run.at(kX1 + 1, kY1 + 1, 1), "╝");
    EXPECT_EQ(run.at(kX0 + (kX1 - kX0 - 5 - 1) / 2, kY0 - 1, 8), "  Banka ");
    EXPECT_EQ(run.attr(kX0 - 1, kY0 - 1), 0x7E) << "254: yellow on light grey";
    EXPECT_EQ(run.attr(kX0, kY0), 0x71) << "241: blue on light grey";
    EXPECT_EQ(window_of(run, kBox)[2], on(kBox, {kAsk})[2]);
    EXPECT_EQ(e2e::pauses(run), rung(kBank.substr(1), {}));
}

struct Prompt {
    const char* label;
    std::string keys;  // typed at the bank before the prompt
    int x, y, length;
    std::string title;
};

void PrintTo(const Prompt& p, std::ostream* os) { *os << p.label; }

// clang-format off
const Prompt kPrompts[] = {
    {"source",          "",                             25,  9, 15, ""},
    {"thiefs_password", "eex 498269<Enter>",            25, 11, 10, ""},
    {"other_password",  "abc<Enter>",                   25, 11, 10, ""},
    {"target",          kThief,                         25,  9, 15, "Cislo"},
    {"transfer",        kThief + "tnv 13397<Enter>",    25, 11, 10, "Heslo"},
};
// clang-format on

class BankPrompt : public ::testing::TestWithParam<Prompt> {};

TEST_P(BankPrompt, OpensAtItsPlaceWithItsLengthAndTitle) {
    const Prompt& p = GetParam();
    e2e::Run run = e2e::play(" " + kBank + p.keys, true);
    const int m = static_cast<int>(p.title.size());
    const int dx = m + 8 < p.length + 10 ? p.length + 10 : m + 8;
    EXPECT_EQ(run.at(p.x - 1, p.y - 2, 1), "┌");
    EXPECT_EQ(run.at(p.x + dx + 1, p.y + 2, 1), "┘");
    if (m > 0) {
        EXPECT_EQ(run.at(p.x + (dx - m - 1) / 2, p.y - 2, m + 3), "  " + p.title + " ");
    } else {
        EXPECT_EQ(run.at(p.x, p.y - 2, dx + 1), e2e::rep("─", dx + 1)) << "no title";
    }
    EXPECT_EQ(run.cursor, std::to_string(p.x + 4) + " " + std::to_string(p.y) + " shown");
    const std::string full(static_cast<size_t>(p.length), '7');
    e2e::Run typed = e2e::play(" " + kBank + p.keys + full, true);
    EXPECT_EQ(typed.at(p.x + 4, p.y, p.length + 1), full + " ");
    EXPECT_EQ(typed.cursor,
              std::to_string(p.x + 4 + p.length) + " " + std::to_string(p.y) + " shown")
        << "a full line waits for one more key";
}

INSTANTIATE_TEST_SUITE_P(Bank, BankPrompt, ::testing::ValuesIn(kPrompts),
                         [](const auto& p) { return std::string(p.param.label); });

struct Source {
    const char* label;
    std::string keys;  // typed at the bank, up to the key that ends the call
    std::vector<std::string> rows;
};

void PrintTo(const Source& s, std::ostream* os) { *os << s.label; }

// clang-format off
const Source kSources[] = {
    {"friends_account",       "tnv 13397<Enter>",              on(kBox, {kAsk, "\n\n\n Na tomto konte je 0 $."})},
    {"friends_account_upper", "TNV 13397<Enter>",              on(kBox, {kAsk, "\n\n\n Na tomto konte je 0 $."})},
    {"thief_wrong_password",  "eex 498269<Enter>flintx<Enter>", on(kBox, {kAsk, kPassword, kWrong})},
    {"thief_short_password",  "EEX 498269<Enter>flin<Enter>",   on(kBox, {kAsk, kPassword, kWrong})},
    {"thief_empty_password",  "Eex 498269<Enter><Enter>",       on(kBox, {kAsk, kPassword, kWrong})},
    {"thief_esc_password",    "eex 498269<Enter>fli<Esc>",      on(kBox, {kAsk, kPassword, kWrong})},
};
// clang-format on

class BankSource : public ::testing::TestWithParam<Source> {};

TEST_P(BankSource, AnswersBySourceAccountAndPassword) {
    const Source& s = GetParam();
    e2e::Run run = e2e::play(" " + kBank + s.keys, true, true);
    EXPECT_EQ(window_of(run, kBox), s.rows);
    EXPECT_EQ(run.cursor.substr(run.cursor.size() - 6), "hidden") << "waiting for the key";
    EXPECT_EQ(e2e::pauses(run), rung(kBank.substr(1), {})) << "no pop-up, no pause";
    EXPECT_FALSE(e2e::announces(e2e::play(" " + kBank + s.keys + " "))) << "nothing recorded";
}

INSTANTIATE_TEST_SUITE_P(Bank, BankSource, ::testing::ValuesIn(kSources),
                         [](const auto& p) { return std::string(p.param.label); });

struct Other {
    const char* label;
    std::string account;  // typed as the source, then any password
    int lo, hi;           // the draw for the reply
    bool empty;           // the empty balance rather than the wrong password
};

void PrintTo(const Other& o, std::ostream* os) { *os << o.label; }

// clang-format off
const Other kOthers[] = {
    {"unknown_empty",          "abc 1",          0,  3604, true},
    {"unknown_empty_at_limit", "abc 1",       3277,  3604, true},   // 3604 * 100 / 32767 = 10
    {"unknown_wrong_past_limit","abc 1",      3605,  3930, false},  // 11
    {"unknown_wrong",          "abc 1",       3605, 32767, false},
    {"thief_with_blank_empty", "eex 498269 ",    0,  3604, true},
    {"thief_with_blank_wrong", "eex 498269 ", 3605, 32767, false},
    {"friends_with_blank",     "tnv 13397 ",  3605, 32767, false},
    {"empty_account",          "",            3605, 32767, false},
};
// clang-format on

class BankOther : public ::testing::TestWithParam<Other> {};

TEST_P(BankOther, GetsARandomReplyWhateverThePassword) {
    const Other& o = GetParam();
    // Calls from the friends' account before: each draws for its ringing only.
    const int k = e2e::calls_before(o.lo, o.hi, 0, 0);
    ASSERT_GE(k, 0) << "no such draw in reach";
    std::string keys = " ";
    for (int i = 0; i < k; ++i) keys += kBank + "tnv 13397<Enter> ";
    e2e::Run run = e2e::play(keys + kBank + o.account + "<Enter>flint<Enter>");
    EXPECT_EQ(window_of(run, kBox), on(kBox, {kAsk, kPassword, o.empty ? kEmpty : kWrong}));
}

INSTANTIATE_TEST_SUITE_P(Bank, BankOther, ::testing::ValuesIn(kOthers),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(BankCall, ThiefsAccountWithItsPasswordAsksWhereTheMoneyGoes) {
    // The balance stands 2000 ms, then the window clears for the target.
    e2e::Run run = e2e::play(" " + kBank + kThief, false, true);
    std::vector<std::string> got = window_of(run, kBox);
    std::vector<std::string> want = on(kBox, {kTarget});
    for (int r = 0; r < 3; ++r) EXPECT_EQ(got[r], want[r]) << "row " << r + 1;
    EXPECT_EQ(e2e::pauses(run), rung(kBank.substr(1), {2000}));
}

TEST(BankCall, WrongPasswordDoesNotLockTheAccount) {
    e2e::Run run = e2e::play(" " + kBank + "eex 498269<Enter>lint<Enter> " + kBank + kThief);
    EXPECT_EQ(window_of(run, kBox)[1], on(kBox, {kTarget})[1]);
}

// ---------------------------------------------------------------------------
// The transfer and the ending.

struct Transfer {
    const char* label;
    std::string target, password;  // as typed
    int ending;                    // koniec: 1 won, 2 the other
};

void PrintTo(const Transfer& t, std::ostream* os) { *os << t.label; }

// clang-format off
const Transfer kTransfers[] = {
    {"friends_lower",          "tnv 13397",   "lanterns",   1},
    {"friends_upper",          "TNV 13397",   "LANTERNS",   1},
    {"friends_mixed",          "Tnv 13397",   "LanTerns",   1},
    {"wrong_password",         "tnv 13397",   "lantern",    2},
    {"password_trailing_blank","tnv 13397",   "lanterns ",  2},
    {"empty_password",         "TNV 13397",   "",           2},
    {"target_trailing_blank",  "tnv 13397 ",  "lanterns",   2},
    {"own_account",            "ROY 1",       "lanterns",   2},
    {"back_to_the_thief",      "eex 498269",  "flint",      2},
    {"nothing",                "",            "",           2},
};
// clang-format on

class BankTransfer : public ::testing::TestWithParam<Transfer> {};

// The keys from the introduction to the transfer's end, the last key excepted.
std::string transfer_keys(const Transfer& t) {
    return " " + kBank + kThief + t.target + "<Enter>" + t.password + "<Enter>";
}

TEST_P(BankTransfer, EchoesWhatWasTypedAndMovesTheMoney) {
    const Transfer& t = GetParam();
    e2e::Run run = e2e::play(transfer_keys(t), true, true);
    EXPECT_EQ(window_of(run, kBox), on(kBox, {kTarget, "\n\n\n\r " + t.target,
                                              "\n\n\n\n\n\r " + t.password + "\n\n\r O.K."}))
        << "echoes as typed; the O.K. two rows below the password, where the pop-up left the "
           "cursor";
    EXPECT_EQ(e2e::pauses(run), rung(kBank.substr(1), {2000, 3000}))
        << "the balance, then \" Prevadzam ! \"";
}

TEST_P(BankTransfer, EndsTheGameWithTheMatchingText) {
    const Transfer& t = GetParam();
    e2e::Run run = e2e::play(transfer_keys(t) + " ", true);
    EXPECT_EQ(e2e::area(run, 20, 4, 65, 16), e2e::shown(texty(t.ending == 1 ? 21 : 22), 46, 13));
    EXPECT_EQ(run.at(19, 3, 1), "╔");
    EXPECT_EQ(run.at(66, 17, 1), "╝");
    EXPECT_EQ(run.attr(20, 4), 46) << "yellow on green";
    for (int y : {1, 2, 18, 25}) EXPECT_EQ(run.row(y), "") << "row " << y << ": the menu is gone";
}

TEST_P(BankTransfer, EndsTheProgramAfterTheEndingsKey) {
    const Transfer& t = GetParam();
    // Outside --classic, no to playing again; then the keys find no game.
    e2e::Run run = e2e::play(transfer_keys(t) + "  ntz", true);
    EXPECT_EQ(run.status, 0);
    for (int y = 1; y <= 25; ++y) EXPECT_EQ(run.row(y), "") << "row " << y;
    EXPECT_EQ(run.cursor, "1 1 shown") << "the cursor is given back";
}

INSTANTIATE_TEST_SUITE_P(Bank, BankTransfer, ::testing::ValuesIn(kTransfers),
                         [](const auto& p) { return std::string(p.param.label); });

}  // namespace
