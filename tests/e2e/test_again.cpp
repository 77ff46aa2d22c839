/*
 * After an ending: the question whether to play again, outside --classic.
 *
 * The ending's key brings up "Hrat znova ? (a/n)" where the quit question
 * stands, in its colours. n or Esc ends the program as the original ends
 * it, other keys ask on; yes starts again as a new start of the program
 * does: the introduction, then, with a save, the question whether to return
 * to just before the ending, and a story that begins afresh plays exactly
 * as in a new program (the same screens, the same random ringing, an empty
 * notebook, the hints from their first). Under --classic the ending's key
 * still ends the program.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/support/temp_folder.h"

namespace {

using e2e::rep;

// From the start to the bank's transfer and its ending shown; the next key
// ends the ending.
const std::string kBank = " t244442eex 498269<Enter>flint<Enter>";
const std::string kWin = kBank + "tnv 13397<Enter>lanterns<Enter> ";
const std::string kLose = kBank + "eex 498269<Enter>lanterns<Enter> ";

// The question's window: the quit question's, (30,6)-(61,6), double frame.
void expect_question(const e2e::Run& r, const std::string& text) {
    EXPECT_EQ(r.at(29, 5, 34), "╔" + rep("═", 32) + "╗");
    EXPECT_EQ(r.at(29, 6, 34), "║  " + text + std::string(30 - text.size(), ' ') + "║");
    EXPECT_EQ(r.at(29, 7, 34), "╚" + rep("═", 32) + "╝");
    EXPECT_EQ(e2e::misses(r, 29, 5, 62, 7, 78), "") << "yellow on red (78), as the quit question";
    EXPECT_EQ(r.cursor.substr(r.cursor.size() - 6), "hidden");
}

// The screen of a program that has ended: blank, the cursor shown at (1,1).
void expect_ended(const e2e::Run& r) {
    EXPECT_EQ(r.status, 0);
    for (int y = 1; y <= 25; ++y) EXPECT_EQ(r.row(y), "") << "row " << y;
    EXPECT_EQ(e2e::misses(r, 1, 1, 80, 25, 0x0F), "");
    EXPECT_EQ(r.cursor, "1 1 shown");
}

struct Ending {
    const char* label;
    std::string keys;  // to the ending shown
};

class ExtrasPlayAgain : public ::testing::TestWithParam<Ending> {};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.label; }

TEST_P(ExtrasPlayAgain, IsAskedAfterTheEnding) {
    expect_question(e2e::play(GetParam().keys + " ", true), "Hrat znova ? (a/n)");
}

TEST_P(ExtrasPlayAgain, NoEndsTheProgram) {
    for (const char* no : {"n", "<Esc>"}) {
        SCOPED_TRACE(no);
        // The keys after the answer find no game to play them.
        expect_ended(e2e::play(GetParam().keys + " " + no + "t111111", true));
    }
}

TEST_P(ExtrasPlayAgain, OtherKeysAskOn) {
    const std::string asked = GetParam().keys + " ";
    for (const char* key : {"t", "<Enter>", " ", "<Up>", "<F5>", "A"}) {
        SCOPED_TRACE(key);
        const e2e::Run r = e2e::play(asked + key, true);
        expect_question(r, "Hrat znova ? (a/n)");
        EXPECT_EQ(r.rows, e2e::play(asked, true).rows) << "nothing else on the screen";
    }
    expect_ended(e2e::play(asked + "t<Up>n", true));
}

TEST_P(ExtrasPlayAgain, UnderClassicTheEndingsKeyEndsTheProgram) {
    expect_ended(e2e::play(GetParam().keys + " t111111", true, false, {"--classic"}));
}

// Without a save, yes is a new start of the program: the introduction, then
// a story from its beginning, played key for key as a new program plays it:
// the same screens, the same ringing (the random source starts over), a
// notebook that holds this story alone and the hints from their first. The
// story before read two hints at its start.
TEST_P(ExtrasPlayAgain, YesPlaysANewStoryAsANewProgramDoes) {
    const std::string again = " <F3><Enter><Esc>" + GetParam().keys.substr(1) + " a";
    const e2e::Run intro = e2e::play(again, true);
    const e2e::Run fresh_intro = e2e::play("", true);
    EXPECT_EQ(intro.rows, fresh_intro.rows) << "the introduction";
    EXPECT_EQ(intro.attrs, fresh_intro.attrs);
    const double from = e2e::play(again, false, true).end;
    for (const std::string round :
         {" <F3>", " t111111milan orr<Enter> t243815gallop<Enter> <F2>"}) {
        SCOPED_TRACE(round);
        const e2e::Run next = e2e::play(again + round, true, true);
        const e2e::Run fresh = e2e::play(round, true, true);
        EXPECT_EQ(next.rows, fresh.rows);
        EXPECT_EQ(next.attrs, fresh.attrs);
        EXPECT_EQ(e2e::pauses(next, from), e2e::pauses(fresh)) << "the same ringing";
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, ExtrasPlayAgain,
                         ::testing::Values(Ending{"won", kWin}, Ending{"lost", kLose}),
                         [](const auto& i) { return std::string(i.param.label); });

// A headless run of `keys` with a save in a folder of its own, which goes
// with the run: each run begins as a first start of the program.
e2e::Run play_saved(const std::string& keys) {
    const test::TempFolder dir("kalmir-again");
    return e2e::play(keys, true, false, {"--save", dir.path() + "/save"});
}

// With a save, yes leads to the question whether to return to just before
// the ending; yes there is the menu before the transfer (so the notebook
// holds what came before it), and the same transfer ends the story again;
// no begins a new story.
TEST(ExtrasPlayAgainSaved, ReturnsToJustBeforeTheEndingOrBeginsAfresh) {
    const std::string told = " t111111milan orr<Enter> ";  // a notebook entry first
    const std::string again = told + kWin.substr(1) + " a ";
    const e2e::Run q = play_saved(again);
    EXPECT_TRUE(q.shows("  Vratit sa pred koniec hry ? (a/n) ")) << q.row(6);

    const e2e::Run back = play_saved(again + "a<F2>");
    EXPECT_TRUE(back.shows("MILAN ORR")) << "the story's notebook came back";
    const e2e::Run twice = play_saved(again + "a" + kWin.substr(1) + " ");
    expect_question(twice, "Hrat znova ? (a/n)");

    const e2e::Run afresh = play_saved(again + "n<F2>");
    EXPECT_TRUE(afresh.shows("Zapisnik je zatial prazdny.")) << "a new story";
}

// In English the question asks "(y/n)", and y plays again.
TEST(ExtrasPlayAgainEnglish, AsksInEnglishAndTakesY) {
    const std::vector<std::string> en = {"--lang", "en"};
    expect_question(e2e::play(kWin + " ", true, false, en), "Play again ? (y/n)");
    const e2e::Run intro = e2e::play(kWin + " y", true, false, en);
    EXPECT_EQ(intro.rows, e2e::play("", true, false, en).rows) << "the introduction";
}

}  // namespace
