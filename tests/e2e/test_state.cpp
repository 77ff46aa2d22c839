/*
 * The game's state and what moves it, played in-process on the virtual
 * backend: the answering machine's recordings (nahraj), the menu's four
 * deferred checks, the number in `cislo` after dialling, the screens of the
 * ringing and of " Moment !", and the counters of directory assistance.
 *
 * Every test starts from the state of a fresh start (counters, machine,
 * number and ending set back through the public variables, the console and
 * its random source reset, no window open) and then sets what its case
 * needs. A game function runs until it returns, or until it waits for a key
 * that the script no longer has (the backend then throws NoMoreKeys), which
 * lets a test stop a call at any key and look at the state there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/backend.h"
#include "console/console.h"
#include "console/reset.h"
#include "console/screen.h"
#include "console/virtual.h"
#include "game/kalmir.h"
#include "extras/story.h"
#include "tests/support/in_process.h"
#include "tests/support/reset.h"
#include "winlib/winlib.h"
#include "tests/support/cells.h"
#include "tests/support/recorder.h"

namespace {

using kalmir::cislo;
using kalmir::koniec;
using kalmir::odkaz;
using kalmir::sprava;
using kalmir::textodk;
using kalmir::texty;

constexpr int kEsc = 27;
constexpr size_t kSlot = sizeof textodk[0];  // 501: 500 characters and a NUL that stays

using test::attr_misses;
using test::Recorder;
using test::row_text;

// The texts waiting on the machine, oldest first, as indices into texty (-1 for a
// slot that holds no story text).
std::vector<int> waiting() {
    std::vector<int> r;
    for (int s = 1; s <= odkaz; s++) {
        int found = -1;
        for (int n = 0; n < static_cast<int>(std::size(texty)); n++)
            if (texty[n] && std::strcmp(textodk[s], texty[n]) == 0) found = n;
        r.push_back(found);
    }
    return r;
}

// A slot as a recording of texty[n] leaves it: the text, NULs up to 500, and a NUL
// at 500 that nobody writes.
std::vector<char> slot_of(int n) {
    std::vector<char> s(kSlot, '\0');
    std::memcpy(s.data(), texty[n], std::strlen(texty[n]));
    return s;
}

// Fills the whole screen white on blue, so that a shadow shows against it.
void paint() {
    con::window(1, 1, con::kCols, con::kRows);
    con::textcolor(15);
    con::textbackground(1);
    con::clrscr();
}

class State : public ::testing::Test {
   protected:
    void SetUp() override {
        kalmir::reset_game();
        vb_ = std::make_unique<Recorder>();
        con::set_backend(vb_.get());
    }
    void TearDown() override {
        con::set_backend(nullptr);
        kalmir::reset_game();
    }
    // Scripts keys typed when the game asks; codes from 256 are extended keys.
    void keys(const std::vector<int>& ks) { test::add_codes(*vb_, ks); }
    void keys(const std::string& s) {
        for (unsigned char c : s) vb_->add_key(c);
    }
    // Runs a game function: true when it returned, false when it waited for a key
    // that the script no longer has.
    template <class F>
    bool run(F f) {
        return test::returns(f);
    }
    // The frequencies of the tones in the log, 0 for silence.
    std::vector<int> tones() const {
        std::vector<int> r;
        for (const con::LogEntry& e : vb_->log())
            if (e.kind == con::LogEntry::tone) r.push_back(static_cast<int>(e.value));
        return r;
    }
    // The pauses in the log, in milliseconds.
    std::vector<int> pauses() const {
        std::vector<int> r;
        for (const con::LogEntry& e : vb_->log())
            if (e.kind == con::LogEntry::pause) r.push_back(static_cast<int>(e.value / 1000));
        return r;
    }
    // The screen shown when the first tone of `hz` started.
    con::Screen at_first_tone(int hz) const {
        size_t shown = 0;
        for (const con::LogEntry& e : vb_->log()) {
            if (e.kind == con::LogEntry::present) shown++;
            if (e.kind == con::LogEntry::tone && e.value == hz && shown > 0)
                return vb_->shown[shown - 1];
        }
        ADD_FAILURE() << "no tone of " << hz << " Hz";
        return con::screen();
    }
    std::unique_ptr<Recorder> vb_;
};

// ---------------------------------------------------------------------------
// nahraj: the answering machine.

class StateRecord : public State {};

TEST_F(StateRecord, FirstMessageInSlotOneAndSlotZeroNeverWritten) {
    std::memset(textodk[0], 'Q', kSlot);
    const int road[] = {0, 3, 26, 29, 30, 13, 12, 24, 14};
    for (size_t k = 0; k < std::size(road); k++) {
        kalmir::nahraj(road[k]);
        EXPECT_EQ(odkaz, static_cast<short>(k + 1));
        EXPECT_STREQ(textodk[k + 1], texty[road[k]]) << "slot " << k + 1;
    }
    EXPECT_EQ(std::string(textodk[0], kSlot), std::string(kSlot, 'Q')) << "slot 0 was written";
}

TEST_F(StateRecord, WritesExactlyTheFirst500CharactersOfItsSlot) {
    // Every slot full of a marker: a recording must leave only its text and NULs in
    // characters 0 to 499, and must not touch character 500.
    std::memset(textodk, 'Q', sizeof textodk);
    const int road[] = {0, 3, 26, 29, 30, 13, 12, 24, 14};
    for (size_t k = 0; k < std::size(road); k++) {
        kalmir::nahraj(road[k]);
        const char* slot = textodk[k + 1];
        const size_t n = std::strlen(texty[road[k]]);
        SCOPED_TRACE("slot " + std::to_string(k + 1));
        EXPECT_EQ(std::string(slot, n), texty[road[k]]);
        EXPECT_EQ(std::string(slot + n, 500 - n), std::string(500 - n, '\0'));
        EXPECT_EQ(slot[500], 'Q') << "character 500 was written";
    }
    EXPECT_EQ(std::string(textodk[0], kSlot), std::string(kSlot, 'Q'));
}

TEST_F(StateRecord, AfterPlaybackRecordingStartsAgainAtSlotOne) {
    kalmir::nahraj(1);  // a long text
    kalmir::nahraj(3);
    odkaz = 0;           // as the playback leaves the machine
    kalmir::nahraj(30);  // a short one over it
    EXPECT_EQ(odkaz, 1);
    EXPECT_EQ(std::vector<char>(textodk[1], textodk[1] + kSlot), slot_of(30))
        << "the old text's tail must not show through";
    EXPECT_STREQ(textodk[2], texty[kalmir::kMilansPassword])
        << "slot 2 keeps what it held until it is reused";
}

TEST_F(StateRecord, IndexWithoutStoryTextRecordsNothing) {
    for (int n : {-1, 31, 49, 50, 1000}) {
        kalmir::nahraj(n);
        EXPECT_EQ(odkaz, 0) << n;
    }
    EXPECT_EQ(std::string(textodk[1], kSlot), std::string(kSlot, '\0'));
}

// A full machine: nine messages wait in slots 1 to 9 and there is no slot 10. A text
// that already waits is not recorded again; any other takes the place of the oldest
// message that waits twice, or of the oldest of all when none does.
struct FullMachine {
    const char* label;
    std::vector<int> before;  // the nine waiting, oldest first
    int recorded;
    std::vector<int> after;
};

void PrintTo(const FullMachine& c, std::ostream* o) { *o << c.label; }

class StateRecordFull : public State, public ::testing::WithParamInterface<FullMachine> {};

TEST_P(StateRecordFull, NeverWritesPastTheLastSlot) {
    const FullMachine& c = GetParam();
    ASSERT_EQ(c.before.size(), 9u);
    for (int n : c.before) kalmir::nahraj(n);
    ASSERT_EQ(waiting(), c.before);
    kalmir::nahraj(c.recorded);
    EXPECT_EQ(odkaz, 9);
    EXPECT_EQ(waiting(), c.after);
    for (int s = 1; s <= 9; s++)
        EXPECT_EQ(std::vector<char>(textodk[s], textodk[s] + kSlot), slot_of(c.after[s - 1]))
            << "slot " << s;
}

INSTANTIATE_TEST_SUITE_P(Cases, StateRecordFull,
                         ::testing::Values(FullMachine{"ReminderAlreadyWaitingIsNotRecordedAgain",
                                                       {0, 14, 14, 14, 14, 14, 14, 14, 14},
                                                       14,
                                                       {0, 14, 14, 14, 14, 14, 14, 14, 14}},
                                           FullMachine{"ReminderWaitingOnceAmongNineDifferent",
                                                       {0, 3, 12, 13, 14, 24, 26, 29, 30},
                                                       14,
                                                       {0, 3, 12, 13, 14, 24, 26, 29, 30}},
                                           FullMachine{"NewClueTakesThePlaceOfTheOldestRepeat",
                                                       {0, 14, 14, 14, 14, 14, 14, 14, 14},
                                                       24,
                                                       {0, 14, 14, 14, 14, 14, 14, 14, 24}},
                                           FullMachine{"OldestRepeatWhereverItWaits",
                                                       {14, 0, 14, 3, 14, 12, 14, 13, 14},
                                                       26,
                                                       {0, 14, 3, 14, 12, 14, 13, 14, 26}},
                                           FullMachine{"LaterCopyOfTheRepeatStays",
                                                       {0, 3, 14, 12, 13, 24, 26, 29, 14},
                                                       30,
                                                       {0, 3, 12, 13, 24, 26, 29, 14, 30}},
                                           FullMachine{"NineDifferentTheOldestGivesWay",
                                                       {0, 3, 12, 13, 14, 24, 26, 29, 30},
                                                       1,
                                                       {3, 12, 13, 14, 24, 26, 29, 30, 1}}),
                         [](const ::testing::TestParamInfo<FullMachine>& i) {
                             return std::string(i.param.label);
                         });

TEST_F(StateRecord, ManyWrongEntryCodesLoseNoClue) {
    // The ministry's reminder after every wrong entry code, between the road's clues.
    const int road[] = {0,  14, 14, 14, 3,  14, 14, 14, 14, 14, 24, 14,
                        26, 14, 12, 29, 14, 30, 13, 14, 14, 14, 14};
    std::vector<int> clues;
    for (int n : road) {
        kalmir::nahraj(n);
        if (n != 14) clues.push_back(n);
        ASSERT_GE(odkaz, 1);
        ASSERT_LE(odkaz, 9);
        std::vector<int> w = waiting();
        std::vector<int> got;
        for (int t : w)
            if (t != 14) got.push_back(t);
        EXPECT_EQ(got, clues) << "after recording " << n;
        if (n == 14) {
            EXPECT_NE(std::find(w.begin(), w.end(), 14), w.end()) << "a reminder waits";
        }
    }
    EXPECT_EQ(waiting(), (std::vector<int>{0, 3, 14, 24, 26, 12, 29, 30, 13}));
}

// ---------------------------------------------------------------------------
// The menu's deferred checks, after every key.

struct Checks {
    const char* label;
    std::vector<std::pair<int, short>> set;  // counters before the key
    std::vector<int> keys;
    std::vector<int> recorded;                // the texts recorded, in slot order
    std::vector<std::pair<int, short>> then;  // counters afterwards
    bool quits = false;                       // the menu returns (else it waits on)
};

void PrintTo(const Checks& c, std::ostream* o) { *o << c.label; }

class StateChecks : public State, public ::testing::WithParamInterface<Checks> {};

TEST_P(StateChecks, RunAfterTheKey) {
    const Checks& c = GetParam();
    for (auto [i, v] : c.set) sprava[i] = v;
    keys(c.keys);
    EXPECT_EQ(run(kalmir::menu), c.quits);
    EXPECT_EQ(waiting(), c.recorded);
    for (auto [i, v] : c.then) EXPECT_EQ(sprava[i], v) << "sprava[" << i << "]";
}

const std::vector<std::pair<int, short>> kAllFour = {{6, 1}, {1, 5},  {8, 0},  {5, 1},
                                                     {4, 2}, {15, 1}, {12, 1}, {13, 1}};

INSTANTIATE_TEST_SUITE_P(
    Cases, StateChecks,
    ::testing::Values(
        Checks{"AllFourAfterOneKeyInTheirOrder",
               kAllFour,
               {'x'},
               {12, 13, 24, 26},
               {{6, 2}, {8, 1}, {5, 0}, {15, 2}, {12, 2}, {13, 2}, {1, 5}, {4, 2}}},
        Checks{"EachOnlyOnce", kAllFour, {'x', 'x', 'x'}, {12, 13, 24, 26}, {{6, 2}, {15, 2}}},
        Checks{"Check1NeedsMoreThanFourCalls", {{6, 1}, {1, 4}}, {'x'}, {}, {{6, 1}, {8, 0}}},
        Checks{"Check1NeedsFredsCaller", {{6, 0}, {1, 9}}, {'x'}, {}, {{8, 0}}},
        Checks{"Check1NotAfterTheRecordNumber", {{6, 2}, {1, 9}, {8, 1}}, {'x'}, {}, {{6, 2}}},
        Checks{
            "Check2AtFourCalls", {{5, 1}, {4, 2}, {1, 4}, {15, 1}}, {'x'}, {13}, {{5, 0}, {15, 2}}},
        Checks{"Check2NeedsMoreThanThreeCalls",
               {{5, 1}, {4, 2}, {1, 3}, {15, 1}},
               {'x'},
               {},
               {{5, 1}, {15, 1}}},
        Checks{"Check2NeedsMilansReport", {{5, 1}, {4, 1}, {1, 4}, {15, 1}}, {'x'}, {}, {}},
        Checks{"Check2NeedsTheLetterRead", {{5, 1}, {4, 2}, {1, 4}, {15, 0}}, {'x'}, {}, {}},
        Checks{"Check2NotAfterTheAlias",
               {{5, 1}, {4, 2}, {1, 9}, {15, 2}},
               {'x'},
               {},
               {{5, 1}, {15, 2}}},
        Checks{"Check3", {{12, 1}}, {'x'}, {24}, {{12, 2}}},
        Checks{"Check3NotWhileUnasked", {{12, 0}}, {'x'}, {}, {{12, 0}}},
        Checks{"Check4", {{13, 1}}, {'x'}, {26}, {{13, 2}}},
        Checks{"AfterACapitalLetter", {{12, 1}}, {'T'}, {24}, {}},
        Checks{"AfterAnExtendedKey", {{12, 1}}, {256 + 59}, {24}, {}},
        Checks{"AfterThePhoneBookCloses", {{12, 1}}, {'z', ' '}, {24}, {}},
        Checks{"AfterAnEmptyPlayback", {{12, 1}}, {'o', ' '}, {24}, {}},
        Checks{"AfterAQuitQuestionAnsweredNo", {{12, 1}}, {kEsc, 'n'}, {24}, {}},
        Checks{"AfterAQuitQuestionAnsweredCapitalA", {{12, 1}}, {kEsc, 'A'}, {24}, {}},
        Checks{"NotWhenTheQuitQuestionIsAnsweredA", {{12, 1}}, {kEsc, 'a'}, {}, {{12, 1}}, true}),
    [](const ::testing::TestParamInfo<Checks>& i) { return std::string(i.param.label); });

TEST_F(State, ChecksRunBeforeTheEndingOfTheSamePass) {
    for (short k : {1, 2}) {
        SCOPED_TRACE(k);
        kalmir::reset_game();
        sprava[kalmir::kRosaAsked] = 1;
        koniec = k;  // as the bank leaves it at the end of a transfer
        keys("x ");
        EXPECT_TRUE(run(kalmir::menu)) << "the ending ends the menu";
        EXPECT_EQ(waiting(), std::vector<int>{24});
        EXPECT_EQ(vb_->keys_left(), 0u) << "the ending waits for its key";
        EXPECT_EQ(win::wlast(), 0);
    }
}

// ---------------------------------------------------------------------------
// Dialling: what stays in `cislo`.

struct Dialled {
    const char* label;
    const char* before;  // cislo before the call
    const char* typed;
    const char* after;  // the seven characters of cislo afterwards
    int pulses;
};

void PrintTo(const Dialled& c, std::ostream* o) { *o << c.label; }

class StateEsc : public State, public ::testing::WithParamInterface<Dialled> {};

TEST_P(StateEsc, LeavesTheDigitsAndLooksNothingUp) {
    const Dialled& c = GetParam();
    std::strncpy(cislo, c.before, sizeof cislo - 1);
    cislo[7] = 'Q';
    keys(c.typed);
    EXPECT_TRUE(run(kalmir::telefon));
    EXPECT_EQ(std::string(cislo, 7), std::string(c.after, 7));
    EXPECT_EQ(cislo[7], 'Q') << "position 7 is never written";
    EXPECT_EQ(win::wlast(), 0) << "the number box is closed";
    std::vector<int> expected;
    for (int i = 0; i < c.pulses; i++) expected.insert(expected.end(), {392, 0});
    EXPECT_EQ(tones(), expected) << "no ringing, no busy signal";
    EXPECT_EQ(vb_->keys_left(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StateEsc,
    ::testing::Values(Dialled{"AtOnce", "813-588", "\x1b", "813-588", 0},
                      Dialled{"AfterThreeDigits", "813-588", "123\x1b", "123-588", 6},
                      Dialled{"AfterFiveDigits", "813-588", "12345\x1b", "123-458", 15},
                      Dialled{"NonDigitsIgnored", "813-588", "1a2 -3\x1b", "123-588", 6},
                      Dialled{"OnTheFirstCall", "", "12\x1b", "12\0\0\0\0\0", 3}),
    [](const ::testing::TestParamInfo<Dialled>& i) { return std::string(i.param.label); });

TEST_F(State, CompleteNumberFillsSevenCharactersAndLeavesTheBoxOpen) {
    cislo[7] = 'Q';
    keys("813588");
    int r = 0;
    EXPECT_TRUE(run([&] { r = kalmir::nacitaj(); }));
    EXPECT_EQ(r, 1);
    EXPECT_EQ(std::string(cislo, 7), "813-588");
    EXPECT_EQ(cislo[7], 'Q');
    EXPECT_EQ(win::wlast(), 1) << "telefon closes the box, not nacitaj";
}

TEST_F(State, EchoBeforeThePulsesAndTheHyphenAfterTheThirdDigitsPulses) {
    keys("1234");
    EXPECT_FALSE(run(kalmir::nacitaj));
    // The digits as shown (row 11 from column 48) while each dial pulse sounded.
    std::vector<std::string> heard;
    size_t shown = 0;
    for (const con::LogEntry& e : vb_->log()) {
        if (e.kind == con::LogEntry::present) shown++;
        if (e.kind == con::LogEntry::tone && e.value == 392)
            heard.push_back(row_text(vb_->shown[shown - 1], 11, 48, 54));
    }
    EXPECT_EQ(heard,
              (std::vector<std::string>{"1      ", "12     ", "12     ", "123    ", "123    ",
                                        "123    ", "123-4  ", "123-4  ", "123-4  ", "123-4  "}));
    EXPECT_EQ(row_text(vb_->shown.back(), 11, 48, 54), "123-4  ");
}

// ---------------------------------------------------------------------------
// The ringing and " Moment !".

TEST_F(State, RingingPopUpAndItsDrawsAndKeysTypedMeanwhile) {
    vb_->add_key('x', 1500);  // typed during the ringing
    vb_->add_key('y', 1000);
    vb_->add_key('m');  // typed when the line asks
    paint();
    const con::Screen before = con::screen();
    EXPECT_TRUE(run(kalmir::zvonit));

    const con::Screen s = at_first_tone(349);
    EXPECT_EQ(row_text(s, 12, 34, 46), "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB  ");
    EXPECT_EQ(row_text(s, 13, 34, 44), "\xBA Zvoni ! \xBA");
    EXPECT_EQ(row_text(s, 14, 34, 44), "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC");
    EXPECT_EQ(attr_misses(s, 34, 12, 44, 14, 0x12), "");
    EXPECT_EQ(attr_misses(s, 45, 13, 46, 14, 0x07) + attr_misses(s, 36, 15, 46, 15, 0x07), "")
        << "the shadow";

    // Nothing drawn before the ringing: two rings, with the first draws of a run.
    EXPECT_EQ(pauses(), (std::vector<int>{1005, 1502, 633, 1533, 817}));
    EXPECT_EQ(tones(), (std::vector<int>{349, 0, 349, 0}));

    EXPECT_EQ(win::wlast(), 0);
    EXPECT_TRUE(std::memcmp(con::screen().cell, before.cell, sizeof before.cell) == 0);
    EXPECT_FALSE(con::key_waiting()) << "the keys typed while it rang are thrown away";
    EXPECT_EQ(con::getch(), 'm') << "the key typed afterwards reaches the line";
}

TEST_F(State, MomentPopUpPausesAndGivesTheLinesWindowBack) {
    paint();
    win::wopens(10, 5, 60, 10, 0x26, 0x20, 18, "Informacie o telefonnych cislach");
    con::gotoxy(3, 4);
    const con::Screen before = con::screen();
    kalmir::pockaj(20, 11, 2100);

    const con::Screen& s = vb_->shown.back();  // presented as the pause began
    EXPECT_EQ(row_text(s, 10, 19, 31), "\xC9" + std::string(11, '\xCD') + "\xBB");
    EXPECT_EQ(row_text(s, 11, 19, 31), "\xBA Moment !  \xBA");
    EXPECT_EQ(row_text(s, 12, 19, 31), "\xC8" + std::string(11, '\xCD') + "\xBC");
    EXPECT_EQ(attr_misses(s, 19, 10, 31, 12, 0x4E), "");
    EXPECT_EQ(attr_misses(s, 32, 11, 33, 12, 0x07) + attr_misses(s, 21, 13, 33, 13, 0x07), "");
    EXPECT_EQ(pauses(), std::vector<int>{2100});
    EXPECT_EQ(tones(), std::vector<int>{});

    EXPECT_EQ(win::wlast(), 1);
    const con::Screen& now = con::screen();
    EXPECT_TRUE(std::memcmp(now.cell, before.cell, sizeof before.cell) == 0);
    EXPECT_EQ(std::vector<int>({now.left, now.top, now.right, now.bottom, now.attr, now.x, now.y}),
              std::vector<int>({10, 5, 60, 10, 0x26, 3, 4}));
}

TEST_F(State, MomentWithARandomPauseDrawsOnce) {
    kalmir::pockaj(35, 10, kalmir::kNahodne);
    EXPECT_EQ(pauses(), std::vector<int>{346 * 1000 / 32767 + 2000});
    EXPECT_EQ(con::rand(), 130) << "one draw taken: the second number of the sequence comes next";
}

// ---------------------------------------------------------------------------
// Directory assistance and its counters.

struct Query {
    const char* label;
    std::vector<std::pair<int, short>> set;
    const char* typed;  // the query and its ending key, then the key after the answer
    bool answered;      // the key after the answer was pressed
    std::vector<std::pair<int, short>> then;
    std::vector<int> recorded;
};

void PrintTo(const Query& c, std::ostream* o) { *o << c.label; }

class StateInform : public State, public ::testing::WithParamInterface<Query> {};

TEST_P(StateInform, CountersAfterTheKey) {
    const Query& c = GetParam();
    for (auto [i, v] : c.set) sprava[i] = v;
    keys(c.typed);
    EXPECT_EQ(run(kalmir::inform), c.answered);
    for (auto [i, v] : c.then) EXPECT_EQ(sprava[i], v) << "sprava[" << i << "]";
    EXPECT_EQ(waiting(), c.recorded);
    if (c.answered) {
        EXPECT_EQ(win::wlast(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StateInform,
    ::testing::Values(
        Query{
            "NothingChangesBeforeTheKey", {}, "rosa nell\r", false, {{1, 0}, {2, 1}, {12, 0}}, {}},
        Query{"FirstCallRecordsRupertsMessage", {}, "x\r ", true, {{1, 1}, {2, 1}}, {0}},
        Query{"FirstCallAfterRupertWasReached", {{2, 2}}, "x\r ", true, {{1, 1}, {2, 2}}, {}},
        Query{"SecondCallRecordsNothing", {{1, 1}}, "x\r ", true, {{1, 2}}, {}},
        Query{"EscInThePromptIsStillACall", {}, "abc\x1b ", true, {{1, 1}}, {0}},
        Query{"TheThief", {{1, 1}}, "glen kesler\r ", true, {{1, 2}, {5, 1}}, {}},
        Query{"TheThiefWhateverTheFlagWas", {{1, 1}, {5, 7}}, "GLEN KESLER\r ", true, {{5, 1}}, {}},
        Query{"TheThiefBeforeTheKey", {{1, 1}}, "glen kesler\r", false, {{1, 1}, {5, 0}}, {}},
        Query{"TheThiefWithABlankIsSomeoneElse", {{1, 1}}, "glen kesler \r ", true, {{5, 0}}, {}},
        Query{"TheClerk", {{1, 1}}, "Rosa Nell\r ", true, {{12, 1}, {5, 0}, {13, 0}}, {}},
        Query{"TheClerkOnlyOnce", {{1, 1}, {12, 2}}, "rosa nell\r ", true, {{12, 2}}, {}},
        Query{"TheDoorman", {{1, 1}}, "rkmed rmaxml\r ", true, {{13, 1}, {12, 0}}, {}},
        Query{"TheDoormanOnlyOnce", {{1, 1}, {13, 1}}, "rkmed rmaxml\r ", true, {{13, 1}}, {}},
        Query{"TheDoormanAfterCheck4", {{1, 1}, {13, 2}}, "rkmed rmaxml\r ", true, {{13, 2}}, {}}),
    [](const ::testing::TestParamInfo<Query>& i) { return std::string(i.param.label); });

}  // namespace
