/*
 * The hints (F3) along the winning road.
 *
 * The road is the one a player takes to the friends' money, call by call,
 * each call a segment that starts and ends at a menu wait. Most cases play
 * it in this process on the virtual backend (the game's state put back to a
 * fresh start before every game), which lets a case stop at any stage, open
 * the hints there with the keys a player presses and read every screen the
 * window shows; the road with and without hints is also played through the
 * headless run, each in a process of its own.
 *
 * At each stage the last hint must name the next step of the road (what the
 * player dials or types there), and no hint may name a clue that the game
 * hands out only after that step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/console.h"
#include "console/run.h"
#include "console/screen.h"
#include "console/virtual.h"
#include "extras/start.h"
#include "game/kalmir.h"
#include "extras/hints.h"
#include "tests/support/in_process.h"
#include "tests/support/reset.h"
#include "tests/support/road.h"
#include "tests/support/story_state.h"
#include "extras/notebook.h"
#include "extras/options.h"
#include "extras/save.h"
#include "extras/save_format.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/plain.h"
#include "tests/support/cells.h"
#include "tests/support/recorder.h"
#include "tests/support/temp_folder.h"

namespace {

// The hints' window: its text area, the row that tells how many remain and
// the row of its keys.
constexpr int kX0 = 13, kY0 = 13, kX1 = 67, kY1 = 21;
constexpr int kLeftRow = kY1 - 1;
// Enough Enters to read every hint of a step, then Esc closes.
const std::string kReadAll = "<F3>" + e2e::rep("<Enter>", 12) + "<Esc>";

// Columns x0..x1 of row y of a screen.
std::string text(const con::Screen& s, int y, int x0, int x1) {
    return test::row_text(s, y, x0, x1);
}

// Rows of the hints' window whose last column holds text: a line that did not
// fit the window ("" when all fit).
std::string overflowing(const con::Screen& s) {
    std::string r;
    for (int y = kY0; y <= kY1; ++y)
        if (s.cell[y - 1][kX1 - 1].ch != ' ') r += std::to_string(y) + " ";
    return r;
}

// True when the screen shows the hints' window.
bool shows_hints(const con::Screen& s) {
    return text(s, kY0 - 1, kX0, kX1).find("Napoveda") != std::string::npos;
}

// The hint a window shows, its rows joined by single blanks.
std::string hint_of(const con::Screen& s) {
    std::string r;
    for (int y = kY0; y < kLeftRow; ++y) r += text(s, y, kX0, kX1) + " ";
    std::string j;
    for (char c : r)
        if (c != ' ' || (!j.empty() && j.back() != ' ')) j += c;
    while (!j.empty() && j.back() == ' ') j.pop_back();
    return j;
}

// The story's state, to see that the hints leave it alone.
using State = test::StoryState;

// One game in this process from a fresh start, with the keys of `script`
// in the headless run's notation, until they are used up or the game ends.
// With `without_notebook`, the notebook is then emptied, and the hints' window
// opens where the game stopped, with those keys. Every game begins afresh:
// none reads or writes a saved story.
struct Game {
    test::Recorder vb;
    State story{};
    explicit Game(const std::string& script, const std::string& without_notebook = "") {
        kalmir::GameOptions o;
        o.no_save = true;
        kalmir::set_game_options(o);
        {
            test::InProcess game(vb);
            std::string err;
            EXPECT_TRUE(game.keys(script, &err)) << err;
            game.play(kalmir::play);
            if (!without_notebook.empty()) {
                kalmir::notebook.clear();
                EXPECT_TRUE(game.keys(without_notebook, &err)) << err;
                game.play(kalmir::show_hints);
            }
            story = test::take_state();
        }
        kalmir::set_game_options(kalmir::GameOptions{});
    }
    // The lines that did not fit, over every screen of the hints' window.
    std::string overflows() const {
        std::string r;
        for (const con::Screen& s : vb.shown)
            if (shows_hints(s) && !overflowing(s).empty()) r += hint_of(s) + "\n";
        return r;
    }
    // Every hint the window showed, in order, each once.
    std::vector<std::string> hints() const {
        std::vector<std::string> r;
        for (const con::Screen& s : vb.shown)
            if (shows_hints(s) && (r.empty() || r.back() != hint_of(s))) r.push_back(hint_of(s));
        return r;
    }
    // The pauses and tones of the log, with their times.
    std::vector<std::string> sounds() const {
        std::vector<std::string> r;
        for (const con::LogEntry& e : vb.log())
            if (e.kind != con::LogEntry::present)
                r.push_back(std::to_string(e.kind) + " " + std::to_string(e.at) + " " +
                            std::to_string(e.value));
        return r;
    }
};

// The ministry's entry code that the game shows after the keys `before` and a
// call to the ministry, as a player reads it off the screen.
std::string code_after(const std::string& before) {
    Game h(before + "t777777");
    e2e::Run run;
    for (int y = 1; y <= con::kRows; ++y)
        run.rows.push_back(text(h.vb.shown.back(), y, 1, con::kCols));
    return e2e::ministry_code(run);
}

// One call (or one playback) of the road: its keys from the menu back to the
// menu, what the last hint before it must name, and the clues it hands out.
struct Segment {
    const char* what;
    const char* names;
    std::vector<const char*> clues;
    std::string keys = "";  // the road's
};

// The winning road, up to the ending shown, step by step (tests/support/road.h).
std::vector<Segment> make_road() {
    std::vector<Segment> c = {
        {"the introduction", "", {}},
        {"directory assistance", "111-111", {}},
        {"RUPERT's message", "stlac O", {"GALLOP"}},
        {"RUPERT", "GALLOP", {"TNV 13397", "LANTERNS"}},
        {"MILAN, a wrong password", "243-815", {}},
        {"MILAN's password", "stlac O", {"PLOVER"}},
        {"MILAN", "PLOVER", {"ROSA NELL"}},
        // The road goes to IBM at once; the hints follow the story's own
        // lead there, ROSA NELL's card, which says MILAN works at IBM.
        {"IBM", "ROSA NELL", {"RKMED RMAXML"}},
        {"the doorman's number", "RKMED RMAXML", {"824-335"}},
        {"the doorman's record number", "stlac O", {"UE 06506839"}},
        {"the ministry: the doorman", "UE 06506839", {"GLEN DEXTER"}},
        {"the doorman, a wrong password", "824-335", {}},
        {"the doorman's password", "stlac O", {"rieka"}},
        {"the doorman, rieka", "RIVER", {}},
        {"the doorman's letter", "RIVER", {}},
        {"directory assistance: ROSA", "GLEN KESLER", {}},
        {"directory assistance: the thief", "GLEN KESLER", {}},
        {"the alias", "stlac O", {"GUS TREMAINE", "YD 5411620"}},
        {"ROSA", "MILAN ORR", {"970"}},
        {"the post office", "970", {"245-835"}},
        {"FRED as the thief", "GLEN KESLER", {"KIP", "PEMBROKE"}},
        {"directory assistance again", "111-111", {}},
        {"the thief's record number", "stlac O", {"KH 89627840"}},
        {"the ministry: the thief", "KH 89627840", {"CU 9557", "FRED BURR", "Jones Electronics"}},
        {"Jones Electronics", "CU 9557", {"DROSTOV"}},
        {"KIP", "FRED BURR", {"FLINT"}},
        {"FRED as KIP", "KIP DROSTOV", {"2014"}},
        {"GUS TREMAINE", "2014", {"EEX 498269"}},
        {"the bank", "EEX 498269", {}},
    };
    const test::Road r = test::winning_road(test::Language::slovak);
    EXPECT_EQ(r.steps.size(), c.size()) << "one stage per step of the road";
    for (size_t i = 0; i < c.size() && i < r.steps.size(); ++i) c[i].keys = r.step_keys(i);
    return c;
}

const std::vector<Segment>& road() {
    static const std::vector<Segment> c = make_road();
    return c;
}

// The road's keys up to and with segment n.
std::string keys_to(size_t n) {
    std::string k;
    for (size_t i = 0; i <= n && i < road().size(); ++i) k += road()[i].keys;
    return k;
}

// The road's keys up to and with the segment that `what` names.
std::string keys_to(const std::string& what) {
    std::string k;
    for (const Segment& u : road()) {
        k += u.keys;
        if (u.what == what) return k;
    }
    ADD_FAILURE() << "no segment " << what;
    return k;
}

TEST(ExtrasHints, TheRoadArrivesAtTheFriendsThanks) {
    Game h(keys_to(road().size()));
    EXPECT_EQ(h.story.koniec, 1) << "the road as played here wins";
}

// At every stage the last hint names the next step, no hint names a clue
// that the game has not shown yet (the next call's among them), the count of
// what remains goes down to the last hint, every line fits, and the story is
// as without the hints.
TEST(ExtrasHints, EachStageHintsAtItsNextStepOnly) {
    const std::vector<Segment>& c = road();
    for (size_t n = 0; n + 1 < c.size(); ++n) {
        const Segment& next = c[n + 1];
        SCOPED_TRACE(std::string("before ") + next.what);
        Game without(keys_to(n));
        Game s(keys_to(n) + kReadAll);
        EXPECT_EQ(s.story, without.story) << "the hints changed the story";
        EXPECT_EQ(s.sounds(), without.sounds()) << "the hints paused or sounded";
        std::vector<std::string> r = s.hints();
        ASSERT_FALSE(r.empty());
        EXPECT_NE(r.back().find(next.names), std::string::npos) << r.back();
        for (size_t later = n + 1; later < c.size(); ++later)
            for (const char* clue : c[later].clues)
                for (const std::string& h : r)
                    EXPECT_EQ(h.find(clue), std::string::npos) << clue << " in: " << h;
        // What remains, then the last; and nothing drawn in the area's last
        // column, so no line wrapped.
        std::vector<std::string> left_rows;
        for (const con::Screen& sc : s.vb.shown) {
            if (!shows_hints(sc)) continue;
            if (left_rows.empty() || left_rows.back() != text(sc, kLeftRow, kX0, kX1))
                left_rows.push_back(text(sc, kLeftRow, kX0, kX1));
        }
        EXPECT_EQ(s.overflows(), "");
        ASSERT_EQ(left_rows.size(), r.size());
        for (size_t i = 0; i < r.size(); ++i) {
            const size_t left = r.size() - 1 - i;
            std::string want = left > 0 ? " Zostavajuce rady: " + std::to_string(left)
                                        : std::string(" Toto je posledna rada.");
            EXPECT_EQ(left_rows[i].substr(0, want.size()), want) << i;
        }
    }
}

// The calls of the road that move nothing the hints read: a second wrong
// password on the doorman's line, and a call to directory assistance before
// the thief was asked for.
const char* const kStill[] = {"the doorman, rieka", "directory assistance: ROSA"};

// Every other call moves the hints on: a player who has read every hint of
// a stage finds, after the call, a hint that no window of that stage showed.
TEST(ExtrasHints, EveryCallThatMovesTheStoryMovesTheHintsOn) {
    const std::vector<Segment>& c = road();
    for (size_t n = 1; n < c.size(); ++n) {
        SCOPED_TRACE(std::string("after ") + c[n].what);
        bool still = false;
        for (const char* k : kStill) still = still || c[n].what == std::string(k);
        Game before(keys_to(n - 1) + kReadAll),
            after(keys_to(n - 1) + kReadAll + c[n].keys + "<F3><Esc>");
        ASSERT_FALSE(after.hints().empty());
        const std::vector<std::string> was = before.hints();
        const bool seen = std::find(was.begin(), was.end(), after.hints().back()) != was.end();
        EXPECT_EQ(seen, still) << after.hints().back();
    }
}

// Stages off the winning road that the story tells apart: what the first
// hint there is about, what the last names, and what none may name yet.
struct Side {
    const char* label;
    std::string keys;  // from the start to the wait where F3 is pressed
    const char* first;
    const char* last;
    std::vector<const char*> never;
};

// The road without the doorman's card, up to the message with his password.
std::string without_the_card() {
    std::string k;
    for (const Segment& u : road()) {
        if (u.what != std::string("the ministry: the doorman")) k += u.keys;
        if (u.what == std::string("the doorman's password")) break;
    }
    return k;
}

std::vector<Side> side_stages() {
    const std::string doorman_record = keys_to("the doorman's record number");
    return {
        {"the doorman took the password, not the name",
         keys_to("the doorman, rieka") + "t824335river<Enter>nobody<Enter> ",
         "heslo vzal, len meno nie",
         "GLEN DEXTER",
         {}},
        {"the doorman's card not seen",
         without_the_card(),
         "cislo z kartoteky ministerstva",
         "UE 06506839",
         {"GLEN DEXTER"}},
        {"the doorman's card not seen, his password taken",
         without_the_card() + "t824335river<Enter>nobody<Enter> ",
         "cislo z kartoteky ministerstva",
         "UE 06506839",
         {"GLEN DEXTER"}},
        {"the thief not asked for yet",
         keys_to("the doorman's letter"),
         "GLEN KESLER",
         "GLEN KESLER",
         {"nezalezi", "niekoho ineho"}},
        {"the thief asked for before the fourth call",
         keys_to("the doorman's letter") + "t111111glen kesler<Enter> ",
         "Priatelia uz vedia",
         "nezalezi",
         {}},
        {"the ministry's prompt at the start",
         " t777777",
         "Tento hovor ti teraz nepomoze",
         "RUPERT SLADE",
         {"UE 06506839", "KH 89627840"}},
        {"the ministry's prompt for the doorman's card",
         doorman_record + "t777777",
         "Kod je pat cisel",
         "Kod na obrazovke znamena heslo",
         {"GLEN DEXTER"}},
        {"the ministry's prompt for the thief's card",
         keys_to("the thief's record number") + "t777777",
         "Kod je pat cisel",
         "Kod na obrazovke znamena heslo",
         {"CU 9557"}},
        {"the doorman's card on the screen",
         doorman_record + "t777777" + code_after(doorman_record) + "<Enter>ue 06506839<Enter>",
         "Karta ti prezradila",
         "824-335",
         {}},
    };
}

TEST(ExtrasHints, StagesOffTheRoadHintAtWhatTheStoryLeftUndone) {
    for (const Side& c : side_stages()) {
        SCOPED_TRACE(c.label);
        Game h(c.keys + kReadAll);
        const std::vector<std::string> r = h.hints();
        ASSERT_FALSE(r.empty());
        EXPECT_NE(r.front().find(c.first), std::string::npos) << r.front();
        EXPECT_NE(r.back().find(c.last), std::string::npos) << r.back();
        for (const char* w : c.never)
            for (const std::string& x : r)
                EXPECT_EQ(x.find(w), std::string::npos) << w << " in: " << x;
        EXPECT_EQ(h.overflows(), "");
    }
}

// The road's segment in English keys: a message is played with m, the post
// office's question answered with y.
std::string english_keys(const Segment& u) {
    std::string k = u.keys;
    if (k.rfind("o ", 0) == 0) k[0] = 'm';
    const size_t posta = k.find("t222333a");
    if (posta != std::string::npos) k[posta + 7] = 'y';
    return k;
}

// What the last hint before segment u names in English: the values stay,
// the keys are the English ones.
std::string english_names(const Segment& u) {
    const std::string m = u.names;
    if (m == "stlac O") return "Press M";
    if (m == "970") return "yes (y), extension 970";
    return m;
}

// The clues of segment u as the English texts give them: RUPERT names the
// doorman's password by the Spanish word.
std::vector<std::string> english_clues(const Segment& u) {
    std::vector<std::string> r;
    for (const char* s : u.clues) r.push_back(std::string(s) == "rieka" ? " rio" : s);
    return r;
}

// The hints' window of a headless run: its hint (rows joined by single
// blanks), the row of what remains, and whether the window is there with
// no line in its last column.
struct EnglishWindow {
    std::string hint_of, left_rows;
    bool whole;
};

EnglishWindow english_window(const e2e::Run& r) {
    EnglishWindow o{"", r.at(kX0, kLeftRow, kX1 - kX0 + 1), true};
    std::string t;
    for (int y = kY0; y < kLeftRow; ++y) t += r.at(kX0, y, kX1 - kX0 + 1) + " ";
    for (char c : t)
        if (c != ' ' || (!o.hint_of.empty() && o.hint_of.back() != ' ')) o.hint_of += c;
    while (!o.hint_of.empty() && o.hint_of.back() == ' ') o.hint_of.pop_back();
    o.whole = r.at(kX0, kY0 - 1, kX1 - kX0 + 1).find("Hints") != std::string::npos;
    for (int y = kY0; y <= kY1; ++y) o.whole = o.whole && r.at(kX1, y, 1) == " ";
    return o;
}

// In English, at every stage of the road played with the English keys, the
// last hint names the next step as an English player types it, no hint
// names a clue not yet shown, the count of what remains reads in English,
// and every line fits the window.
TEST(ExtrasHints, EnglishHintsNameWhatAnEnglishPlayerTypes) {
    const std::vector<Segment>& c = road();
    std::string before;
    for (size_t n = 0; n + 1 < c.size(); ++n) {
        before += english_keys(c[n]);
        const Segment& next = c[n + 1];
        SCOPED_TRACE(std::string("before ") + next.what);
        std::vector<std::string> hints;
        for (int i = 0; i < 12; ++i) {
            e2e::Run r =
                e2e::play(before + "<F3>" + e2e::rep("<Enter>", i), false, false, {"--lang", "en"});
            const EnglishWindow o = english_window(r);
            ASSERT_TRUE(o.whole) << "hint " << i << ": the window, every line short of its edge";
            hints.push_back(o.hint_of);
            if (o.left_rows.rfind(" This is the last hint.", 0) == 0) break;
            EXPECT_EQ(o.left_rows.rfind(" Hints left: ", 0), 0u) << o.left_rows;
        }
        ASSERT_FALSE(hints.empty());
        EXPECT_NE(hints.back().find(english_names(next)), std::string::npos) << hints.back();
        for (size_t later = n + 1; later < c.size(); ++later)
            for (const std::string& clue : english_clues(c[later]))
                for (const std::string& h : hints)
                    EXPECT_EQ(h.find(clue), std::string::npos) << clue << " in: " << h;
    }
}

// F3 at every menu wait, every hint read: the same game, wait for wait.
TEST(ExtrasHints, TheRoadPlaysTheSameWithEveryHintRead) {
    std::string without, s;
    for (const Segment& u : road()) {
        without += u.keys;
        s += u.keys + kReadAll;
    }
    without += " ";  // the ending's key
    s += " ";
    Game a(without), b(s);
    EXPECT_EQ(a.story.koniec, 1);
    EXPECT_EQ(b.story, a.story);
    EXPECT_EQ(b.sounds(), a.sounds()) << "every pause and tone at the same time";
    // The screens without the hints' windows are the same screens, and the
    // one after each window is the one before it, window, colour and cursor
    // with it.
    auto without_windows = [](const std::vector<con::Screen>& v) {
        std::vector<con::Screen> r;
        for (const con::Screen& x : v)
            if (!shows_hints(x) && (r.empty() || std::memcmp(&r.back(), &x, sizeof x) != 0))
                r.push_back(x);
        return r;
    };
    std::vector<con::Screen> screens_a = without_windows(a.vb.shown),
                             screens_b = without_windows(b.vb.shown);
    ASSERT_EQ(screens_a.size(), screens_b.size());
    for (size_t i = 0; i < screens_a.size(); ++i)
        EXPECT_EQ(std::memcmp(&screens_a[i], &screens_b[i], sizeof screens_a[i]), 0)
            << "screen " << i;
    int windows = 0;
    const std::vector<con::Screen>& v = b.vb.shown;
    for (size_t i = 1; i + 1 < v.size(); ++i) {
        if (!shows_hints(v[i]) || shows_hints(v[i - 1])) continue;
        ++windows;
        size_t j = i;
        while (j < v.size() && shows_hints(v[j])) ++j;
        ASSERT_LT(j, v.size());
        EXPECT_EQ(std::memcmp(&v[i - 1], &v[j], sizeof v[j]), 0) << "window " << windows;
    }
    EXPECT_EQ(windows, static_cast<int>(road().size())) << "a window at every menu wait";
}

// The same through the headless run: the same screen, attributes, cursor
// and log of pauses and tones, byte for byte.
TEST(ExtrasHints, HeadlessRoadWithHintsEndsAsWithout) {
    std::string without, s;
    for (const Segment& u : road()) {
        without += u.keys;
        s += u.keys + kReadAll;
    }
    e2e::Run a = e2e::play(without + " ", true, true), b = e2e::play(s + " ", true, true);
    EXPECT_TRUE(a.shows("blahozelame")) << "the ending";
    EXPECT_EQ(b.out, a.out);
    e2e::Run c = e2e::play(keys_to(3) + "<F3>", true);
    EXPECT_TRUE(c.shows("Napoveda")) << "the window opens in the headless run";
}

// A question box keeps what was typed and its cursor; the answer goes on.
TEST(ExtrasHints, APromptGoesOnWhereItWas) {
    Game h(" t111111mil" + kReadAll + "an orr<Enter>");
    const std::vector<con::Screen>& v = h.vb.shown;
    size_t i = 0;
    while (i < v.size() && !shows_hints(v[i])) ++i;
    ASSERT_LT(i, v.size());
    ASSERT_GT(i, 0u);
    size_t j = i;
    while (j < v.size() && shows_hints(v[j])) ++j;
    ASSERT_LT(j, v.size());
    EXPECT_EQ(std::memcmp(&v[i - 1], &v[j], sizeof v[j]), 0) << "the box, its text, the cursor";
    EXPECT_FALSE(v[j].cursor_start & 0x20) << "the prompt's cursor is shown again";
    EXPECT_NE(text(v.back(), 10, 10, 60).find("   - telefon 243-815"), std::string::npos)
        << "MILAN ORR, whole";
}

// The advice for a missed message: the notebook when it holds the clue (as
// it does once the message was played), else that the last hint tells it.
TEST(ExtrasHints, AMissedMessageSendsToTheNotebookWhenItHoldsIt) {
    const std::string read_all = e2e::rep("<Enter>", 12) + "<Esc>";
    Game empty(keys_to(2), read_all), full(keys_to(2) + "<F3>" + read_all);
    std::vector<std::string> without = empty.hints(), so = full.hints();
    ASSERT_EQ(without.size(), so.size()) << "the same count of hints";
    ASSERT_GE(without.size(), 2u);
    EXPECT_EQ(empty.overflows(), "");
    EXPECT_EQ(full.overflows(), "");
    const std::string& a = without[without.size() - 2];
    const std::string& b = so[so.size() - 2];
    EXPECT_EQ(a.find("F2"), std::string::npos) << a;
    EXPECT_NE(a.find("posledna rada"), std::string::npos) << a;
    EXPECT_NE(b.find("F2"), std::string::npos) << b;
}

// Hints already read are not taken back: the window opens again at the last.
TEST(ExtrasHints, TheWindowOpensAgainAtTheLastHintRead) {
    Game h(" <F3><Enter><Esc>z <F3><Esc>");
    std::vector<std::string> r = h.hints();
    ASSERT_EQ(r.size(), 2u);
    // The hint each window opened with.
    std::vector<std::string> opened;
    const std::vector<con::Screen>& v = h.vb.shown;
    for (size_t i = 0; i < v.size(); ++i)
        if (shows_hints(v[i]) && (i == 0 || !shows_hints(v[i - 1])))
            opened.push_back(hint_of(v[i]));
    EXPECT_EQ(opened, (std::vector<std::string>{r[0], r[1]})) << "after the book, the second";
    EXPECT_EQ(kalmir::hint_count(-1), 0);
    EXPECT_EQ(kalmir::hint_count(kalmir::kSteps), 0);
}

// The doorman answered right at the first try, by a player who knows his
// password and his boss already: the hints move on as they do after the
// road's wrong passwords and the doorman's letter.
TEST(ExtrasHints, TheDoormanAnsweredRightAtOnceMovesTheHintsOn) {
    Game at_once(keys_to("the ministry: the doorman") + "t824335river<Enter>glen dexter<Enter> " +
                 kReadAll);
    Game road_s(keys_to("the doorman's letter") + kReadAll);
    ASSERT_FALSE(road_s.hints().empty());
    EXPECT_EQ(at_once.hints(), road_s.hints());
}

// Hints read at the menu's last wait before the player quits are kept with
// the save: the next start, going on with the story, opens the window at
// the hint last read, as it stood when the player left.
TEST(ExtrasHints, HintsReadAtTheLastMenuWaitAreSaved) {
    const test::TempFolder dir("kalmir-hints-save");
    const std::vector<std::string> save = {"--save", dir.path() + "/save"};
    const e2e::Run read = e2e::play(keys_to(1) + "<F3><Enter>", false, false, {"--no-save"});
    ASSERT_EQ(e2e::play(keys_to(1) + "<F3><Enter><Esc><Esc>a", false, false, save).status, 0);
    const e2e::Run again = e2e::play(" a<F3>", false, false, save);
    EXPECT_EQ(e2e::area(again, kX0, kY0, kX1, kY1), e2e::area(read, kX0, kY0, kX1, kY1));
}

// After the ending, back at the menu just before the bank: the story has the
// thief's account from GUS TREMAINE's line, and the hints open at the
// transfer, as they did at that menu before the bank was called.
TEST(ExtrasHints, BackBeforeTheEndingTheHintsAreAboutTheTransfer) {
    const test::TempFolder dir("kalmir-hints-end");
    const std::vector<std::string> save = {"--save", dir.path() + "/save"};
    const std::string before_the_bank = keys_to("GUS TREMAINE");
    const e2e::Run then = e2e::play(before_the_bank + "<F3>", false, false, {"--no-save"});
    ASSERT_EQ(e2e::play(keys_to(road().size()) + " ", false, false, save).status, 0);
    const e2e::Run back = e2e::play(" a<F3>", false, false, save);
    EXPECT_EQ(e2e::area(back, kX0, kY0, kX1, kY1), e2e::area(then, kX0, kY0, kX1, kY1));
    EXPECT_TRUE(then.shows(" Linka GUS TREMAINE ti dala cislo")) << then.out;
}

// States where the hints once went wrong, one row for each fault found:
// what the first hint there is about, what some hint must say, and what no
// hint may say. `clear` empties the notebook before F3, as a notebook that
// dropped its oldest entries would be.
struct Fault {
    const char* label;
    std::string keys;  // from the start to the wait where F3 is pressed
    std::string first, some, never;
    bool clear = false;
};

std::vector<Fault> faults() {
    const std::string doorman_record = keys_to("the doorman's record number");
    std::string bank = road().back().keys;
    bank.replace(bank.find("tnv 13397"), 9, "roy 1");
    const std::string five_calls = e2e::rep("t111111waldo pembroke<Enter> ", 3);
    return {
        {"1 a message while it plays is heard, no longer waiting", keys_to(1) + "o", "RUPERT ma",
         "GALLOP", "Menu hlasi"},
        {"2 the doorman's name wanted after his password, right at the first try",
         keys_to("the ministry: the doorman") + "t824335river<Enter>", "Linka vzala heslo",
         "GLEN DEXTER", "nepoznas"},
        {"3 the ministry's record number wanted after its code",
         doorman_record + "t777777" + code_after(doorman_record) + "<Enter>", "UE 06506839",
         "UE 06506839", "10 je a"},
        {"4 the ministry's prompt while the number waits on the machine",
         keys_to("the doorman's number") + "t777777", "Tento hovor ti teraz nepomoze", "stlac O",
         "nemas co hladat"},
        {"4 the ministry's prompt with both cards seen",
         keys_to("the ministry: the thief") + "t777777", "Tento hovor ti teraz nepomoze", "CU 9557",
         "nemas co hladat"},
        {"5 IBM's extension, the doorman's name on the screen", keys_to("MILAN") + "t233482",
         "stlac Enter", "RKMED RMAXML", "233-482"},
        {"5 the post office's name, the extension taken", keys_to("ROSA") + "t222333a970<Enter>",
         "ROSA ta pokladala za MILANA", "GUS TREMAINE", "klapku"},
        {"7 after MILAN's news the story's own lead, ROSA NELL", keys_to("MILAN"), "ROSU NELL",
         "ROSA NELL", "IBM-PC"},
        {"7 a message waits on the way to IBM", keys_to("MILAN") + "t111111rosa nell<Enter> ",
         "Menu hlasi", "stlac O", "IBM-PC"},
        {"8 the thief asked for at the fifth call or later",
         keys_to("the doorman's letter") + five_calls, "GLEN KESLER", "hned po hovore",
         "po tvojom stvrtom"},
        {"8 more calls to directory assistance: counted, no time", keys_to("FRED as the thief"),
         "po tvojom piatom hovore", "Zatial si ich mal: 4", "casu"},
        {"9 the advice for a missed clue names it", keys_to(2), "RUPERT ma",
         "Ak si prehliadol RUPERTOV odkaz", "Ak si to"},
        {"10 the code at the ministry's prompt spelt by the plain step", doorman_record + "t777777",
         "Kod je pat cisel", "Kod na obrazovke znamena heslo " + code_after(doorman_record),
         "nemas co hladat"},
        {"11 the losing ending tells the way back", keys_to(road().size() - 2) + bank,
         "Priatelia peniaze nedostali", "Hrat znova ?", "GALLOP"},
        {"12 a notebook without the doorman's card: his card still seen",
         keys_to("the ministry: the doorman"), "Karta ti prezradila", "824-335", "UE 06506839",
         true},
        {"12 a notebook without IBM's reply: the doorman still named", keys_to("IBM"),
         "Vratnik z IBM sa predstavil", "RKMED RMAXML", "233-482", true},
    };
}

TEST(ExtrasHints, TheFaultsFoundHintAsTheStoryStands) {
    for (const Fault& f : faults()) {
        SCOPED_TRACE(f.label);
        const std::string read = e2e::rep("<Enter>", 12) + "<Esc>";
        Game h = f.clear ? Game(f.keys, read) : Game(f.keys + "<F3>" + read);
        const std::vector<std::string> r = h.hints();
        ASSERT_FALSE(r.empty());
        EXPECT_NE(r.front().find(f.first), std::string::npos) << r.front();
        bool some = false;
        for (const std::string& x : r) {
            some = some || x.find(f.some) != std::string::npos;
            EXPECT_EQ(x.find(f.never), std::string::npos) << f.never << " in: " << x;
        }
        EXPECT_TRUE(some) << f.some << " in none of " << r.size()
                          << " hints, the last: " << r.back();
        EXPECT_EQ(h.overflows(), "");
    }
}

// The additions' own questions, where a save is kept: the hint explains
// the question asked, not the story's first step.
TEST(ExtrasHints, TheSavedGamesQuestionsAreExplained) {
    const test::TempFolder dir("kalmir-hints-ask");
    const std::vector<std::string> save = {"--save", dir.path() + "/save"};
    ASSERT_EQ(e2e::play(keys_to(3) + "<Esc>a", false, false, save).status, 0);
    const e2e::Run saved = e2e::play(" <F3>", false, false, save);
    EXPECT_TRUE(saved.shows("Hra sa uklada sama.")) << saved.out;
    EXPECT_FALSE(saved.shows("Zacni telefonom")) << saved.out;
    ASSERT_EQ(e2e::play(" a" + keys_to(road().size()).substr(keys_to(3).size()) + " n", false,
                        false, save)
                  .status,
              0);
    const e2e::Run before = e2e::play(" <F3>", false, false, save);
    EXPECT_TRUE(before.shows("Tato hra sa uz skoncila.")) << before.out;
    EXPECT_FALSE(before.shows("Zacni telefonom")) << before.out;
}

// In the line mode the last hint is told once: Enter or F3 there change
// nothing, so nothing is told again.
TEST(ExtrasHints, TheLastHintIsToldOnceInTheLineMode) {
    const std::vector<std::string> l =
        e2e::heard(" <F3>" + e2e::rep("<Enter>", 6) + "<F3><F3>", {}).lines;
    int told = 0;
    for (const std::string& x : l)
        told += x.find("V menu stlac T, vytoc 111-111") != std::string::npos;
    EXPECT_EQ(told, 1);
}

// F3 in the window shows the next hint, as Enter does and as its key row
// says ("Enter alebo F3: dalsia rada").
TEST(ExtrasHints, F3InTheWindowShowsTheNextHintAsEnterDoes) {
    Game enter(" <F3><Enter><Enter><Esc>"), f3(" <F3><F3><F3><Esc>");
    ASSERT_EQ(enter.hints().size(), 3u);
    EXPECT_EQ(f3.hints(), enter.hints());
}

// Both endings have their word too, and --classic knows no F3.
TEST(ExtrasHints, TheEndingsAndTheClassicGame) {
    std::string bank = road().back().keys;
    const size_t target = bank.find("tnv 13397");
    ASSERT_NE(target, std::string::npos);
    const std::string elsewhere = keys_to(road().size() - 2) + bank.substr(0, target) + "roy 1" +
                                  bank.substr(target + 9) + kReadAll;
    struct Case {
        std::string keys;
        short ending;
        const char* says;
    } cases[] = {{keys_to(road().size()) + kReadAll, 1, "Dokazal si to"},
                 {elsewhere, 2, "Hrat znova ?"}};
    for (const Case& c : cases) {
        Game h(c.keys);
        EXPECT_EQ(h.story.koniec, c.ending);
        ASSERT_FALSE(h.hints().empty());
        EXPECT_NE(h.hints().back().find(c.says), std::string::npos) << h.hints().back();
        EXPECT_EQ(h.overflows(), "");
    }
    e2e::Run classic = e2e::exec_kalmir({"--headless", "--classic", "--keys", " <F3>"});
    EXPECT_FALSE(classic.shows("Napoveda"));
}

}  // namespace
