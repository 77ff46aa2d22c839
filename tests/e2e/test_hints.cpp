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

#include <cstdlib>
#include <cstring>
#include <iterator>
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
#include "tests/support/reset.h"
#include "extras/notebook.h"
#include "extras/options.h"
#include "tests/e2e/harness.h"
#include "tests/unit/recorder.h"

namespace {

// The hints' window: its text area, the row that tells how many remain and
// the row of its keys.
constexpr int kX0 = 13, kY0 = 13, kX1 = 67, kY1 = 21;
constexpr int kZostava = kY1 - 1;
// Enough Enters to read every hint of a step, then Esc closes.
const std::string kCitaj = "<F3>" + e2e::rep("<Enter>", 12) + "<Esc>";

// Gives the program (and the game in this process) a state folder of its
// own, so that nothing it keeps lands in the player's.
void svoj_stav() {
    static bool done = false;
    if (done) return;
    done = true;
    static char dir[] = "/tmp/kalmir-hints-XXXXXX";
    if (mkdtemp(dir) != nullptr) setenv("XDG_STATE_HOME", dir, 1);
}

// Columns x0..x1 of row y of a screen.
std::string text(const con::Screen& s, int y, int x0, int x1) {
    std::string r;
    for (int x = x0; x <= x1; ++x) r += static_cast<char>(s.cell[y - 1][x - 1].ch);
    return r;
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
struct State {
    short sprava[std::size(kalmir::sprava)];
    short odkaz;
    char textodk[std::size(kalmir::textodk)][std::size(kalmir::textodk[0])];
    short koniec;
    char cislo[std::size(kalmir::cislo)];
    bool operator==(const State& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

State stav() {
    State s;
    std::memset(&s, 0, sizeof s);
    std::memcpy(s.sprava, kalmir::sprava, sizeof s.sprava);
    s.odkaz = kalmir::odkaz;
    std::memcpy(s.textodk, kalmir::textodk, sizeof s.textodk);
    s.koniec = kalmir::koniec;
    std::memcpy(s.cislo, kalmir::cislo, sizeof s.cislo);
    return s;
}

// One game in this process from a fresh start, with the keys of `script`
// in the headless run's notation, until they are used up or the game ends.
// With `bez_zapisnika`, the notebook is then emptied, and the hints' window
// opens where the game stopped, with those keys. Every game begins afresh:
// none reads or writes a saved story.
struct Hra {
    test::Recorder vb;
    State koniec{};
    explicit Hra(const std::string& script, const std::string& bez_zapisnika = "") {
        svoj_stav();
        kalmir::reset_game();
        kalmir::GameOptions o;
        o.no_save = true;
        kalmir::set_game_options(o);
        std::string err;
        EXPECT_TRUE(con::parse_keys(script, vb, &err)) << err;
        con::set_backend(&vb);
        try {
            kalmir::play();
        } catch (const con::NoMoreKeys&) {
        }
        if (!bez_zapisnika.empty()) {
            kalmir::notebook.clear();
            EXPECT_TRUE(con::parse_keys(bez_zapisnika, vb, &err)) << err;
            try {
                kalmir::show_hints();
            } catch (const con::NoMoreKeys&) {
            }
        }
        koniec = stav();
        kalmir::set_game_options(kalmir::GameOptions{});
        con::set_backend(nullptr);
        kalmir::reset_game();
        kalmir::notebook.clear();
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

// The ministry's entry code as a player reads it after the keys of `pred`
// and a call to the ministry.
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
    std::string keys;
    const char* meno;
    std::vector<const char*> stopy;
};

// The winning road, up to the ending shown.
std::vector<Usek> cesta() {
    std::vector<Usek> c = {
        {"the introduction", " ", "", {}},
        {"directory assistance", "t111111rupert slade<Enter> ", "111-111", {}},
        {"RUPERT's message", "o ", "stlac O", {"GALLOP"}},
        {"RUPERT", "t812224gallop<Enter> ", "GALLOP", {"TNV 13397", "LANTERNS"}},
        {"MILAN, a wrong password", "t243815heslo<Enter> ", "243-815", {}},
        {"MILAN's password", "o ", "stlac O", {"PLOVER"}},
        {"MILAN", "t243815plover<Enter> ", "PLOVER", {"ROSA NELL"}},
        {"IBM", "t2334821<Enter> ", "233-482", {"RKMED RMAXML"}},
        {"the doorman's number", "t111111rkmed rmaxml<Enter> ", "RKMED RMAXML", {"824-335"}},
        {"the doorman's record number", "o ", "stlac O", {"UE 06506839"}},
        {"the ministry: the doorman", "", "UE 06506839", {"GLEN DEXTER"}},
        {"the doorman, a wrong password", "t824335heslo<Enter> ", "824-335", {}},
        {"the doorman's password", "o ", "stlac O", {"rieka"}},
        {"the doorman, rieka", "t824335rieka<Enter> ", "RIVER", {}},
        {"the doorman's letter", "t824335river<Enter>glen dexter<Enter> ", "RIVER", {}},
        {"directory assistance: ROSA", "t111111rosa nell<Enter> ", "GLEN KESLER", {}},
        {"directory assistance: the thief", "t111111glen kesler<Enter> ", "GLEN KESLER", {}},
        {"the alias", "o  ", "stlac O", {"GUS TREMAINE", "YD 5411620"}},
        {"ROSA", "t215825milan orr<Enter> ", "MILAN ORR", {"970"}},
        {"the post office", "t222333a970<Enter>gus tremaine<Enter> ", "970", {"245-835"}},
        {"FRED as the thief", "t245835glen kesler<Enter> ", "GLEN KESLER", {"KIP", "PEMBROKE"}},
        {"directory assistance again", "t111111waldo pembroke<Enter> ", "111-111", {}},
        {"the thief's record number", "o ", "stlac O", {"KH 89627840"}},
        {"the ministry: the thief",
         "",
         "KH 89627840",
         {"CU 9557", "FRED BURR", "Jones Electronics"}},
        {"Jones Electronics", "t244445cu 9557<Enter> ", "CU 9557", {"DROSTOV"}},
        {"KIP", "t881932fred burr<Enter> ", "FRED BURR", {"FLINT"}},
        {"FRED as KIP", "t245835kip drostov<Enter> ", "KIP DROSTOV", {"2014"}},
        {"GUS TREMAINE", "t9877892014<Enter> ", "2014", {"EEX 498269"}},
        {"the bank",
         "t244442eex 498269<Enter>flint<Enter>tnv 13397<Enter>lanterns<Enter>",
         "EEX 498269",
         {}},
    };
    // The ministry's codes are read off the screen, as the player reads them.
    std::string pred;
    for (Usek& u : c) {
        if (u.keys.empty()) {
            const char* record = u.meno[0] == 'U' ? "ue 06506839" : "kh 89627840";
            u.keys = "t777777" + kod(pred) + "<Enter>" + record + "<Enter> ";
        }
        pred += u.keys;
    }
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

TEST(Hints, TheRoadArrivesAtTheFriendsThanks) {
    Hra h(po(road().size()));
    EXPECT_EQ(h.koniec.koniec, 1) << "the road as played here wins";
}

// At every stage the last hint names the next step, no hint names a later
// clue, the count of what remains goes down to the last hint, every line
// fits, and the story is as without the hints.
TEST(Hints, EachStageHintsAtItsNextStepOnly) {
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
        for (size_t later = n + 2; later < c.size(); ++later)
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
    if (m == "970") return "y, extension 970";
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
// names a later clue, the count of what remains reads in English, and every
// line fits the window.
TEST(Hints, EnglishHintsNameWhatAnEnglishPlayerTypes) {
    svoj_stav();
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
        for (size_t later = n + 2; later < c.size(); ++later)
            for (const std::string& stopa : stopy_anglicky(c[later]))
                for (const std::string& h : rady)
                    EXPECT_EQ(h.find(stopa), std::string::npos) << stopa << " in: " << h;
    }
}

// F3 at every menu wait, every hint read: the same game, wait for wait.
TEST(Hints, TheRoadPlaysTheSameWithEveryHintRead) {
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
TEST(Hints, HeadlessRoadWithHintsEndsAsWithout) {
    svoj_stav();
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
TEST(Hints, APromptGoesOnWhereItWas) {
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
TEST(Hints, AMissedMessageSendsToTheNotebookWhenItHoldsIt) {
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
TEST(Hints, TheWindowOpensAgainAtTheLastHintRead) {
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

// Both endings have their word too, and --classic knows no F3.
TEST(Hints, TheEndingsAndTheClassicGame) {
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
    svoj_stav();
    e2e::Run classic = e2e::exec_kalmir({"--headless", "--classic", "--keys", " <F3>"});
    EXPECT_FALSE(classic.shows("Napoveda"));
}

}  // namespace
