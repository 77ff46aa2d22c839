/*
 * The spine of the game through the real program: the introduction and the
 * key that leaves it, the menu box with its colours and the line that
 * announces waiting messages, the menu's command keys, the phone book, the
 * answering machine, the question before quitting and the two endings.
 *
 * Every case is one headless run from a fresh start. Screens are compared as
 * rows of text and, where colour matters, as attributes. The story texts are
 * taken from the game's own catalogue, so that a
 * screen is compared with the very text the game prints without tying the
 * tests to its wording.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "game/kalmir.h"
#include "extras/story.h"
#include "tests/e2e/harness.h"

namespace {

using e2e::misses;
using e2e::rep;
using e2e::ring_misses;

using kalmir::texty;

// Cells outside the rectangle (the frame included) whose attribute is not white on black.
std::string outside_misses(const e2e::Run& r, int x0, int y0, int x1, int y1) {
    std::string m;
    for (int y = 1; y <= 25; ++y)
        for (int x = 1; x <= 80; ++x)
            if ((x < x0 || x > x1 || y < y0 || y > y1) && r.attr(x, y) != 0x0F)
                m += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
    return m;
}

// The menu as it stands after the introduction, rows 1 to 25 without trailing blanks.
const std::vector<std::string> kMenu = {
    "",
    "",
    "",
    "",
    "",
    "                       ╔════════  Mozes urobit ════════╗",
    "                       ║                               ║",
    "                       ║                               ║",
    "                       ║ T - Telefonovat               ║",
    "                       ║ Z - Pozriet telefonny zoznam  ║",
    "                       ║ O - Pozriet na odkaz          ║",
    "                       ║                               ║",
    "                       ║                               ║",
    "                       ║                               ║",
    "                       ║                               ║",
    "                       ║                               ║",
    "                       ╚═══════════════════════════════╝",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
};

std::vector<std::string> rows(const e2e::Run& r) {
    std::vector<std::string> v;
    for (int y = 1; y <= 25; ++y) v.push_back(r.row(y));
    return v;
}

// F1 opens the help beyond the original; what the original does with the
// key is played with --classic, which is the original alone.
std::vector<std::string> original(const std::string& keys) {
    if (keys.find("<F1>") == std::string::npos) return {};
    return {"--classic"};
}

// The plain menu, to compare whole runs against.
const e2e::Run& menu_run() {
    static const e2e::Run r = e2e::play(" ", true, true);
    return r;
}

// ---------------------------------------------------------------------------
// The introduction.

// (The original's text: outside --classic one warning of it gives way to
// the word that the story keeps itself, which ExtrasEnglish checks.)
TEST(Spine, IntroductionShowsItsTextInItsWindow) {
    e2e::Run r = e2e::play("", true, false, {"--classic"});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.at(9, 1, 58), "╔" + rep("═", 56) + "╗") << "no title";
    for (int y = 2; y <= 22; ++y) {
        EXPECT_EQ(r.at(9, y, 1) + r.at(66, y, 1), "║║") << y;
        EXPECT_EQ(r.at(1, y, 8) + r.at(67, y, 14), std::string(22, ' ')) << y;
    }
    EXPECT_EQ(r.at(9, 23, 58), "╚" + rep("═", 56) + "╝");
    EXPECT_EQ(e2e::area(r, 10, 2, 65, 22), e2e::written(texty[kalmir::kIntroduction], 56, 21))
        << "the text from the window's first row";
    EXPECT_EQ(r.row(24) + r.row(25), "");
    EXPECT_EQ(misses(r, 10, 2, 65, 22, 0x2E), "") << "yellow on green";
    EXPECT_EQ(ring_misses(r, 9, 1, 66, 23, 0x24), "") << "red on green";
    EXPECT_EQ(outside_misses(r, 9, 1, 66, 23), "");
    EXPECT_NE(r.cursor.find(" hidden"), std::string::npos) << r.cursor;
}

// Any key leaves the introduction and is itself no command: the menu is as plain as
// after a blank. An extended key gives the introduction its zero; the second code
// reaches the menu and does nothing.
TEST(Spine, AnyKeyLeavesTheIntroductionAndIsNoCommand) {
    for (const char* key : {"x", "t", "z", "o", "<Esc>", "<Enter>", "<F1>", "<Up>", "<#0>"}) {
        e2e::Run r = e2e::play(key, true, true, original(key));
        EXPECT_EQ(r.out, menu_run().out) << key;
    }
}

// ---------------------------------------------------------------------------
// The menu.

TEST(Spine, MenuBoxRowsColoursAndTitle) {
    const e2e::Run& r = menu_run();
    EXPECT_EQ(rows(r), kMenu);
    EXPECT_EQ(misses(r, 25, 7, 55, 16, 0x6F), "") << "white on dark yellow (239)";
    EXPECT_EQ(ring_misses(r, 24, 6, 56, 17, 0x6E), "") << "yellow on dark yellow (238)";
    EXPECT_EQ(outside_misses(r, 24, 6, 56, 17), "");
    EXPECT_EQ(r.cursor, "51 14 hidden") << "behind the indicator line";
    EXPECT_TRUE(r.log.empty()) << "no tone, no pause";
}

TEST(Spine, IndicatorLineWithAndWithoutAWaitingMessage) {
    struct Case {
        const char* label;
        const char* keys;
        bool waiting;
    };
    const Case cases[] = {
        {"empty machine at start", " ", false},
        {"after the first call to directory assistance", " t111111x<Enter> ", true},
        {"after the playback", " t111111x<Enter> o ", false},
        {"a later call records nothing", " t111111x<Enter> o t111111x<Enter> ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        e2e::Run r = e2e::play(c.keys, true);
        EXPECT_EQ(r.at(25, 14, 31),
                  c.waiting ? "       Zaznamenany odkaz !     " : std::string(31, ' '));
        EXPECT_EQ(misses(r, 25, 14, 55, 14, 0x6F), "") << "steady, in the box's colours";
        std::vector<std::string> others = rows(r), plain = kMenu;
        others[13] = plain[13] = "";
        EXPECT_EQ(others, plain) << "the rest of the menu unchanged";
    }
}

// The first pass of the menu after each key, told apart by what it opens.
enum Opens { kNothing, kNumberBox, kPhoneBook, kMachine, kQuitQuestion };

Opens opened(const e2e::Run& r) {
    if (r.out == menu_run().out) return kNothing;
    if (r.at(44, 9, 14) == "  Zadaj cislo ") return kNumberBox;
    if (r.at(44, 4, 19) == "  Telefonny zoznam ") return kPhoneBook;
    if (r.at(25, 5, 8) == "  Odkaz ") return kMachine;
    if (r.at(30, 6, 31) == "  Chces naozaj skoncit ? (a/n) ") return kQuitQuestion;
    ADD_FAILURE() << "an unknown screen:\n" << r.out;
    return kNothing;
}

TEST(Spine, MenuKeyCodes) {
    struct Case {
        const char* keys;  // after the key that leaves the introduction
        Opens opens;
    };
    const Case cases[] = {
        {"t", kNumberBox},     {"z", kPhoneBook},    {"o", kMachine},    {"<Esc>", kQuitQuestion},
        {"T", kNothing},       {"Z", kNothing},      {"O", kNothing},    {"x", kNothing},
        {"<Enter>", kNothing}, {"<Bksp>", kNothing}, {"<Up>", kNothing}, {"<F1>", kNothing},
        {"<#244>", kNothing},   // 116 + 128: a signed character, not "t"
        {"<#250>", kNothing},   // 122 + 128
        {"<#239>", kNothing},   // 111 + 128
        {"<#155>", kNothing},   // 27 + 128
        {"<#0>z", kPhoneBook},  // the zero matches nothing, the next code is a key of its own
        {"xTz", kPhoneBook},
    };
    for (const Case& c : cases) {
        e2e::Run r = e2e::play(std::string(" ") + c.keys, true, true, original(c.keys));
        EXPECT_EQ(opened(r), c.opens) << c.keys;
    }
}

// ---------------------------------------------------------------------------
// The phone book.

TEST(Spine, PhoneBookShowsFourEntries) {
    e2e::Run r = e2e::play(" z", true);
    EXPECT_EQ(e2e::area(r, 39, 4, 66, 11), (std::vector<std::string>{
                                               "┌────  Telefonny zoznam ───┐",
                                               "│                          │",
                                               "│  Milan Orr      243-815  │",
                                               "│  Rupert Slade   812-224  │",
                                               "│  Informacie     111-111  │",
                                               "│  Banka          244-442  │",
                                               "│                          │",
                                               "└──────────────────────────┘",
                                           }));
    EXPECT_EQ(misses(r, 40, 5, 65, 10, 0x26), "") << "dark yellow on green (38)";
    EXPECT_EQ(ring_misses(r, 39, 4, 66, 11, 0x20), "") << "black on green (32)";
    EXPECT_EQ(r.row(12), kMenu[11]) << "the menu box beneath";
}

// The key that closes the phone book is no command, whatever it is.
TEST(Spine, PhoneBookClosesOnAnyKey) {
    for (const char* key : {" ", "z", "t", "o", "<Esc>", "<F1>"}) {
        e2e::Run r = e2e::play(std::string(" z") + key, true, true, original(key));
        EXPECT_EQ(r.out, menu_run().out) << key;
    }
    EXPECT_EQ(opened(e2e::play(" z t", true, true)), kNumberBox) << "the next key is a command";
}

// ---------------------------------------------------------------------------
// The answering machine.

TEST(Spine, EmptyMachineSaysSo) {
    e2e::Run r = e2e::play(" o", true);
    std::vector<std::string> expected = {"┌" + rep("─", 19) + "  Odkaz " + rep("─", 19) + "┐"};
    for (int y = 6; y <= 14; ++y)
        expected.push_back("│" + std::string(y == 10 ? "                ZIADEN ODKAZ !" : "") +
                           std::string(y == 10 ? 16 : 46, ' ') + "│");
    expected.push_back("└" + rep("─", 46) + "┘");
    EXPECT_EQ(e2e::area(r, 5, 5, 52, 15), expected);
    EXPECT_EQ(misses(r, 6, 6, 51, 14, 0x31), "") << "blue on cyan (49)";
    EXPECT_EQ(ring_misses(r, 5, 5, 52, 15, 0x30), "") << "black on cyan (48)";
    for (const char* key : {" ", "o", "t"})
        EXPECT_EQ(e2e::play(std::string(" o") + key, true, true).out, menu_run().out) << key;
}

// Messages play newest first, one per key; the machine is empty afterwards and the
// next key is the menu's again.
TEST(Spine, PlaybackNewestFirst) {
    struct Case {
        const char* label;
        std::string calls;  // ends in the menu
        std::vector<int> newest_first;
    };
    const Case cases[] = {
        {"one message", " t111111x<Enter> ", {0}},
        {"check 3 in the same pass as the call", " t111111rosa nell<Enter> ", {24, 0}},
        {"three messages", " t111111rosa nell<Enter> t111111rkmed rmaxml<Enter> ", {26, 24, 0}},
        {"recorded after a playback, from slot 1 again",
         " t111111x<Enter> o t111111rosa nell<Enter> ",
         {24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::vector<std::string>> expected;
        for (int n : c.newest_first) expected.push_back(e2e::shown(texty[n], 46, 9));
        EXPECT_EQ(e2e::playback(c.calls), expected);
        EXPECT_TRUE(e2e::announces(e2e::play(c.calls)));

        const std::string after = c.calls + "o" + std::string(c.newest_first.size(), ' ');
        e2e::Run done = e2e::play(after, true, true);
        EXPECT_EQ(rows(done), kMenu) << "closed, and the indicator blank";
        EXPECT_EQ(opened(e2e::play(after + "z")), kPhoneBook) << "the next key goes to the menu";
        EXPECT_EQ(e2e::playback(after), (std::vector<std::vector<std::string>>{}))
            << "nothing to hear again";
    }
}

TEST(Spine, MessageWindowColours) {
    e2e::Run r = e2e::play(" t111111x<Enter> o", true);
    EXPECT_EQ(r.at(5, 5, 48), "┌" + rep("─", 19) + "  Odkaz " + rep("─", 19) + "┐");
    EXPECT_EQ(misses(r, 6, 6, 51, 14, 0x31), "");
    EXPECT_EQ(ring_misses(r, 5, 5, 52, 15, 0x30), "");
}

// ---------------------------------------------------------------------------
// The question before quitting.

TEST(Spine, QuitQuestionWindow) {
    e2e::Run r = e2e::play(" <Esc>", true);
    EXPECT_EQ(e2e::area(r, 29, 5, 62, 7), (std::vector<std::string>{
                                              "╔" + rep("═", 32) + "╗",
                                              "║  Chces naozaj skoncit ? (a/n)  ║",
                                              "╚" + rep("═", 32) + "╝",
                                          }));
    EXPECT_EQ(misses(r, 29, 5, 62, 7, 0x4E), "") << "yellow on red (78)";
}

TEST(Spine, OnlyLowerCaseAQuits) {
    struct Case {
        const char* answer;
        bool quits;
    };
    const Case cases[] = {{"a", true},        {"A", false},     {"n", false},
                          {"N", false},       {"<Esc>", false}, {"t", false},
                          {"<Enter>", false}, {" ", false},     {"<F1>", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        e2e::Run r =
            e2e::play(std::string(" <Esc>") + c.answer + "z", true, true, original(c.answer));
        if (c.quits) {
            EXPECT_EQ(rows(r), std::vector<std::string>(25, "")) << "left empty";
            EXPECT_EQ(misses(r, 1, 1, 80, 25, 0x0F), "") << "white on black";
            EXPECT_EQ(r.cursor, "1 1 shown") << "the cursor given back";
        } else {
            EXPECT_EQ(opened(r), kPhoneBook) << "back in the menu, the next key a command";
        }
    }
    // An extended key answers with its zero; its second code is the menu's next key.
    EXPECT_EQ(e2e::play(" <Esc><F1>", true, true, {"--classic"}).out, menu_run().out);
}

// ---------------------------------------------------------------------------
// The endings, reached at the bank.

const std::string kBank = " t244442eex 498269<Enter>flint<Enter>";

TEST(Spine, EndingsShowTheirTextAlone) {
    struct Case {
        const char* label;
        const char* transfer;  // target account and password
        int text;
    };
    const Case cases[] = {
        {"to the friends with their password", "tnv 13397<Enter>lanterns<Enter>", 21},
        {"to another account", "eex 498269<Enter>lanterns<Enter>", 22},
        {"to the friends with a wrong password", "tnv 13397<Enter>lantern<Enter>", 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string keys = kBank + c.transfer + " ";
        e2e::Run r = e2e::play(keys, true);
        std::vector<std::string> expected(25, "");
        expected[2] = "                  ╔" + rep("═", 46) + "╗";
        for (int y = 4; y <= 16; ++y) expected[y - 1] = "                  ║" + rep(" ", 46) + "║";
        expected[16] = "                  ╚" + rep("═", 46) + "╝";
        std::vector<std::string> text = e2e::shown(texty[c.text], 46, 13);
        for (int y = 4; y <= 16; ++y) {
            std::string& row = expected[y - 1];
            row = row.substr(0, 18) + "║" + text[y - 4] + "║";
        }
        EXPECT_EQ(rows(r), expected) << "the menu box is gone";
        EXPECT_EQ(misses(r, 19, 3, 66, 17, 0x2E), "") << "yellow on green (46), frame and text";
        EXPECT_EQ(outside_misses(r, 19, 3, 66, 17), "");

        // A key ends the game (outside --classic, once no to playing again).
        e2e::Run end = e2e::play(keys + " nz", true);
        EXPECT_EQ(rows(end), std::vector<std::string>(25, "")) << "a key ends the game";
        EXPECT_EQ(misses(end, 1, 1, 80, 25, 0x0F), "");
        EXPECT_EQ(end.cursor, "1 1 shown");
    }
}

}  // namespace
