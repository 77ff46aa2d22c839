/*
 * Directory assistance (111-111) through the real program: its window and
 * prompt, the look-up of the upper-cased query over the whole directory, the
 * " Moment !" pause that grows with the row found, the two answer rows, and
 * what a call leaves on the answering machine: RUPERT's message on the very
 * first call while he has not been reached, and the record numbers that the
 * menu records for the clerk and the doorman.
 *
 * Every case is one headless run from a fresh start. The window's text area
 * is (10,5)-(60,10); its row k is screen row 4 + k.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "game/kalmir.h"
#include "tests/e2e/harness.h"

namespace {

using e2e::kFirstRinging;
using e2e::long_pauses;
using e2e::misses;
using e2e::rep;

using kalmir::texty;

const std::string kCall = " t111111";

// A row of the window's text area: `text` padded with blanks to its 51 columns.
std::string line(const std::string& text) { return text + std::string(51 - text.size(), ' '); }

// The window with its frame, (9,4)-(61,11), whose text area holds `inner` (six rows).
std::vector<std::string> window_rows(const std::vector<std::string>& inner) {
    std::vector<std::string> v = {"╔" + rep("═", 8) + "  Informacie o telefonnych cislach " +
                                  rep("═", 8) + "╗"};
    for (const std::string& s : inner) v.push_back("║" + line(s) + "║");
    v.push_back("╚" + rep("═", 51) + "╝");
    return v;
}

TEST(Inform, WindowAndPromptBeforeTheQuery) {
    e2e::Run r = e2e::play(kCall, true, true);
    std::vector<std::string> w = e2e::area(r, 9, 4, 61, 11);
    w.resize(5);  // the rows above the prompt box
    std::vector<std::string> expected = window_rows(
        {"", " Vlozte nazov organizacie alebo", " meno sukromneho uzivatela.", "", "", ""});
    expected.resize(5);
    EXPECT_EQ(w, expected);
    EXPECT_EQ(e2e::area(r, 13, 9, 54, 13), (std::vector<std::string>{
                                               "┌" + rep("─", 40) + "┐",
                                               "│" + std::string(40, ' ') + "│",
                                               "│" + std::string(40, ' ') + "│",
                                               "│" + std::string(40, ' ') + "│",
                                               "└" + rep("─", 40) + "┘",
                                           }))
        << "a box for 29 characters, no title, its text area from the cursor at (14,11)";
    EXPECT_EQ(misses(r, 10, 5, 60, 8, 0x26), "") << "dark yellow on green";
    EXPECT_EQ(misses(r, 9, 4, 61, 4, 0x20) + misses(r, 9, 5, 9, 10, 0x20) +
                  misses(r, 61, 5, 61, 10, 0x20),
              "")
        << "black on green";
    EXPECT_EQ(misses(r, 14, 10, 53, 12, 0x4F), "") << "the prompt: white on red";
    EXPECT_EQ(r.cursor, "18 11 shown") << "typing starts in column 18, cursor shown";
    EXPECT_EQ(long_pauses(r), kFirstRinging) << "it rang first";
}

TEST(Inform, TypedQueryEchoesInThePrompt) {
    e2e::Run r = e2e::play(kCall + "milan Orr", true);
    EXPECT_EQ(r.at(14, 11, 40), "    milan Orr" + std::string(27, ' ')) << "as typed";
    EXPECT_EQ(r.cursor, "27 11 shown");
}

// The query is upper-cased and compared whole with every name of the directory; the
// pause of " Moment !" is 2000 ms plus 100 for each row down to the one found.
TEST(Inform, AnswersByTheRowFound) {
    struct Case {
        const char* label;
        const char* typed;   // the query with the key that ends it
        const char* query;   // row 5 of the window
        const char* answer;  // row 6
        int pause;
    };
    const char* unlisted = "   - Nieje v evidencii.";
    const Case cases[] = {
        {"row 1 in lower case", "milan orr<Enter>", " MILAN ORR", "   - telefon 243-815", 2100},
        {"a blank after it is another name", "MILAN ORR <Enter>", " MILAN ORR ", unlisted, 2000},
        {"the start of a name is not the name", "milan<Enter>", " MILAN", unlisted, 2000},
        {"the line's own number", "informacie<Enter>", " INFORMACIE", "   - telefon 111-111", 2300},
        {"mixed case", "Rosa Nell<Enter>", " ROSA NELL", "   - telefon 215-825", 2500},
        {"the hyphen stays", "du-rerere<Enter>", " DU-RERERE", "   - telefon 138-265", 3200},
        {"row 14", "rkmed rmaxml<Enter>", " RKMED RMAXML", "   - telefon 824-335", 3400},
        {"row 15", "waldo pembroke<Enter>", " WALDO PEMBROKE", "   - telefon 328-445", 3500},
        {"row 16, the longest pause", "tervona<Enter>", " TERVONA", "   - telefon 813-588", 3600},
        {"the thief has no row", "glen kesler<Enter>", " GLEN KESLER", unlisted, 2000},
        {"an empty query matches the empty row 0", "<Enter>", " ", unlisted, 2000},
        {"Esc gives an empty query", "abc<Esc>", " ", unlisted, 2000},
        {"corrected with Backspace", "milan orrr<Bksp><Enter>", " MILAN ORR",
         "   - telefon 243-815", 2100},
        {"29 characters, the next key ends the query and is lost", "abcdefghijklmnopqrstuvwxyz{|}Q",
         " ABCDEFGHIJKLMNOPQRSTUVWXYZ{|}", unlisted, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        e2e::Run r = e2e::play(kCall + c.typed, true, true);
        EXPECT_EQ(e2e::area(r, 9, 4, 61, 11),
                  window_rows({"", " Vlozte nazov organizacie alebo", " meno sukromneho uzivatela.",
                               "", c.query, c.answer}));
        EXPECT_EQ(misses(r, 10, 5, 60, 10, 0x26), "") << "the prompt and the pop-up are gone";
        std::vector<int> expected = kFirstRinging;
        expected.push_back(c.pause);
        EXPECT_EQ(long_pauses(r), expected);
        EXPECT_EQ(r.end, 6276 + c.pause) << "the answer waits for its key";
        EXPECT_EQ(r.cursor.substr(r.cursor.size() - 6), "hidden");
    }
}

// The key that closes the answer is no command.
TEST(Inform, AnswerKeyEndsTheCall) {
    e2e::Run r = e2e::play(kCall + "milan orr<Enter>z", true);
    EXPECT_FALSE(r.shows("Informacie o telefonnych cislach"));
    EXPECT_FALSE(r.shows("Telefonny zoznam"));
    EXPECT_TRUE(e2e::announces(r)) << "the menu again, with RUPERT's message";
}

// What a call leaves on the machine, as the menu's next pass announces it and the
// playback tells it (newest first).
TEST(Inform, MessagesAfterTheCall) {
    struct Case {
        const char* label;
        std::string keys;  // ends in the menu
        std::vector<int> newest_first;
    };
    const std::string first = kCall + "x<Enter> o ";  // RUPERT's message heard
    const Case cases[] = {
        {"the first call records RUPERT's message", kCall + "x<Enter> ", {0}},
        {"whatever it asks", kCall + "glen kesler<Enter> ", {0}},
        {"not once RUPERT was reached", " t812224gallop<Enter>" + kCall + "x<Enter> ", {}},
        {"nor at a later call",
         " t812224gallop<Enter>" + kCall.substr(1) + "x<Enter>" + kCall + "x<Enter> ",
         {}},
        {"the second call records nothing", first + kCall.substr(1) + "x<Enter> ", {}},
        {"the clerk's record number", first + kCall.substr(1) + "rosa nell<Enter> ", {24}},
        {"only once",
         first + kCall.substr(1) + "rosa nell<Enter> o" + kCall + "rosa nell<Enter> ",
         {}},
        {"the doorman's record number", first + kCall.substr(1) + "RKMED RMAXML<Enter> ", {26}},
        {"only once",
         first + kCall.substr(1) + "rkmed rmaxml<Enter> o" + kCall + "rkmed rmaxml<Enter> ",
         {}},
        {"the thief alone records nothing", first + kCall.substr(1) + "glen kesler<Enter> ", {}},
        {"a name with a blank after it is nobody",
         first + kCall.substr(1) + "rosa nell <Enter> ",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(e2e::announces(e2e::play(c.keys)), !c.newest_first.empty());
        std::vector<std::vector<std::string>> expected;
        for (int n : c.newest_first) expected.push_back(e2e::shown(texty[n], 46, 9));
        EXPECT_EQ(e2e::playback(c.keys), expected);
    }
}

// The specimen of the road: ask for MILAN ORR, get his number, and it rings there.
TEST(Inform, TheNumberToldReachesTheLine) {
    e2e::Run r = e2e::play(kCall + "milan orr<Enter> t243815", false, true);
    EXPECT_TRUE(r.shows("  Milan Orr "));
}

}  // namespace
