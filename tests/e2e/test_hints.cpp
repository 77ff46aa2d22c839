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
#include "tests/support/cells.h"
#include "tests/support/recorder.h"
#include "tests/support/temp_folder.h"

namespace {

// The hints' window: its text area, the row that tells how many remain and
// the row of its keys.
constexpr int kX0 = 13, kY0 = 13, kX1 = 67, kY1 = 21;
constexpr int kZostava = kY1 - 1;
// Enough Enters to read every hint of a step, then Esc closes.
const std::string kCitaj = "<F3>" + e2e::rep("<Enter>", 12) + "<Esc>";

// Columns x0..x1 of row y of a screen.
std::string text(const con::Screen& s, int y, int x0, int x1) {
    return test::row_text(s, y, x0, x1);
}

// Rows of the hints' window whose last column holds text: a line that did not
// fit the window ("" when all fit).
std::string presahuje(const con::Screen& s) {
    std::string r;
    for (int y = kY0; y <= kY1; ++y)
        if (s.cell[y - 1][kX1 - 1].ch != ' ') r += std::to_string(y) + " ";
    return r;
}

// True when the screen shows the hints' window.
bool okno(const con::Screen& s) {
    return text(s, kY0 - 1, kX0, kX1).find("Napoveda") != std::string::npos;
}

// The hint a window shows, its rows joined by single blanks.
std::string rada(const con::Screen& s) {
    std::string r;
    for (int y = kY0; y < kZostava; ++y) r += text(s, y, kX0, kX1) + " ";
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
// With `bez_zapisnika`, the notebook is then emptied, and the hints' window
// opens where the game stopped, with those keys. Every game begins afresh:
// none reads or writes a saved story.
struct Hra {
    test::Recorder vb;
    State koniec{};
    explicit Hra(const std::string& script, const std::string& bez_zapisnika = "") {
        kalmir::GameOptions o;
        o.no_save = true;
        kalmir::set_game_options(o);
        {
            test::InProcess game(vb);
            std::string err;
            EXPECT_TRUE(game.keys(script, &err)) << err;
            game.play(kalmir::play);
            if (!bez_zapisnika.empty()) {
                kalmir::notebook.clear();
                EXPECT_TRUE(game.keys(bez_zapisnika, &err)) << err;
                game.play(kalmir::show_hints);
            }
            koniec = test::take_state();
        }
        kalmir::set_game_options(kalmir::GameOptions{});
    }
    // The lines that did not fit, over every screen of the hints' window.
    std::string presahy() const {
        std::string r;
        for (const con::Screen& s : vb.shown)
            if (okno(s) && !presahuje(s).empty()) r += rada(s) + "\n";
        return r;
    }
    // Every hint the window showed, in order, each once.
    std::vector<std::string> rady() const {
        std::vector<std::string> r;
        for (const con::Screen& s : vb.shown)
            if (okno(s) && (r.empty() || r.back() != rada(s))) r.push_back(rada(s));
        return r;
    }
    // The pauses and tones of the log, with their times.
    std::vector<std::string> zvuky() const {
        std::vector<std::string> r;
        for (const con::LogEntry& e : vb.log())
            if (e.kind != con::LogEntry::present)
                r.push_back(std::to_string(e.kind) + " " + std::to_string(e.at) + " " +
                            std::to_string(e.value));
        return r;
    }
};

// The ministry's entry code that the game shows after the keys `pred` and a
// call to the ministry, as a player reads it off the screen.
std::string kod(const std::string& pred) {
    Hra h(pred + "t777777");
    e2e::Run run;
    for (int y = 1; y <= con::kRows; ++y)
        run.rows.push_back(text(h.vb.shown.back(), y, 1, con::kCols));
    return e2e::ministry_code(run);
}

// One call (or one playback) of the road: its keys from the menu back to the
// menu, what the last hint before it must name, and the clues it hands out.
struct Usek {
    const char* co;
    const char* meno;
    std::vector<const char*> stopy;
    std::string keys = "";  // the road's
};

// The winning road, up to the ending shown, step by step (tests/support/road.h).
std::vector<Usek> cesta() {
    std::vector<Usek> c = {
        {"the introduction", "", {}},
        {"directory assistance", "111-111", {}},
        {"RUPERT's message", "stlac O", {"GALLOP"}},
        {"RUPERT", "GALLOP", {"TNV 13397", "LANTERNS"}},
        {"MILAN, a wrong password", "243-815", {}},
        {"MILAN's password", "stlac O", {"PLOVER"}},
        {"MILAN", "PLOVER", {"ROSA NELL"}},
        {"IBM", "233-482", {"RKMED RMAXML"}},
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

const std::vector<Usek>& road() {
    static const std::vector<Usek> c = cesta();
    return c;
}

// The road's keys up to and with segment n.
std::string po(size_t n) {
    std::string k;
    for (size_t i = 0; i <= n && i < road().size(); ++i) k += road()[i].keys;
    return k;
}

// The road's keys up to and with the segment that `co` names.
std::string po(const std::string& co) {
    std::string k;
    for (const Usek& u : road()) {
        k += u.keys;
        if (u.co == co) return k;
    }
    ADD_FAILURE() << "no segment " << co;
    return k;
}

TEST(ExtrasHints, TheRoadArrivesAtTheFriendsThanks) {
    Hra h(po(road().size()));
    EXPECT_EQ(h.koniec.koniec, 1) << "the road as played here wins";
}

// At every stage the last hint names the next step, no hint names a clue
// that the game has not shown yet (the next call's among them), the count of
// what remains goes down to the last hint, every line fits, and the story is
// as without the hints.
TEST(ExtrasHints, EachStageHintsAtItsNextStepOnly) {
    const std::vector<Usek>& c = road();
    for (size_t n = 0; n + 1 < c.size(); ++n) {
        const Usek& next = c[n + 1];
        SCOPED_TRACE(std::string("before ") + next.co);
        Hra bez(po(n));
        Hra s(po(n) + kCitaj);
        EXPECT_EQ(s.koniec, bez.koniec) << "the hints changed the story";
        EXPECT_EQ(s.zvuky(), bez.zvuky()) << "the hints paused or sounded";
        std::vector<std::string> r = s.rady();
        ASSERT_FALSE(r.empty());
        EXPECT_NE(r.back().find(next.meno), std::string::npos) << r.back();
        for (size_t later = n + 1; later < c.size(); ++later)
            for (const char* stopa : c[later].stopy)
                for (const std::string& h : r)
                    EXPECT_EQ(h.find(stopa), std::string::npos) << stopa << " in: " << h;
        // What remains, then the last; and nothing drawn in the area's last
        // column, so no line wrapped.
        std::vector<std::string> zostava;
        for (const con::Screen& sc : s.vb.shown) {
            if (!okno(sc)) continue;
            if (zostava.empty() || zostava.back() != text(sc, kZostava, kX0, kX1))
                zostava.push_back(text(sc, kZostava, kX0, kX1));
        }
        EXPECT_EQ(s.presahy(), "");
        ASSERT_EQ(zostava.size(), r.size());
        for (size_t i = 0; i < r.size(); ++i) {
            const size_t left = r.size() - 1 - i;
            std::string want = left > 0 ? " Zostavajuce rady: " + std::to_string(left)
                                        : std::string(" Toto je posledna rada.");
            EXPECT_EQ(zostava[i].substr(0, want.size()), want) << i;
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
    const std::vector<Usek>& c = road();
    for (size_t n = 1; n < c.size(); ++n) {
        SCOPED_TRACE(std::string("after ") + c[n].co);
        bool still = false;
        for (const char* k : kStill) still = still || c[n].co == std::string(k);
        Hra before(po(n - 1) + kCitaj), after(po(n - 1) + kCitaj + c[n].keys + "<F3><Esc>");
        ASSERT_FALSE(after.rady().empty());
        const std::vector<std::string> was = before.rady();
        const bool seen = std::find(was.begin(), was.end(), after.rady().back()) != was.end();
        EXPECT_EQ(seen, still) << after.rady().back();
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
    for (const Usek& u : road()) {
        if (u.co != std::string("the ministry: the doorman")) k += u.keys;
        if (u.co == std::string("the doorman's password")) break;
    }
    return k;
}

std::vector<Side> side_stages() {
    const std::string doorman_record = po("the doorman's record number");
    return {
        {"the doorman took the password, not the name",
         po("the doorman, rieka") + "t824335river<Enter>nobody<Enter> ",
         "Linka vzala heslo",
         "GLEN DEXTER",
         {}},
        {"the doorman's card not seen",
         without_the_card(),
         "len so svojim sefom",
         "UE 06506839",
         {"GLEN DEXTER"}},
        {"the doorman's card not seen, his password taken",
         without_the_card() + "t824335river<Enter>nobody<Enter> ",
         "len so svojim sefom",
         "UE 06506839",
         {"GLEN DEXTER"}},
        {"the thief not asked for yet",
         po("the doorman's letter"),
         "GLEN KESLER",
         "GLEN KESLER",
         {"nezalezi", "niekoho ineho"}},
        {"the thief asked for before the fourth call",
         po("the doorman's letter") + "t111111glen kesler<Enter> ",
         "Priatelia uz vedia",
         "nezalezi",
         {}},
        {"the ministry's prompt at the start",
         " t777777",
         "10 je a",
         "nemas co hladat",
         {"UE 06506839", "KH 89627840"}},
        {"the ministry's prompt for the doorman's card",
         doorman_record + "t777777",
         "10 je a",
         "UE 06506839",
         {"GLEN DEXTER"}},
        {"the ministry's prompt for the thief's card",
         po("the thief's record number") + "t777777",
         "10 je a",
         "KH 89627840",
         {"CU 9557"}},
        {"the doorman's card on the screen",
         doorman_record + "t777777" + kod(doorman_record) + "<Enter>ue 06506839<Enter>",
         "Karta ti prezradila",
         "824-335",
         {}},
    };
}

TEST(ExtrasHints, StagesOffTheRoadHintAtWhatTheStoryLeftUndone) {
    for (const Side& c : side_stages()) {
        SCOPED_TRACE(c.label);
        Hra h(c.keys + kCitaj);
        const std::vector<std::string> r = h.rady();
        ASSERT_FALSE(r.empty());
        EXPECT_NE(r.front().find(c.first), std::string::npos) << r.front();
        EXPECT_NE(r.back().find(c.last), std::string::npos) << r.back();
        for (const char* w : c.never)
            for (const std::string& x : r)
                EXPECT_EQ(x.find(w), std::string::npos) << w << " in: " << x;
        EXPECT_EQ(h.presahy(), "");
    }
}

// The road's segment in English keys: a message is played with m, the post
// office's question answered with y.
std::string po_anglicky(const Usek& u) {
    std::string k = u.keys;
    if (k.rfind("o ", 0) == 0) k[0] = 'm';
    const size_t posta = k.find("t222333a");
    if (posta != std::string::npos) k[posta + 7] = 'y';
    return k;
}

// What the last hint before segment u names in English: the values stay,
// the keys are the English ones.
std::string meno_anglicky(const Usek& u) {
    const std::string m = u.meno;
    if (m == "stlac O") return "Press M";
    if (m == "970") return "yes (y), extension 970";
    return m;
}

// The clues of segment u as the English texts give them: RUPERT names the
// doorman's password by the Spanish word.
std::vector<std::string> stopy_anglicky(const Usek& u) {
    std::vector<std::string> r;
    for (const char* s : u.stopy) r.push_back(std::string(s) == "rieka" ? " rio" : s);
    return r;
}

// The hints' window of a headless run: its hint (rows joined by single
// blanks), the row of what remains, and whether the window is there with
// no line in its last column.
struct OknoEn {
    std::string rada, zostava;
    bool cele;
};

OknoEn okno_en(const e2e::Run& r) {
    OknoEn o{"", r.at(kX0, kZostava, kX1 - kX0 + 1), true};
    std::string t;
    for (int y = kY0; y < kZostava; ++y) t += r.at(kX0, y, kX1 - kX0 + 1) + " ";
    for (char c : t)
        if (c != ' ' || (!o.rada.empty() && o.rada.back() != ' ')) o.rada += c;
    while (!o.rada.empty() && o.rada.back() == ' ') o.rada.pop_back();
    o.cele = r.at(kX0, kY0 - 1, kX1 - kX0 + 1).find("Hints") != std::string::npos;
    for (int y = kY0; y <= kY1; ++y) o.cele = o.cele && r.at(kX1, y, 1) == " ";
    return o;
}

// In English, at every stage of the road played with the English keys, the
// last hint names the next step as an English player types it, no hint
// names a clue not yet shown, the count of what remains reads in English,
// and every line fits the window.
TEST(ExtrasHints, EnglishHintsNameWhatAnEnglishPlayerTypes) {
    const std::vector<Usek>& c = road();
    std::string pred;
    for (size_t n = 0; n + 1 < c.size(); ++n) {
        pred += po_anglicky(c[n]);
        const Usek& next = c[n + 1];
        SCOPED_TRACE(std::string("before ") + next.co);
        std::vector<std::string> rady;
        for (int i = 0; i < 12; ++i) {
            e2e::Run r =
                e2e::play(pred + "<F3>" + e2e::rep("<Enter>", i), false, false, {"--lang", "en"});
            const OknoEn o = okno_en(r);
            ASSERT_TRUE(o.cele) << "hint " << i << ": the window, every line short of its edge";
            rady.push_back(o.rada);
            if (o.zostava.rfind(" This is the last hint.", 0) == 0) break;
            EXPECT_EQ(o.zostava.rfind(" Hints left: ", 0), 0u) << o.zostava;
        }
        ASSERT_FALSE(rady.empty());
        EXPECT_NE(rady.back().find(meno_anglicky(next)), std::string::npos) << rady.back();
        for (size_t later = n + 1; later < c.size(); ++later)
            for (const std::string& stopa : stopy_anglicky(c[later]))
                for (const std::string& h : rady)
                    EXPECT_EQ(h.find(stopa), std::string::npos) << stopa << " in: " << h;
    }
}

// F3 at every menu wait, every hint read: the same game, wait for wait.
TEST(ExtrasHints, TheRoadPlaysTheSameWithEveryHintRead) {
    std::string bez, s;
    for (const Usek& u : road()) {
        bez += u.keys;
        s += u.keys + kCitaj;
    }
    bez += " ";  // the ending's key
    s += " ";
    Hra a(bez), b(s);
    EXPECT_EQ(a.koniec.koniec, 1);
    EXPECT_EQ(b.koniec, a.koniec);
    EXPECT_EQ(b.zvuky(), a.zvuky()) << "every pause and tone at the same time";
    // The screens without the hints' windows are the same screens, and the
    // one after each window is the one before it, window, colour and cursor
    // with it.
    auto bez_okien = [](const std::vector<con::Screen>& v) {
        std::vector<con::Screen> r;
        for (const con::Screen& x : v)
            if (!okno(x) && (r.empty() || std::memcmp(&r.back(), &x, sizeof x) != 0))
                r.push_back(x);
        return r;
    };
    std::vector<con::Screen> sa = bez_okien(a.vb.shown), sb = bez_okien(b.vb.shown);
    ASSERT_EQ(sa.size(), sb.size());
    for (size_t i = 0; i < sa.size(); ++i)
        EXPECT_EQ(std::memcmp(&sa[i], &sb[i], sizeof sa[i]), 0) << "screen " << i;
    int okna = 0;
    const std::vector<con::Screen>& v = b.vb.shown;
    for (size_t i = 1; i + 1 < v.size(); ++i) {
        if (!okno(v[i]) || okno(v[i - 1])) continue;
        ++okna;
        size_t j = i;
        while (j < v.size() && okno(v[j])) ++j;
        ASSERT_LT(j, v.size());
        EXPECT_EQ(std::memcmp(&v[i - 1], &v[j], sizeof v[j]), 0) << "window " << okna;
    }
    EXPECT_EQ(okna, static_cast<int>(road().size())) << "a window at every menu wait";
}

// The same through the headless run: the same screen, attributes, cursor
// and log of pauses and tones, byte for byte.
TEST(ExtrasHints, HeadlessRoadWithHintsEndsAsWithout) {
    std::string bez, s;
    for (const Usek& u : road()) {
        bez += u.keys;
        s += u.keys + kCitaj;
    }
    e2e::Run a = e2e::play(bez + " ", true, true), b = e2e::play(s + " ", true, true);
    EXPECT_TRUE(a.shows("blahozelame")) << "the ending";
    EXPECT_EQ(b.out, a.out);
    e2e::Run c = e2e::play(po(3) + "<F3>", true);
    EXPECT_TRUE(c.shows("Napoveda")) << "the window opens in the headless run";
}

// A question box keeps what was typed and its cursor; the answer goes on.
TEST(ExtrasHints, APromptGoesOnWhereItWas) {
    Hra h(" t111111mil" + kCitaj + "an orr<Enter>");
    const std::vector<con::Screen>& v = h.vb.shown;
    size_t i = 0;
    while (i < v.size() && !okno(v[i])) ++i;
    ASSERT_LT(i, v.size());
    ASSERT_GT(i, 0u);
    size_t j = i;
    while (j < v.size() && okno(v[j])) ++j;
    ASSERT_LT(j, v.size());
    EXPECT_EQ(std::memcmp(&v[i - 1], &v[j], sizeof v[j]), 0) << "the box, its text, the cursor";
    EXPECT_FALSE(v[j].cursor_start & 0x20) << "the prompt's cursor is shown again";
    EXPECT_NE(text(v.back(), 10, 10, 60).find("   - telefon 243-815"), std::string::npos)
        << "MILAN ORR, whole";
}

// The advice for a missed message: the notebook when it holds the clue (as
// it does once the message was played), else that the last hint tells it.
TEST(ExtrasHints, AMissedMessageSendsToTheNotebookWhenItHoldsIt) {
    const std::string citaj = e2e::rep("<Enter>", 12) + "<Esc>";
    Hra prazdny(po(2), citaj), plny(po(2) + "<F3>" + citaj);
    std::vector<std::string> bez = prazdny.rady(), so = plny.rady();
    ASSERT_EQ(bez.size(), so.size()) << "the same count of hints";
    ASSERT_GE(bez.size(), 2u);
    EXPECT_EQ(prazdny.presahy(), "");
    EXPECT_EQ(plny.presahy(), "");
    const std::string& a = bez[bez.size() - 2];
    const std::string& b = so[so.size() - 2];
    EXPECT_EQ(a.find("F2"), std::string::npos) << a;
    EXPECT_NE(a.find("posledna rada"), std::string::npos) << a;
    EXPECT_NE(b.find("F2"), std::string::npos) << b;
}

// Hints already read are not taken back: the window opens again at the last.
TEST(ExtrasHints, TheWindowOpensAgainAtTheLastHintRead) {
    Hra h(" <F3><Enter><Esc>z <F3><Esc>");
    std::vector<std::string> r = h.rady();
    ASSERT_EQ(r.size(), 2u);
    // The hint each window opened with.
    std::vector<std::string> opened;
    const std::vector<con::Screen>& v = h.vb.shown;
    for (size_t i = 0; i < v.size(); ++i)
        if (okno(v[i]) && (i == 0 || !okno(v[i - 1]))) opened.push_back(rada(v[i]));
    EXPECT_EQ(opened, (std::vector<std::string>{r[0], r[1]})) << "after the book, the second";
    EXPECT_EQ(kalmir::hint_count(-1), 0);
    EXPECT_EQ(kalmir::hint_count(kalmir::kSteps), 0);
}

// The doorman answered right at the first try, by a player who knows his
// password and his boss already: the hints move on as they do after the
// road's wrong passwords and the doorman's letter.
TEST(ExtrasHints, TheDoormanAnsweredRightAtOnceMovesTheHintsOn) {
    Hra at_once(po("the ministry: the doorman") + "t824335river<Enter>glen dexter<Enter> " +
                kCitaj);
    Hra road_s(po("the doorman's letter") + kCitaj);
    ASSERT_FALSE(road_s.rady().empty());
    EXPECT_EQ(at_once.rady(), road_s.rady());
}

// Hints read at the menu's last wait before the player quits are kept with
// the save: the next start, going on with the story, opens the window at
// the hint last read, as it stood when the player left.
TEST(ExtrasHints, HintsReadAtTheLastMenuWaitAreSaved) {
    const test::TempFolder dir("kalmir-hints-save");
    const std::vector<std::string> save = {"--save", dir.path() + "/save"};
    const e2e::Run read = e2e::play(po(1) + "<F3><Enter>", false, false, {"--no-save"});
    ASSERT_EQ(e2e::play(po(1) + "<F3><Enter><Esc><Esc>a", false, false, save).status, 0);
    const e2e::Run again = e2e::play(" a<F3>", false, false, save);
    EXPECT_EQ(e2e::area(again, kX0, kY0, kX1, kY1), e2e::area(read, kX0, kY0, kX1, kY1));
}

// After the ending, back at the menu just before the bank: the story has the
// thief's account from GUS TREMAINE's line, and the hints open at the
// transfer, as they did at that menu before the bank was called.
TEST(ExtrasHints, BackBeforeTheEndingTheHintsAreAboutTheTransfer) {
    const test::TempFolder dir("kalmir-hints-end");
    const std::vector<std::string> save = {"--save", dir.path() + "/save"};
    const std::string before_the_bank = po("GUS TREMAINE");
    const e2e::Run then = e2e::play(before_the_bank + "<F3>", false, false, {"--no-save"});
    ASSERT_EQ(e2e::play(po(road().size()) + " ", false, false, save).status, 0);
    const e2e::Run back = e2e::play(" a<F3>", false, false, save);
    EXPECT_EQ(e2e::area(back, kX0, kY0, kX1, kY1), e2e::area(then, kX0, kY0, kX1, kY1));
    EXPECT_TRUE(then.shows(" Linka GUS TREMAINE ti dala cislo")) << then.out;
}

// A save of the version before the half-done steps had rows of their own,
// with every hint read, still loads: no row has fewer hints than it had.
TEST(ExtrasHints, ASaveWithEveryHintOfTheFirstStepsReadStillLoads) {
    const unsigned char read[] = {3, 2, 4, 3, 2, 3, 4, 2, 7, 2, 6, 4, 2, 3, 5, 2, 2, 6, 3, 5, 1, 1};
    kalmir::reset_game();
    kalmir::SavedStory u;
    ASSERT_TRUE(kalmir::take_story(&u));
    std::copy(std::begin(read), std::end(read), u.hints_seen);
    kalmir::SavedStory back;
    EXPECT_STREQ(kalmir::unpack_save(kalmir::pack_save(u), &back), nullptr);
    EXPECT_EQ(std::memcmp(back.hints_seen, u.hints_seen, sizeof u.hints_seen), 0);
}

// F3 in the window shows the next hint, as Enter does and as its key row
// says ("Enter alebo F3: dalsia rada").
TEST(ExtrasHints, F3InTheWindowShowsTheNextHintAsEnterDoes) {
    Hra enter(" <F3><Enter><Enter><Esc>"), f3(" <F3><F3><F3><Esc>");
    ASSERT_EQ(enter.rady().size(), 3u);
    EXPECT_EQ(f3.rady(), enter.rady());
}

// Both endings have their word too, and --classic knows no F3.
TEST(ExtrasHints, TheEndingsAndTheClassicGame) {
    std::string bank = road().back().keys;
    const size_t target = bank.find("tnv 13397");
    ASSERT_NE(target, std::string::npos);
    const std::string elsewhere =
        po(road().size() - 2) + bank.substr(0, target) + "roy 1" + bank.substr(target + 9) + kCitaj;
    struct Case {
        std::string keys;
        short ending;
        const char* says;
    } cases[] = {{po(road().size()) + kCitaj, 1, "Dokazal si to"},
                 {elsewhere, 2, "TNV 13397 s heslom LANTERNS"}};
    for (const Case& c : cases) {
        Hra h(c.keys);
        EXPECT_EQ(h.koniec.koniec, c.ending);
        ASSERT_FALSE(h.rady().empty());
        EXPECT_NE(h.rady().back().find(c.says), std::string::npos) << h.rady().back();
        EXPECT_EQ(h.presahy(), "");
    }
    e2e::Run classic = e2e::exec_kalmir({"--headless", "--classic", "--keys", " <F3>"});
    EXPECT_FALSE(classic.shows("Napoveda"));
}

}  // namespace
