/*
 * The record desks: the post office (222-333), the ministry of the interior
 * (777-777), Jones Electronics (244-445) and GUS TREMAINE's line (987-789),
 * played through the real program from a fresh start.
 *
 * Each desk has its own comparison, and each is pinned down by a table of
 * answers: a whole string, a prefix of n characters, upper-cased first or
 * not. Random parts (the ministry's entry code, GUS TREMAINE's answers to
 * unknown numbers) are predicted from the game's generator, which is never
 * seeded: the ringing draws first, then the desk in the order it must.
 *
 * Windows are compared as the rows of their text area against what the
 * replies leave there, the console writing each one from the window's
 * top-left corner, where every prompt leaves the cursor.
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

using e2e::expect_prompt_box;
using e2e::height;
using e2e::on;
using e2e::rung;
using e2e::width;
using e2e::window_of;

// Story text n of the game's catalogue.
const char* texty(int n) { return kalmir::texty[n]; }

// The numbers are held as the six digits typed after t, without the hyphen they are written with,
// so they can be joined straight into a key string.
const std::string kPosta = "222333", kMinister = "777777", kJones = "244445", kGus = "987789";

// One row describes a desk's window for the checks shared by the desks. The corners bound the text
// area and are inclusive, counted from 1, and the frame lies one cell outside them: GUS TREMAINE's
// area ends at column 79, so its right border falls on column 80.
struct Desk {
    const char* label;
    std::string number;
    int x0, y0, x1, y1;
    int textatr, bordatr;  // as the console shows them (three background bits)
    const char* title;
};

// clang-format off
const Desk kPost     = {"posta",        kPosta,    20,  3, 68, 15,   33,   32, "Posta"};
const Desk kMinistry = {"ministerstvo", kMinister, 20,  3, 60, 15, 0x61, 0x60, "Ministerstvo vnutra"};
const Desk kEmployer = {"jones",        kJones,    10, 10, 50, 20,   47,   33, "Jones Electronics"};
const Desk kAlias    = {"gus",          kGus,      39,  5, 79, 12,   49,   53, "Gus Tremaine"};
// clang-format on

// The desk's frame, title and colours.
void expect_window(const e2e::Run& run, const Desk& d) {
    // The length is counted in bytes, which equals columns as long as the titles stay plain ASCII.
    const int len = static_cast<int>(std::string(d.title).size());
    EXPECT_EQ(run.at(d.x0 - 1, d.y0 - 1, 1), "╔");
    EXPECT_EQ(run.at(d.x1 + 1, d.y1 + 1, 1), "╝");
    // The title is drawn with two blanks before it and one after, so len + 3 columns are centred
    // on the top border and the division rounds down. For "Posta", 20 + (68 - 20 - 5 - 1) / 2 =
    // 41, and eight columns are read from there. For "Gus Tremaine", 27 / 2 gives 13, so the
    // reading starts at column 52.
    const int t = d.x0 + (d.x1 - d.x0 - len - 1) / 2;
    EXPECT_EQ(run.at(t, d.y0 - 1, len + 3), std::string("  ") + d.title + " ");
    EXPECT_EQ(run.attr(d.x0 - 1, d.y0 - 1), d.bordatr);
    // Opposite corners of the text area are sampled, so a fill that stops short of the last row or
    // column is noticed.
    EXPECT_EQ(run.attr(d.x0, d.y0), d.textatr);
    EXPECT_EQ(run.attr(d.x1, d.y1), d.textatr);
}

// ---------------------------------------------------------------------------
// The post office.

const std::string kPostHeader = "\n Zelate si rozpravat sa\n\r so zamestnancami posty ? (a/n)";
const std::string kRosaDesk =
    "\n Klapka 970\n\r Rosa Nell\n\n\r Milan, viem o dost ludoch kam telefonovavaju.\n\r"
    " Povedz, ktoreho by si chcel vediet.";

TEST(PostOffice, AsksWhetherToTalkToTheStaff) {
    // The first blank leaves the introduction for the menu, t begins a call and the digits dial
    // it. The second argument is true in the runs whose colours, cursor or prompt box are
    // examined.
    e2e::Run run = e2e::play(" t" + kPosta, true);
    expect_window(run, kPost);
    EXPECT_EQ(window_of(run, kPost), on(kPost, {kPostHeader}));
    EXPECT_EQ(run.cursor.substr(run.cursor.size() - 6), "hidden") << "a key, not a prompt";
}

class PostOfficeNo : public ::testing::TestWithParam<const char*> {};

// The screen after a refusal must equal that of a run which only reached the menu. This alone
// would not show who gets the next key, so a second run adds z: had the desk still been waiting
// for a key, it would have swallowed the z and the phone book would not open.
TEST_P(PostOfficeNo, ClosesAtOnceWithoutAnotherKey) {
    e2e::Run menu = e2e::play(" ");
    e2e::Run no = e2e::play(" t" + kPosta + GetParam());
    EXPECT_EQ(no.rows, menu.rows);
    e2e::Run next = e2e::play(" t" + kPosta + GetParam() + "z");
    EXPECT_TRUE(next.shows("Telefonny zoznam")) << "the next key is the menu's";
}

// "A" is among the refusals because the yes is a lower-case a alone. There is no name generator
// here, since values such as "<Enter>" and " " cannot be part of a test name; the tests are
// numbered instead.
INSTANTIATE_TEST_SUITE_P(Desks, PostOfficeNo, ::testing::Values("A", "n", "<Enter>", "<Esc>", " "));

TEST(PostOffice, YesAsksForTheExtension) {
    e2e::Run run = e2e::play(" t" + kPosta + "a", true);
    // Index 1 is the window's second row, screen row 4, where the question begins after its
    // leading newline. It lies above the prompt box, which covers part of the window.
    EXPECT_EQ(window_of(run, kPost)[1], on(kPost, {kPostHeader})[1]);
    expect_prompt_box(run, 30, 10, 4, "Vlozte klapku");
}

struct Typed {
    const char* label;
    std::string keys;
};

// GoogleTest finds this overload through the argument's type and prints the label when a case
// fails; without it the message would show the bytes of the struct.
void PrintTo(const Typed& t, std::ostream* os) { *os << t.label; }

// Two newlines from the top-left corner reach the third row, the same one that holds " so
// zamestnancami posty ? (a/n)". The reply is 25 columns wide and that row 31, so when the question
// has not been cleared its last six columns, " (a/n)", stay visible.
const std::string kNoExtension = "\n\n\r Tato klapka sa neozyva !";

// The window after a wrong extension: the original writes the reply over the
// question, so that its last row reads " Tato klapka sa neozyva ! (a/n)";
// outside --classic the question is cleared first and the reply stands alone.
std::vector<std::string> not_answered(bool classic) {
    return classic ? on(kPost, {kPostHeader, kNoExtension}) : on(kPost, {kNoExtension});
}

// clang-format off
const Typed kExtensions[] = {
    {"leading_zero",  "0970<Enter>"},
    {"trailing_blank","970 <Enter>"},
    {"short",         "97<Enter>"},
    {"other",         "971<Enter>"},
    {"esc",           "970<Esc>"},
    {"empty",         "<Enter>"},
};
// clang-format on

class PostOfficeExtension : public ::testing::TestWithParam<Typed> {};

// The extension is compared as text and not as a number, which is why "0970" and "970 " fail. Esc
// at a prompt gives an empty answer whatever was typed before it, so "970<Esc>" is refused like a
// bare Enter.
TEST_P(PostOfficeExtension, OtherThan970IsNotAnswered) {
    const Typed& t = GetParam();
    // The third argument asks for the log, from which the pauses are read.
    e2e::Run run = e2e::play(" t" + kPosta + "a" + t.keys, false, true);
    EXPECT_EQ(window_of(run, kPost), not_answered(e2e::under_classic()));
    e2e::Draws d;
    // The expected list holds the ringing alone. A pause added to this refusal would lengthen the
    // list, and a new draw would also shift the predictions for later calls in the same run.
    EXPECT_EQ(e2e::pauses(run), rung(kPosta, d)) << "no pause and no draw of its own";
}

// Outside --classic the reply to a wrong extension stands alone in its
// window, every row in the desk's colours; --classic shows the original's
// reply written over the question.
TEST(PostOffice, WrongExtensionReplyStandsAloneButUnderClassic) {
    const std::string keys = " t" + kPosta + "a971<Enter>";
    const e2e::Run run = e2e::play(keys, true);
    EXPECT_EQ(window_of(run, kPost), not_answered(e2e::under_classic()));
    EXPECT_EQ(e2e::misses(run, kPost.x0, kPost.y0, kPost.x1, kPost.y1, kPost.textatr), "")
        << "the window cleared in the desk's colours";
    // The mode is forced here, so the original's overwriting is checked even when the suite as a
    // whole runs outside --classic. The earlier run follows whichever mode the suite was started
    // in.
    const e2e::Run classic = e2e::play(keys, true, false, {"--classic"});
    EXPECT_EQ(window_of(classic, kPost), not_answered(true));
    // Screen row 5 is the window's third row, 3 + 2. The 31 columns read are the 25 of the reply
    // and the six left over from the question.
    EXPECT_EQ(classic.at(kPost.x0, 5, 31), " Tato klapka sa neozyva ! (a/n)");
}

TEST(PostOffice, Extension970PutsTheClerkThrough) {
    e2e::Run run = e2e::play(" t" + kPosta + "a970<Enter>", true, true);
    std::vector<std::string> got = window_of(run, kPost);
    std::vector<std::string> want = on(kPost, {kRosaDesk});
    // The comparison stops after eight rows, screen rows 3 to 10, because the prompt box lies over
    // the rows further down.
    for (int r = 0; r < 8; ++r) EXPECT_EQ(got[r], want[r]) << "row " << r + 1;
    expect_prompt_box(run, 24, 13, 15, "");
    e2e::Draws d;
    std::vector<int> p = rung(kPosta, d);
    p.push_back(2000);
    EXPECT_EQ(e2e::pauses(run), p) << "the O.K. stands 2000 ms before the window clears";
}

// The label becomes part of the test's name, so within a table the labels must differ and may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Desks, PostOfficeExtension, ::testing::ValuesIn(kExtensions),
                         [](const auto& p) { return std::string(p.param.label); });

// The table fixes both the comparison and the echo. A name is upper-cased and then matched whole,
// so "gus tremaine jr" and "fred burr " fail although they begin with a known name. The names that
// are known come back in the reply in upper case, however they were typed.
struct Query {
    const char* label;
    const char* keys;
    const char* reply;  // on the window's ninth row
};

void PrintTo(const Query& q, std::ostream* os) { *os << q.label; }

// clang-format off
const Query kQueries[] = {
    {"alias_lower",        "gus tremaine<Enter>",  " GUS TREMAINE telefonovava na cislo 245-835."},
    {"roy",                "Roy Harlowe<Enter>",   " ROY HARLOWE telefonovava na cislo 243-815."},
    {"milan",              "MILAN ORR<Enter>",     " MILAN ORR telefonovava na cislo 215-825."},
    {"fred",               "FRED BURR<Enter>",     " FRED BURR telefonovava na meno W.PEMBROKE."},
    {"doorman",            "rkmed rmaxml<Enter>",  " RKMED RMAXML telefonovava na meno G.DEXTER."},
    {"kip",                "Kip Drostov<Enter>",   " KIP DROSTOV telefonovava na meno G.TREMAINE."},
    {"extra_blank",        "gus  tremaine<Enter>", " Toho bohuzial neviem."},
    {"trailing_blank",     "fred burr <Enter>",    " Toho bohuzial neviem."},
    {"alias_and_more",     "gus tremaine jr<Enter>", " Toho bohuzial neviem."},
    {"doorman_and_more",   "rkmed rmaxmlx<Enter>", " Toho bohuzial neviem."},
    {"thief",              "glen kesler<Enter>",   " Toho bohuzial neviem."},
    {"rosa",               "rosa nell<Enter>",     " Toho bohuzial neviem."},
    {"empty",              "<Enter>",              " Toho bohuzial neviem."},
    {"esc",                "gus<Esc>",             " Toho bohuzial neviem."},
};
// clang-format on

class PostOfficeQuery : public ::testing::TestWithParam<Query> {};

TEST_P(PostOfficeQuery, TellsWhoCallsWhat) {
    const Query& q = GetParam();
    e2e::Run run = e2e::play(" t" + kPosta + "a970<Enter>" + q.keys, false, true);
    // The clerk's text is still in the window when the reply arrives. Eight newlines from the
    // first row lead to the ninth, screen row 11, below that text.
    EXPECT_EQ(window_of(run, kPost),
              on(kPost, {kRosaDesk, std::string("\n\n\n\n\n\n\n\n\r") + q.reply}));
    // The order matters, as d hands out the generator's numbers in sequence: the ringing takes its
    // draws first, the 2000 ms after the extension is fixed and takes none, and the pop-up after
    // the name takes the next one.
    e2e::Draws d;
    std::vector<int> p = rung(kPosta, d);
    p.push_back(2000);
    p.push_back(d.value(1000, 2000));
    EXPECT_EQ(e2e::pauses(run), p);
}

INSTANTIATE_TEST_SUITE_P(Desks, PostOfficeQuery, ::testing::ValuesIn(kQueries),
                         [](const auto& p) { return std::string(p.param.label); });

// ---------------------------------------------------------------------------
// The ministry.

// The entry code of a call whose ringing draws from `d`: the five letters,
// each drawn in turn.
std::string code(e2e::Draws& d) {
    // Takes five numbers from d. The caller must have consumed the draws of the ringing already,
    // or the letters would be predicted from the wrong place in the sequence.
    std::string c;
    for (int i = 0; i < 5; ++i) c += static_cast<char>('a' + d.value(26, 0));
    return c;
}

// The code as the ministry shows it: the letters' values as base-36 digits.
std::string shown_code(const std::string& c) {
    std::string s;
    // 'a' is 97, so the letters run from 10 for a to 35 for z: "abcxy" is shown as
    // "10,11,12,33,34.". Since each value has two digits, the first six characters of the result
    // are two values with their commas, which the "numbers" case types in place of the letters.
    for (char l : c) s += (s.empty() ? "" : ",") + std::to_string(l - 87);
    return s + ".";
}

// What the ministry writes before its prompt, for the code `c`.
std::string ministry_header(const std::string& c) {
    return "\n Vlozte vstupne heslo podla\n\r kodu " + shown_code(c) + "\n\n\r";
}

TEST(Ministry, DrawsTheEntryCodeLetterByLetterAfterTheRinging) {
    e2e::Run run = e2e::play(" t" + kMinister, true, true);
    e2e::Draws d;
    // rung must come before code, because both advance the same d and the program rings before it
    // draws the letters.
    std::vector<int> p = rung(kMinister, d);
    const std::string c = code(d);
    expect_window(run, kMinistry);
    std::vector<std::string> want = on(kMinistry, {ministry_header(c)});
    std::vector<std::string> got = window_of(run, kMinistry);
    // The four rows compared are screen rows 3 to 6, which hold the text with the code and lie
    // above the prompt box.
    for (int r = 0; r < 4; ++r) EXPECT_EQ(got[r], want[r]) << "row " << r + 1;
    EXPECT_EQ(e2e::ministry_code(run), c);
    expect_prompt_box(run, 25, 9, 6, "Vstupne heslo");
    EXPECT_EQ(e2e::pauses(run), p);
}

TEST(Ministry, EveryCallDrawsANewCode) {
    e2e::Draws d;
    d.ring();
    const std::string first = code(d);
    d.next();  // the " Moment !" pause of the first call
    d.ring();
    const std::string second = code(d);
    // If the two predicted codes happened to be equal, the check below could not tell a fresh code
    // from the old one, so the test stops here instead of passing for nothing.
    ASSERT_NE(first, second);
    // The wrong answer "x" ends the first call, the blank after its Enter closes the window, and t
    // then dials again from the menu. The run has no key after the second number, so the second
    // code is still on the screen.
    e2e::Run run = e2e::play(" t" + kMinister + "x<Enter> t" + kMinister);
    EXPECT_EQ(e2e::ministry_code(run), second);
}

// The right keys depend on a code that is predicted inside the test, so a row holds a function
// building them from the code rather than a fixed string. The lambdas in the table capture
// nothing, which lets them convert to this plain function pointer.
struct Answer {
    const char* label;
    // The keys typed for the code `c`.
    std::string (*keys)(const std::string& c);
    bool right;
};

void PrintTo(const Answer& a, std::ostream* os) { *os << a.label; }

// clang-format off
const Answer kCodeAnswers[] = {
    {"letters",       [](const std::string& c) { return c + "<Enter>"; },               true},
    {"sixth_ignored", [](const std::string& c) { return c + "x<Enter>"; },              true},
    {"upper_case",    [](const std::string& c) {
                          std::string u = c;
                          for (char& l : u) l = static_cast<char>(l - 'a' + 'A');
                          return u + "<Enter>"; },                                      false},
    {"four_letters",  [](const std::string& c) { return c.substr(0, 4) + "<Enter>"; },  false},
    {"last_wrong",    [](const std::string& c) {
                          std::string w = c;
                          // The replacement must differ from the letter it replaces: an a becomes
                          // b, and any other letter becomes a. The first four letters stay right,
                          // so the case fails if the fifth is not compared.
                          w[4] = w[4] == 'a' ? 'b' : 'a';
                          return w + "<Enter>"; },                                      false},
    {"numbers",       [](const std::string& c) { return shown_code(c).substr(0, 6) + "<Enter>"; },
                                                                                        false},
    {"empty",         [](const std::string&) { return std::string("<Enter>"); },       false},
    {"esc",           [](const std::string& c) { return c + "<Esc>"; },                 false},
};
// clang-format on

class MinistryCode : public ::testing::TestWithParam<Answer> {};

TEST_P(MinistryCode, IsComparedOverFiveLettersAsTyped) {
    const Answer& a = GetParam();
    e2e::Draws d;
    std::vector<int> p = rung(kMinister, d);
    const std::string c = code(d);
    // The pop-up after the password takes the first draw after the five letters, and does so for
    // right and wrong answers alike, hence its place before the branch.
    p.push_back(d.value(1000, 2000));
    e2e::Run run = e2e::play(" t" + kMinister + a.keys(c), false, true);
    if (a.right) {
        std::vector<std::string> got = window_of(run, kMinistry);
        std::vector<std::string> want =
            on(kMinistry, {ministry_header(c), "\n\n\n\n\r O.K.\n\n\r Vlozte evidencne cislo\n\r"});
        for (int r = 0; r < 7; ++r) EXPECT_EQ(got[r], want[r]) << "row " << r + 1;
        p.push_back(1000);
        EXPECT_EQ(e2e::pauses(run), p);
        // A right password opens a second prompt. Its box is checked in a run of its own, with the
        // second argument set and no log asked for.
        expect_prompt_box(e2e::play(" t" + kMinister + a.keys(c), true), 25, 12, 15, "");
    } else {
        EXPECT_EQ(window_of(run, kMinistry),
                  on(kMinistry, {ministry_header(c), "\n\n\n\n\r Heslo nesuhlasi !"}));
        EXPECT_EQ(e2e::pauses(run), p);
        // The closing blank brings the program back to the menu, from where the recorded messages
        // can be played.
        const std::string menu = " t" + kMinister + a.keys(c) + " ";
        EXPECT_EQ(e2e::playback(menu),
                  std::vector<std::vector<std::string>>{e2e::shown(texty(14), 46, 9)})
            << "MILAN's note, recorded at once";
    }
}

INSTANTIATE_TEST_SUITE_P(Desks, MinistryCode, ::testing::ValuesIn(kCodeAnswers),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(Ministry, EveryWrongCodeRecordsTheNoteAgain) {
    // A one-letter answer cannot equal a five-letter code, so this is wrong for whatever code is
    // drawn. The string starts at the menu and ends there, which allows it to be repeated.
    const std::string wrong = "t" + kMinister + "x<Enter> ";
    const std::vector<std::string> note = e2e::shown(texty(14), 46, 9);
    EXPECT_EQ(e2e::playback(" " + wrong + wrong + wrong),
              (std::vector<std::vector<std::string>>{note, note, note}));
}

// The ministry and Jones Electronics share this row type. The story is an index into the game's
// catalogue, and any negative value selects the branch that expects a refusal.
struct Record {
    const char* label;
    const char* keys;
    int story;  // -1: not on file
};

void PrintTo(const Record& r, std::ostream* os) { *os << r.label; }

// clang-format off
const Record kRecords[] = {
    {"tremaine",          "KH 89627840<Enter>",  15},
    {"nell_lower",        "yd 5411620<Enter>",   25},
    {"rmaxml",            "ue 06506839<Enter>",  27},
    {"trailing_blank",    "yd 5411620 <Enter>",  -1},
    {"leading_blank",     " KH 89627840<Enter>", -1},
    {"no_blank",          "KH89627840<Enter>",   -1},
    {"one_digit_short",   "KH 8962784<Enter>",   -1},
    {"employee_number",   "CU 9557<Enter>",      -1},
    {"empty",             "<Enter>",             -1},
};
// clang-format on

class MinistryRecord : public ::testing::TestWithParam<Record> {};

// The whole entry counts once it is upper-cased: "yd 5411620" is found, while the same number with
// a blank after it is not. The password has to be predicted first, because the record prompt is
// reached only through it.
TEST_P(MinistryRecord, IsLookedUpWholeAndBlindToCase) {
    const Record& r = GetParam();
    e2e::Draws d;
    std::vector<int> p = rung(kMinister, d);
    const std::string c = code(d);
    p.push_back(d.value(1000, 2000));
    p.push_back(1000);
    p.push_back(d.value(1000, 2000));
    e2e::Run run = e2e::play(" t" + kMinister + c + "<Enter>" + r.keys, false, true);
    if (r.story >= 0) {
        // A record that is found replaces what the window held, so the story text is compared on a
        // cleared area. A refusal is instead written on the ninth row, under the header and the
        // O.K. that remain.
        EXPECT_EQ(window_of(run, kMinistry),
                  e2e::shown(texty(r.story), width(kMinistry), height(kMinistry)));
        // A found record adds a fixed 2000 ms to the expected pauses; a refusal ends with the
        // drawn one.
        p.push_back(2000);
    } else {
        EXPECT_EQ(
            window_of(run, kMinistry),
            on(kMinistry, {ministry_header(c), "\n\n\n\n\r O.K.\n\n\r Vlozte evidencne cislo\n\r",
                           "\n\n\n\n\n\n\n\n\r Take cislo neexistuje !"}));
    }
    EXPECT_EQ(e2e::pauses(run), p) << "two pop-ups, each with its own draw";
    EXPECT_FALSE(e2e::announces(e2e::play(" t" + kMinister + c + "<Enter>" + r.keys + " ")))
        << "a right code records nothing";
}

INSTANTIATE_TEST_SUITE_P(Desks, MinistryRecord, ::testing::ValuesIn(kRecords),
                         [](const auto& p) { return std::string(p.param.label); });

// ---------------------------------------------------------------------------
// Jones Electronics.

TEST(Jones, AsksForTheEmployeeNumber) {
    e2e::Run run = e2e::play(" t" + kJones, true);
    expect_window(run, kEmployer);
    EXPECT_EQ(window_of(run, kEmployer)[1], on(kEmployer, {"\n Vlozte cislo zamestnanca"})[1]);
    expect_prompt_box(run, 15, 15, 10, "");
}

// clang-format off
const Record kEmployees[] = {
    {"lower",            "cu 9557<Enter>",      16},
    {"upper",            "CU 9557<Enter>",      16},
    {"further_digit",    "CU 95571<Enter>",     16},
    {"ten_characters",   "cu 9557 ab<Enter>",   16},
    {"one_digit_short",  "CU 955<Enter>",       -1},
    {"leading_blank",    " CU 9557<Enter>",     -1},
    {"other_number",     "JE 324<Enter>",       -1},
    {"empty",            "<Enter>",             -1},
};
// clang-format on

class JonesNumber : public ::testing::TestWithParam<Record> {};

// "cu 9557" is exactly seven characters long, so whatever follows it is ignored: "CU 95571" opens
// the same record. "CU 955" is one short, and a leading blank shifts the whole number by one
// place, so both are refused.
TEST_P(JonesNumber, IsComparedOverItsFirstSevenCharacters) {
    const Record& r = GetParam();
    e2e::Run run = e2e::play(" t" + kJones + r.keys, false, true);
    e2e::Draws d;
    std::vector<int> p = rung(kJones, d);
    p.push_back(d.value(1000, 2000));
    if (r.story >= 0) {
        EXPECT_EQ(window_of(run, kEmployer),
                  e2e::shown(texty(r.story), width(kEmployer), height(kEmployer)));
        p.push_back(2000);
    } else {
        // The question stays in the window and the refusal goes on its fourth row, screen row 13.
        // It needs no carriage return, as the writing begins in the first column and a newline
        // moves straight down.
        EXPECT_EQ(window_of(run, kEmployer),
                  on(kEmployer, {"\n Vlozte cislo zamestnanca", "\n\n\n Take cislo neexistuje."}));
    }
    EXPECT_EQ(e2e::pauses(run), p);
}

INSTANTIATE_TEST_SUITE_P(Desks, JonesNumber, ::testing::ValuesIn(kEmployees),
                         [](const auto& p) { return std::string(p.param.label); });

// ---------------------------------------------------------------------------
// GUS TREMAINE's line.

const std::string kGusHeader = "\n Sukromna linka\n\r Gus Tremaine\n\n\r  ";

TEST(Gus, AsksForTheInformationNumber) {
    e2e::Run run = e2e::play(" t" + kGus, true);
    expect_window(run, kAlias);
    std::vector<std::string> got = window_of(run, kAlias);
    std::vector<std::string> want = on(kAlias, {kGusHeader});
    for (int r = 0; r < 3; ++r) EXPECT_EQ(got[r], want[r]) << "row " << r + 1;
    expect_prompt_box(run, 43, 11, 7, "Vlozte cislo informacie");
}

TEST(Gus, InformationNumber2014IsTheThiefsAccount) {
    e2e::Run run = e2e::play(" t" + kGus + "2014<Enter>", false, true);
    // The reply goes on the fifth row, the number as typed and then its answer. This answer is
    // fixed, so the pop-up's pause is the one draw after the ringing.
    EXPECT_EQ(window_of(run, kAlias), on(kAlias, {kGusHeader, "\n\n\n\n 2014 : EEX 498269"}));
    e2e::Draws d;
    std::vector<int> p = rung(kGus, d);
    p.push_back(d.value(1000, 2000));
    EXPECT_EQ(e2e::pauses(run), p);
}

// What GUS TREMAINE answers to any other number, with the draws from `d`.
std::string gus_random(e2e::Draws& d) {
    // The first draw makes the choice. Under 20 the answer is complete and nothing more is drawn;
    // otherwise ten further numbers follow, one for each character.
    if (d.value(100, 0) < 20) return "?????";
    std::string s;
    // The values are added to '0', which is 48, so the characters go beyond the digits: 9 gives
    // '9', 10 gives ':' and 17 gives 'A'.
    for (int i = 0; i < 10; ++i) s += static_cast<char>('0' + d.value(45, 0));
    return s;
}

// The bounds are raw numbers from the generator, both inclusive, and not the scaled percentage.
// The two limit rows enclose a single percentage each: 6226 to 6553 scale to 19, the last that
// gives marks, and 6554 to 6880 to 20, the first that gives characters.
struct Unknown {
    const char* label;
    const char* typed;
    int lo, hi;  // the draw for the choice
    bool marks;  // "?????" rather than ten characters
};

void PrintTo(const Unknown& u, std::ostream* os) { *os << u.label; }

// clang-format off
const Unknown kUnknown[] = {
    {"leading_zero_marks",   "02014",      0,  6553, true},
    {"leading_zero_chars",   "02014",   6554, 32767, false},
    {"trailing_blank_marks", "2014 ",      0,  6553, true},
    {"trailing_blank_chars", "2014 ",   6554, 32767, false},
    {"marks_at_limit",       "1",       6226,  6553, true},   // 6553 * 100 / 32767 = 19
    {"chars_past_limit",     "1",       6554,  6880, false},  // 20
    {"seven_digits",         "1234567", 6554, 32767, false},
    {"empty",                "",           0,  6553, true},
};
// clang-format on

class GusUnknown : public ::testing::TestWithParam<Unknown> {};

TEST_P(GusUnknown, GetsARandomAnswerAfterTheNumberAsTyped) {
    const Unknown& u = GetParam();
    // Calls answered "2014" before: each draws for its ringing and its pop-up;
    // the next draws for its pop-up before its choice.
    const int k = e2e::calls_before(u.lo, u.hi, 1, 1);
    // A negative result means that no number of earlier calls brings the wanted draw to the
    // choice, so the case cannot be set up.
    ASSERT_GE(k, 0) << "no such draw in reach";
    std::string keys = " ";
    e2e::Draws d;
    // The comma operators keep the typed keys and the predicted draws in one loop body, so they
    // advance together. "2014" is used for the calls in between because its fixed answer takes no
    // draw for a choice.
    for (int i = 0; i < k; ++i) keys += "t" + kGus + "2014<Enter> ", d.ring(), d.next();
    d.ring();
    d.next();
    const std::string answer = gus_random(d);
    // Checks the prediction against the table before the program runs, so a row with a wrong range
    // fails here and is not mistaken for a wrong answer by the game.
    ASSERT_EQ(answer == "?????", u.marks);
    e2e::Run run = e2e::play(keys + "t" + kGus + u.typed + "<Enter>");
    EXPECT_EQ(window_of(run, kAlias),
              on(kAlias, {kGusHeader, "\n\n\n\n " + std::string(u.typed) + " : " + answer}));
}

INSTANTIATE_TEST_SUITE_P(Desks, GusUnknown, ::testing::ValuesIn(kUnknown),
                         [](const auto& p) { return std::string(p.param.label); });

// ---------------------------------------------------------------------------

// The entry code of the first call of a run.
std::string first_code() {
    // The generator is not seeded, so the first call of a fresh run gets the same code each time.
    // That lets the password be worked out while the parameters are being built, before the tests
    // run.
    e2e::Draws d;
    d.ring();
    return code(d);
}

struct Visit {
    const char* label;
    // The string starts at the menu: the test puts a blank before it to leave the introduction and
    // another after it to close the desk's last window.
    std::string keys;  // one whole call but its last key
};

void PrintTo(const Visit& v, std::ostream* os) { *os << v.label; }

class DeskCall : public ::testing::TestWithParam<Visit> {};

TEST_P(DeskCall, LeavesTheMenuAsItFoundIt) {
    e2e::Run menu = e2e::play(" ", true);
    e2e::Run after = e2e::play(" " + GetParam().keys + " ", true);
    // Glyphs and colours are compared over the whole screen with a run that made no call, so a
    // leftover piece of a window, or a cell restored in the wrong colour, shows up.
    EXPECT_EQ(after.rows, menu.rows);
    EXPECT_EQ(after.attrs, menu.attrs);
}

INSTANTIATE_TEST_SUITE_P(
    Desks, DeskCall,
    ::testing::Values(Visit{"posta_clerk", "t" + kPosta + "a970<Enter>fred burr<Enter>"},
                      Visit{"posta_no_extension", "t" + kPosta + "a971<Enter>"},
                      Visit{"ministry_record",
                            "t" + kMinister + first_code() + "<Enter>yd 5411620<Enter>"},
                      Visit{"jones_record", "t" + kJones + "cu 9557<Enter>"},
                      Visit{"gus_account", "t" + kGus + "2014<Enter>"},
                      Visit{"gus_random", "t" + kGus + "1<Enter>"}),
    [](const auto& p) { return std::string(p.param.label); });

}  // namespace
