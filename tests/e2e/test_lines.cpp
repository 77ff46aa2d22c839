/*
 * The six private lines, played through the real program from a fresh start.
 *
 * Every case is one headless run: the introduction is closed with a blank,
 * "t" and six digits dial the line, and the script stops where the case
 * looks: at a prompt (the box is open, the cursor shown), or at the key that
 * ends the call (the reply or the story text on the screen), or back in the
 * menu (the announcement of a recorded message, then the playback).
 *
 * Screens are compared as the rows of a window's text area against what the
 * game's own story texts leave there when printed with "\n%s". Pauses are
 * compared, in order, with what the dialling, the ringing and the line must
 * draw and wait.
 *
 * One thing no headless run can show is whether a message is recorded before
 * or after the key that ends a call: nothing reads the answering machine in
 * between. The last cases call the recording lines (and the ministry, which
 * records MILAN's note) in-process, on the virtual backend, and note the
 * waiting messages at every key the line waits for.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/virtual.h"
#include "game/kalmir.h"
#include "extras/story.h"
#include "tests/e2e/harness.h"
#include "tests/support/in_process.h"

namespace {

using e2e::dial;
using e2e::expect_prompt_box;
using e2e::height;
using e2e::width;
using e2e::window_of;

// Story text n of the game's catalogue.
const char* texty(int n) { return kalmir::texty[n]; }

const std::string kMilan = "243815", kRupert = "812224", kRosa = "215825", kFred = "245835",
                  kKip = "881932", kLucas = "824335", kInform = "111111";

// One whole call that ends with the key after the answer.
std::string call(const std::string& number, const std::string& answer) {
    return "t" + number + answer + "<Enter> ";
}

// A call to directory assistance asking for a name nobody has.
std::string inform() { return call(kInform, "x"); }

// The pauses of the first call of a run: the dialling, the first ringing,
// the " Moment !" pause drawn after it, then `tail`.
std::vector<int> first_call(const std::string& number, const std::vector<int>& tail) {
    e2e::Draws d;
    std::vector<int> p = e2e::rung(number, d);
    p.push_back(d.value(1000, 2000));
    p.insert(p.end(), tail.begin(), tail.end());
    return p;
}

struct Line {
    const char* label;
    std::string number;
    int x0, y0, x1, y1;  // text area
    int textatr, bordatr;
    const char* name;  // title, and the second row of the header
    int px, py;        // cursor for the prompt box
    const char* prompt;
    int length;
    const char* refusal;  // on the fifth row
    bool refusal_pause;   // 2000 ms after the refusal
    const char* answer;   // accepted at the first call of a game
    int story;            // the text it shows then; -1 for the doorman's second question
};

// clang-format off
const Line kLines[] = {
    {"milan",  kMilan,  10, 8, 50, 19, 0x20, 0x21, "Milan Orr",    12, 16, "Vlozte heslo",      6,
     " Heslo nesuhlasi !",            true,  "plover",      4},
    {"rupert", kRupert, 25, 6, 65, 20, 0x1e, 0x16, "Rupert Slade", 32, 11, "Vlozte heslo",      6,
     " Heslo nesuhlasi !",            true,  "gallop",      1},
    {"rosa",   kRosa,   39, 5, 79, 19, 0x31, 0x35, "Rosa Nell",    43, 11, "Vlozte vase meno", 16,
     " Nemam chut s vami hovorit !",  false, "milan orr",   6},
    {"fred",   kFred,   39, 5, 79, 15, 0x7f, 0x76, "Fred Burr",    43, 11, "Vlozte vase meno", 12,
     " Nemam chut s vami hovorit.",   false, "glen kesler", 10},
    {"kip",    kKip,    10, 8, 50, 19, 0x20, 0x21, "Kip Drostov",  12, 16, "Vlozte svoje meno",15,
     " Nemam chut s vami hovorit.",   false, "fred burr",   17},
    {"lucas",  kLucas,  10, 8, 52, 19, 0x20, 0x21, "Rkmed Rmaxml", 12, 16, "Vlozte heslo",      6,
     " Heslo nesuhlasi !",            false, "river",       -1},
};
// clang-format on

// The line of the table with that label.
const Line& line(const std::string& label) {
    for (const Line& l : kLines)
        if (label == l.label) return l;
    return kLines[0];
}

// The header the line writes into its fresh window.
std::string header(const Line& l) {
    return std::string("\n Sukromna linka\n\r ") + l.name + "\n\n\r  ";
}

// The header with one reply line written over row `row` (1-based).
std::vector<std::string> header_and(const Line& l, int row, const std::string& reply) {
    std::vector<std::string> a = e2e::written(header(l), width(l), height(l));
    a[static_cast<size_t>(row - 1)] = e2e::written(reply, width(l), 1)[0];
    return a;
}

// The cursor as the headless run reports it.
std::string cursor_at(int x, int y, const char* how) {
    return std::to_string(x) + " " + std::to_string(y) + " " + how;
}

void PrintTo(const Line& p, std::ostream* os) { *os << p.label; }

class PrivateLine : public ::testing::TestWithParam<Line> {};

TEST_P(PrivateLine, RingsThenOpensItsWindowWithHeaderAndPrompt) {
    const Line& l = GetParam();
    e2e::Run run = e2e::play(" t" + l.number, true, true);
    const int len = static_cast<int>(std::string(l.name).size());
    EXPECT_EQ(run.at(l.x0 - 1, l.y0 - 1, 1), "╔");
    EXPECT_EQ(run.at(l.x1 + 1, l.y0 - 1, 1), "╗");
    EXPECT_EQ(run.at(l.x0 - 1, l.y1 + 1, 1), "╚");
    EXPECT_EQ(run.at(l.x1 + 1, l.y1 + 1, 1), "╝");
    const int t = l.x0 + (l.x1 - l.x0 - len - 1) / 2;
    EXPECT_EQ(run.at(t, l.y0 - 1, len + 3), std::string("  ") + l.name + " ");
    EXPECT_EQ(run.attr(l.x0 - 1, l.y0 - 1), l.bordatr);
    EXPECT_EQ(run.attr(t + 2, l.y0 - 1), l.bordatr) << "the title in the frame's colour";
    EXPECT_EQ(run.attr(l.x0, l.y0), l.textatr);
    EXPECT_EQ(run.attr(l.x1, l.y1), l.textatr);
    std::vector<std::string> want = e2e::written(header(l), width(l), height(l));
    std::vector<std::string> got = window_of(run, l);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(got[r], want[r]) << "row " << r + 1;
    expect_prompt_box(run, l.px, l.py, l.length, l.prompt);
    EXPECT_EQ(run.cursor, cursor_at(l.px + 4, l.py, "shown"));
    std::vector<int> ring = e2e::Draws().ring();
    std::vector<int> want_p = dial(l.number);
    want_p.insert(want_p.end(), ring.begin(), ring.end());
    EXPECT_EQ(e2e::pauses(run), want_p) << "the line rings before it answers";
}

TEST_P(PrivateLine, TakesAtMostItsLength) {
    const Line& l = GetParam();
    const std::string full(static_cast<size_t>(l.length), 'q');
    e2e::Run open = e2e::play(" t" + l.number + full, true);
    EXPECT_EQ(open.at(l.px + 4, l.py, l.length + 1), full + " ");
    EXPECT_EQ(open.cursor, cursor_at(l.px + 4 + l.length, l.py, "shown")) << "still reading";
    e2e::Run ended = e2e::play(" t" + l.number + full + "#", true);
    EXPECT_EQ(window_of(ended, l), header_and(l, 5, l.refusal)) << "the extra key ends the input";
    EXPECT_FALSE(ended.shows("#")) << "and is not taken";
    EXPECT_EQ(ended.cursor.substr(ended.cursor.size() - 6), "hidden");
}

TEST_P(PrivateLine, RefusalStandsOnTheFifthRow) {
    const Line& l = GetParam();
    e2e::Run run = e2e::play(" t" + l.number + "nikto<Enter>", false, true);
    EXPECT_EQ(window_of(run, l), header_and(l, 5, l.refusal));
    std::vector<int> tail;
    if (l.refusal_pause) tail.push_back(2000);
    EXPECT_EQ(e2e::pauses(run), first_call(l.number, tail));
}

class TrustingLine : public ::testing::TestWithParam<Line> {};

TEST_P(TrustingLine, AcceptedAnswerShowsTheStoryOnAClearedWindow) {
    const Line& l = GetParam();
    e2e::Run run = e2e::play(" t" + l.number + l.answer + "<Enter>", false, true);
    EXPECT_EQ(window_of(run, l), e2e::shown(texty(l.story), width(l), height(l)));
    EXPECT_EQ(e2e::pauses(run), first_call(l.number, {2000}));
}

TEST_P(PrivateLine, ClosesEverythingAfterOneKey) {
    const Line& l = GetParam();
    e2e::Run menu = e2e::play(" ", true);
    const std::string second = l.story < 0 ? "x<Enter>" : "";
    e2e::Run after = e2e::play(" t" + l.number + l.answer + "<Enter>" + second + " ", true);
    EXPECT_EQ(after.rows, menu.rows);
    EXPECT_EQ(after.attrs, menu.attrs);
}

INSTANTIATE_TEST_SUITE_P(Lines, PrivateLine, ::testing::ValuesIn(kLines),
                         [](const auto& p) { return std::string(p.param.label); });

// The lines that show a story text right after the accepted answer (all but
// the doorman, who asks a second question first).
std::vector<Line> trusting() {
    std::vector<Line> t;
    for (const Line& l : kLines)
        if (l.story >= 0) t.push_back(l);
    return t;
}

INSTANTIATE_TEST_SUITE_P(Lines, TrustingLine, ::testing::ValuesIn(trusting()),
                         [](const auto& p) { return std::string(p.param.label); });

// ---------------------------------------------------------------------------
// Answers: what each line accepts at the first call of a game.

struct Answer {
    const char* label;
    const char* line;
    std::string keys;  // typed at the prompt, up to the input's end
    int story;         // the text shown, or -1 for the refusal
};

// clang-format off
const Answer kAnswers[] = {
    {"milan_lower",               "milan",  "plover<Enter>",            4},
    {"milan_mixed_case",          "milan",  "PlOvEr<Enter>",            4},
    {"milan_seventh_key_ends",    "milan",  "ploverx",                  4},
    {"milan_last_letter_missing", "milan",  "plove<Enter>",            -1},
    {"milan_other_six",           "milan",  "plovex<Enter>",           -1},
    {"milan_empty",               "milan",  "<Enter>",                 -1},
    {"milan_esc",                 "milan",  "plo<Esc>",                -1},
    {"rupert_upper",              "rupert", "GALLOP<Enter>",            1},
    {"rupert_short",              "rupert", "gallo<Enter>",            -1},
    {"rupert_blank_first",        "rupert", " gallo<Enter>",           -1},
    {"rosa_milan",                "rosa",   "milan orr<Enter>",         6},
    {"rosa_rupert",               "rosa",   "Rupert Slade<Enter>",      8},
    {"rosa_milan_trailing_blank", "rosa",   "milan orr <Enter>",       -1},
    {"rosa_sixteen_characters",   "rosa",   "MILAN ORR1234567<Enter>",        -1},
    {"rosa_rupert_sixteen",       "rosa",   "RUPERT SLADE1234<Enter>",        -1},
    {"rosa_two_blanks",           "rosa",   "milan  orr<Enter>",       -1},
    {"rosa_first_name",           "rosa",   "milan<Enter>",            -1},
    {"fred_glen",                 "fred",   "GLEN KESLER<Enter>",      10},
    {"fred_kip_before_kip",       "fred",   "kip drostov<Enter>",      20},
    {"fred_glen_twelve",          "fred",   "glen keslerx<Enter>",            -1},
    {"fred_glen_short",           "fred",   "glen kesle<Enter>",       -1},
    {"kip_fred",                  "kip",    "FRED BURR<Enter>",        17},
    {"kip_fred_and_more",         "kip",    "fred burr jr<Enter>",     17},
    {"kip_fred_glued",            "kip",    "Fred BurrX<Enter>",       17},
    {"kip_fifteen_then_key",      "kip",    "fred burr 12345!",        17},
    {"kip_last_letter_missing",   "kip",    "fred bur<Enter>",         -1},
    {"kip_no_blank",              "kip",    "fredburr<Enter>",         -1},
    {"kip_blank_first",           "kip",    " fred burr<Enter>",       -1},
};
// clang-format on

void PrintTo(const Answer& p, std::ostream* os) { *os << p.label; }

class FirstAnswer : public ::testing::TestWithParam<Answer> {};

TEST_P(FirstAnswer, IsJudgedOverTheLinesCompareLength) {
    const Answer& a = GetParam();
    const Line& l = line(a.line);
    e2e::Run run = e2e::play(" t" + l.number + a.keys);
    if (a.story < 0)
        EXPECT_EQ(window_of(run, l), header_and(l, 5, l.refusal));
    else
        EXPECT_EQ(window_of(run, l), e2e::shown(texty(a.story), width(l), height(l)));
}

INSTANTIATE_TEST_SUITE_P(Lines, FirstAnswer, ::testing::ValuesIn(kAnswers),
                         [](const auto& p) { return std::string(p.param.label); });

// ---------------------------------------------------------------------------
// Counters: which text a line shows after the calls before it.

struct Sequence {
    const char* label;
    std::string before;  // whole calls made first
    const char* line;
    const char* answer;
    int story;  // -1: the refusal
};

// clang-format off
const Sequence kSequences[] = {
    {"rupert_again",              call(kRupert, "gallop"),                    "rupert", "gallop",       2},
    {"rupert_refused_changes_nothing", call(kRupert, "x"),                    "rupert", "gallop",       1},
    {"milan_again",               call(kMilan, "plover"),                     "milan",  "plover",       5},
    {"milan_refused_changes_nothing", call(kMilan, "x"),                      "milan",  "plover",       4},
    {"rosa_milan_again",          call(kRosa, "milan orr"),                   "rosa",   "milan orr",    7},
    {"rosa_milan_third",          call(kRosa, "milan orr") + call(kRosa, "milan orr"),
                                                                              "rosa",   "milan orr",    7},
    {"rosa_rupert_after_milan",   call(kRosa, "milan orr"),                   "rosa",   "rupert slade", 9},
    {"rosa_rupert_leaves_count",  call(kRosa, "rupert slade"),                "rosa",   "milan orr",    6},
    {"rosa_rupert_twice",         call(kRosa, "rupert slade"),                "rosa",   "rupert slade", 8},
    {"rosa_refused_changes_nothing", call(kRosa, "kip"),                      "rosa",   "milan orr",    6},
    {"fred_glen_again",           call(kFred, "glen kesler"),                 "fred",   "glen kesler", 11},
    {"fred_kip_after_kip",        call(kKip, "fred burr"),                    "fred",   "kip drostov", 19},
    {"fred_kip_once_only",        call(kKip, "fred burr") + call(kFred, "kip drostov"),
                                                                              "fred",   "kip drostov", 20},
    {"fred_kip_first_then_kip",   call(kFred, "kip drostov") + call(kKip, "fred burr"),
                                                                              "fred",   "kip drostov", 19},
    {"fred_glen_leaves_kip",      call(kKip, "fred burr") + call(kFred, "glen kesler"),
                                                                              "fred",   "kip drostov", 19},
    {"fred_refused_changes_nothing", call(kFred, "x"),                        "fred",   "glen kesler", 10},
    {"kip_again",                 call(kKip, "fred burr"),                    "kip",    "fred burr",   18},
    {"kip_refused_changes_nothing", call(kKip, "fred"),                       "kip",    "fred burr",   17},
};
// clang-format on

void PrintTo(const Sequence& p, std::ostream* os) { *os << p.label; }

class LaterCall : public ::testing::TestWithParam<Sequence> {};

TEST_P(LaterCall, ShowsTheTextTheCountersChoose) {
    const Sequence& s = GetParam();
    const Line& l = line(s.line);
    e2e::Run run = e2e::play(" " + s.before + "t" + l.number + s.answer + "<Enter>");
    if (s.story < 0)
        EXPECT_EQ(window_of(run, l), header_and(l, 5, l.refusal));
    else
        EXPECT_EQ(window_of(run, l), e2e::shown(texty(s.story), width(l), height(l)));
}

INSTANTIATE_TEST_SUITE_P(Lines, LaterCall, ::testing::ValuesIn(kSequences),
                         [](const auto& p) { return std::string(p.param.label); });

// ---------------------------------------------------------------------------
// Recordings: what the lines leave on the answering machine.

// The answering-machine rows of the story texts, newest first.
std::vector<std::vector<std::string>> messages(std::initializer_list<int> ns) {
    std::vector<std::vector<std::string>> m;
    for (int n : ns) m.push_back(e2e::shown(texty(n), 46, 9));
    return m;
}

struct Recording {
    const char* label;
    std::string keys;        // from the introduction's key to the menu
    std::vector<int> texts;  // waiting afterwards, newest first
};

// clang-format off
const Recording kRecordings[] = {
    // MILAN: the reminder of his password, once RUPERT was reached and a
    // wrong password was typed here, the refusing call itself included.
    {"milan_refused_before_rupert",  call(kMilan, "x"),                                    {}},
    {"milan_refused_after_rupert",   call(kRupert, "gallop") + call(kMilan, "x"),          {3}},
    {"milan_refused_then_rupert",    call(kMilan, "x") + call(kRupert, "gallop"),          {}},
    {"milan_next_call_records",      call(kMilan, "x") + call(kRupert, "gallop") + call(kMilan, "plover"),
                                                                                           {3}},
    {"milan_records_once",           call(kRupert, "gallop") + call(kMilan, "x") + call(kMilan, "x") +
                                     call(kMilan, "plover"),                               {3}},
    {"milan_accepted_only",          call(kRupert, "gallop") + call(kMilan, "plover"),     {}},
    {"milan_refused_before_and_after_rupert",
                                     call(kMilan, "x") + call(kRupert, "gallop") + call(kMilan, "y"),
                                                                                           {3}},
    {"milan_refused_twice_then_rupert",
                                     call(kMilan, "x") + call(kMilan, "y") + call(kRupert, "gallop") +
                                     call(kMilan, "plover"),                               {3}},
    {"rupert_refused_records_nothing", call(kRupert, "x") + call(kMilan, "x"),             {}},
    // LUCAS: RUPERT's hint at the first wrong password, the note from
    // America at a later one once directory assistance had five calls.
    {"lucas_first_refusal",          call(kLucas, "x"),                                    {29}},
    {"lucas_empty_password",         call(kLucas, ""),                                     {29}},
    {"lucas_esc_password",           "t" + kLucas + "ri<Esc> ",                            {29}},
    {"lucas_second_refusal_early",   call(kLucas, "x") + call(kLucas, "y"),                {29}},
    {"lucas_second_after_five",      inform() + inform() + inform() + inform() + inform() +
                                     call(kLucas, "x") + call(kLucas, "y"),                {30, 29, 0}},
    {"lucas_first_after_five",       inform() + inform() + inform() + inform() + inform() +
                                     call(kLucas, "x"),                                    {29, 0}},
    {"lucas_four_calls_too_few",     inform() + inform() + inform() + inform() +
                                     call(kLucas, "x") + call(kLucas, "y"),                {29, 0}},
    {"lucas_note_after_fifth",       call(kLucas, "x") + call(kLucas, "y") + inform() + inform() +
                                     inform() + inform() + inform() + call(kLucas, "z"),   {30, 0, 29}},
    {"lucas_note_once",              inform() + inform() + inform() + inform() + inform() +
                                     call(kLucas, "x") + call(kLucas, "y") + call(kLucas, "z"),
                                                                                           {30, 29, 0}},
    {"lucas_accepted_counts_nothing", "t" + kLucas + "river<Enter>x<Enter> " + call(kLucas, "x"),
                                                                                           {29}},
};
// clang-format on

void PrintTo(const Recording& p, std::ostream* os) { *os << p.label; }

class Recorded : public ::testing::TestWithParam<Recording> {};

TEST_P(Recorded, WaitsOnTheAnsweringMachine) {
    const Recording& r = GetParam();
    e2e::Run menu = e2e::play(" " + r.keys);
    EXPECT_EQ(e2e::announces(menu), !r.texts.empty());
    std::vector<std::vector<std::string>> want;
    for (int n : r.texts) want.push_back(e2e::shown(texty(n), 46, 9));
    EXPECT_EQ(e2e::playback(" " + r.keys), want);
}

INSTANTIATE_TEST_SUITE_P(Lines, Recorded, ::testing::ValuesIn(kRecordings),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(Milan, ReminderAfterPlaybackIsNotRecordedAgain) {
    const std::string keys = " " + call(kRupert, "gallop") + call(kMilan, "x") + "o ";
    EXPECT_FALSE(e2e::announces(e2e::play(keys))) << "played back";
    EXPECT_FALSE(e2e::announces(e2e::play(keys + call(kMilan, "x"))));
}

// ---------------------------------------------------------------------------
// The doorman's second question.

const Line& kDoorman = line("lucas");

TEST(Lucas, RightPasswordAsksForTheCallersName) {
    e2e::Run run = e2e::play(" t" + kLucas + "river<Enter>", true, true);
    std::vector<std::string> got = window_of(run, kDoorman);
    std::vector<std::string> want = header_and(kDoorman, 5, " O.K.");
    for (int r = 0; r < 5; ++r) EXPECT_EQ(got[r], want[r]) << "row " << r + 1;
    expect_prompt_box(run, 15, 16, 15, "Vlozte vase meno");
    EXPECT_EQ(run.cursor, cursor_at(19, 16, "shown"));
    EXPECT_EQ(e2e::pauses(run), first_call(kLucas, {2000}));
}

struct Name {
    const char* label;
    const char* keys;
    bool accepted;
};

const Name kNames[] = {
    {"boss", "glen dexter<Enter>", true},
    {"boss_upper", "GLEN DEXTER<Enter>", true},
    {"boss_trailing_blank", "glen dexter <Enter>", false},
    {"boss_short", "glen dexte<Enter>", false},
    {"thief", "glen kesler<Enter>", false},
    {"empty", "<Enter>", false},
    {"esc", "glen<Esc>", false},
};

void PrintTo(const Name& p, std::ostream* os) { *os << p.label; }

class LucasName : public ::testing::TestWithParam<Name> {};

TEST_P(LucasName, DecidesTheReport) {
    const Name& n = GetParam();
    e2e::Run run = e2e::play(" t" + kLucas + "river<Enter>" + n.keys, false, true);
    if (n.accepted) {
        EXPECT_EQ(window_of(run, kDoorman), e2e::shown(texty(28), 43, 12));
        EXPECT_EQ(e2e::pauses(run), first_call(kLucas, {2000, 2000, 2000}));
    } else {
        std::vector<std::string> want = header_and(kDoorman, 5, " O.K.");
        want[6] = e2e::written(" Nemam chut s vami hovorit.", 43, 1)[0];
        EXPECT_EQ(window_of(run, kDoorman), want);
        EXPECT_EQ(e2e::pauses(run), first_call(kLucas, {2000, 2000}))
            << "the wait after the name has no pop-up and no draw";
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, LucasName, ::testing::ValuesIn(kNames),
                         [](const auto& p) { return std::string(p.param.label); });

// The menu records the thief's alias only once the doorman has read his
// letter to GLEN DEXTER (and MILAN gave his first report, and directory
// assistance had four calls, the last asking for GLEN KESLER).
std::string alias_road(const std::string& doorman) {
    return " " + call(kMilan, "plover") + doorman + inform() + inform() + inform() +
           call(kInform, "glen kesler");
}

TEST(Lucas, LetterReadLetsTheMenuRecordTheAlias) {
    const std::string letter = "t" + kLucas + "river<Enter>glen dexter<Enter> ";
    EXPECT_EQ(e2e::playback(alias_road(letter)), messages({13, 0}));
}

TEST(Lucas, WrongNameLeavesTheLetterUnread) {
    const std::string wrong = "t" + kLucas + "river<Enter>glen kesler<Enter> ";
    EXPECT_EQ(e2e::playback(alias_road(wrong)), messages({0}));
}

TEST(Lucas, LetterReadAgainDoesNotBringTheAliasBack) {
    const std::string letter = "t" + kLucas + "river<Enter>glen dexter<Enter> ";
    const std::string played = alias_road(letter) + "o  ";
    ASSERT_FALSE(e2e::announces(e2e::play(played)));
    EXPECT_FALSE(e2e::announces(e2e::play(played + letter + call(kInform, "glen kesler"))));
}

// ---------------------------------------------------------------------------
// When the recordings are made, seen from inside.

// The virtual backend, noting how many messages wait whenever the game
// blocks for a key.
class Watcher : public con::VirtualBackend {
   public:
    void wait(con::Wait how, int64_t deadline) override {
        if (how == con::Wait::key) waiting.push_back(kalmir::odkaz);
        VirtualBackend::wait(how, deadline);
    }
    std::vector<int> waiting;
};

// One recording line called in-process: whether its message already waits
// while the line waits for the key that ends the call.
struct Moment {
    const char* label;
    int (*line)();
    short rupert;         // kRupertReport: 2 once RUPERT was reached
    bool before_the_key;  // the message waits already during that key wait
    int text;             // the story text recorded
};

void PrintTo(const Moment& m, std::ostream* os) { *os << m.label; }

// clang-format off
const Moment kMoments[] = {
    {"lucas_hint",    kalmir::lucas,        1, true,  29},  // RUPERT's hint, at the refusal
    {"milan_reminder", kalmir::milan,       2, false, 3},   // the reminder, after the key
    {"ministry_note", kalmir::ministerstvo, 1, true,  14},  // MILAN's note, at the refusal
};
// clang-format on

// Each case one line called from a fresh start, on the watching backend.
class RecordingMoment : public ::testing::TestWithParam<Moment> {
   protected:
    Watcher vb_;
    test::InProcess game_{vb_};
};

TEST_P(RecordingMoment, WaitsOrNotWhileTheLineWaitsForItsLastKey) {
    const Moment& m = GetParam();
    kalmir::sprava[kalmir::kRupertReport] = m.rupert;
    std::string err;
    ASSERT_TRUE(game_.keys("x<Enter> ", &err))
        << err;  // a wrong answer, then the key that ends the call
    ASSERT_TRUE(game_.play(m.line)) << "the call ends at its last key";
    ASSERT_FALSE(vb_.waiting.empty());
    EXPECT_EQ(vb_.waiting.back(), m.before_the_key ? 1 : 0) << "messages waiting at the last key";
    EXPECT_EQ(kalmir::odkaz, 1);
    EXPECT_EQ(std::string(kalmir::textodk[1]), texty(m.text));
}

INSTANTIATE_TEST_SUITE_P(Lines, RecordingMoment, ::testing::ValuesIn(kMoments),
                         [](const auto& p) { return std::string(p.param.label); });

}  // namespace
