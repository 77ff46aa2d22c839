/*
 * The dead ends: the maker's line Tervona (813-588), Du-Rerere (138-265),
 * IBM with its doorman (233-482) and WALDO PEMBROKE's answering machine
 * (328-445), played through the real program from a fresh start.
 *
 * Du-Rerere and IBM read a whole number through the console's formatted
 * input: one line typed at the cursor, echoed, Backspace taking back the
 * last character, Enter ending it; the value is never looked at. Whatever
 * was typed, a number or not, belongs to that prompt alone: the next numeric
 * prompt waits for a line of its own.
 *
 * Windows are compared as the rows of their text area against what the
 * lines write there, from the window's top-left corner.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

using e2e::Box;
using e2e::dial;
using e2e::on;
using e2e::rung;
using e2e::window_of;

// These are the digits as typed, without the hyphen, which the number box puts in by itself. They
// stand before the case tables because the tables copy them, and objects in one source file are
// initialised in the order they are written.
const std::string kTervona = "813588", kSierra = "138265", kIbm = "233482", kWaldo = "328445";

// Each box is the text area in screen coordinates, left, top, right, bottom, with both ends
// included, so {20, 8, 65, 14} is 46 columns by 7 rows. The frame lies one cell outside on every
// side.
constexpr Box kTervonaBox = {20, 8, 65, 14}, kSierraBox = {15, 5, 60, 15},
              kIbmBox = {15, 5, 60, 15}, kWaldoBox = {10, 5, 60, 17};

// One dead-end line as it looks right after it opens. Each row drives both DeadEnd tests, so a new
// line needs its row here and, if it asks for input, an answer in LeavesTheMenuAsItWas.
struct Look {
    const char* label;
    std::string number;
    Box box;
    // The high digit is the background and the low digit the foreground. Text and border share
    // their background in each row of the table and differ only in the foreground.
    int textatr, bordatr;  // as the console shows them
    const char* title;
};

// GoogleTest finds this overload through the namespace of its argument and uses it to show the
// parameter; without it a failure would print the raw bytes of the struct.
void PrintTo(const Look& l, std::ostream* os) { *os << l.label; }

// clang-format off
const Look kLooks[] = {
    {"tervona", kTervona, kTervonaBox, 0x6E, 0x6F, "Firma Tervona"},
    {"sierra",  kSierra,  kSierraBox,  0x4E, 0x4F, "Du-Rerere"},
    {"ibm",     kIbm,     kIbmBox,     0x34, 0x35, "IBM"},
    {"waldo",   kWaldo,   kWaldoBox,   0x3E, 0x35, "Waldo Pembroke"},
};
// clang-format on

class DeadEnd : public ::testing::TestWithParam<Look> {};

// The opposite corners of the frame and of the text area are enough to pin both the size and the
// position of the window.
TEST_P(DeadEnd, OpensItsWindowInItsColours) {
    const Look& l = GetParam();
    const Box& b = l.box;
    e2e::Run run = e2e::play(" t" + l.number, true);
    const int len = static_cast<int>(std::string(l.title).size());
    EXPECT_EQ(run.at(b.x0 - 1, b.y0 - 1, 1), "╔");
    EXPECT_EQ(run.at(b.x1 + 1, b.y1 + 1, 1), "╝");
    // The title takes two blanks, its text and one more blank, len + 3 columns in all. "Firma
    // Tervona" has 13 characters, so it starts at 20 + (45 - 13 - 1) / 2 = 35 and fills 16 columns
    // of the frame's top row.
    EXPECT_EQ(run.at(b.x0 + (b.x1 - b.x0 - len - 1) / 2, b.y0 - 1, len + 3),
              std::string("  ") + l.title + " ");
    EXPECT_EQ(run.attr(b.x0 - 1, b.y0 - 1), l.bordatr);
    EXPECT_EQ(run.attr(b.x0, b.y0), l.textatr);
    EXPECT_EQ(run.attr(b.x1, b.y1), l.textatr);
}

// Compares the whole screen, characters and colours, with a menu that never made a call, so a
// shadow or a frame cell left behind anywhere fails the test.
TEST_P(DeadEnd, LeavesTheMenuAsItWas) {
    const Look& l = GetParam();
    e2e::Run menu = e2e::play(" ", true);
    // Each line needs its own input before it will close: a message for the answering machine, a
    // number for the two numeric prompts, nothing for the maker. The blank appended in the next
    // call is the key that closes the window.
    const std::string answer = l.number == kWaldo     ? "ahoj<Enter>"
                               : l.number == kTervona ? ""
                                                      : "1<Enter>";
    e2e::Run after = e2e::play(" t" + l.number + answer + " ", true);
    EXPECT_EQ(after.rows, menu.rows);
    EXPECT_EQ(after.attrs, menu.attrs);
}

// The labels become part of the test names, so they must be unique within a table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(DeadEnds, DeadEnd, ::testing::ValuesIn(kLooks),
                         [](const auto& p) { return std::string(p.param.label); });

// ---------------------------------------------------------------------------
// Tervona.

TEST(Tervona, GreetsAtOnceWithoutRinging) {
    e2e::Run run = e2e::play(" t" + kTervona, false, true);
    EXPECT_EQ(e2e::pauses(run), dial(kTervona)) << "no ringing, no draw";
    // A zero is dialled as ten pulses and any other digit as its own value, so 813588 gives 8 + 1
    // + 3 + 5 + 8 + 8 = 33 tones. A ringing tone would raise the count.
    size_t pulses = 0;
    for (char c : kTervona) pulses += static_cast<size_t>(c == '0' ? 10 : c - '0');
    EXPECT_EQ(run.events("sound").size(), pulses) << "only the dial pulses sound";
}

// The random numbers form one sequence for the whole run, so a draw made by the first call would
// shift the ringing of the second. The blank between the calls closes the first window.
TEST(Tervona, DrawsNothing) {
    const std::string milan = "243815";
    e2e::Run run = e2e::play(" t" + kTervona + " t" + milan, false, true);
    std::vector<int> want = dial(kTervona);
    std::vector<int> next = rung(milan, {});
    want.insert(want.end(), next.begin(), next.end());
    EXPECT_EQ(e2e::pauses(run), want) << "the next call rings as the first ringing of a run";
}

// The rows are counted from 0 in the vector and from 1 in the messages. A line too long for the 46
// columns would wrap, and the blank row after the four lines shows that none did.
TEST(Tervona, FourLinesOnRowsTwoToFiveEachWithinTheWindow) {
    std::vector<std::string> w = window_of(e2e::play(" t" + kTervona), kTervonaBox);
    EXPECT_EQ(w[0], std::string(46, ' '));
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(w[r][0], ' ') << "row " << r + 1 << " begins with a blank";
        EXPECT_NE(w[r][1], ' ') << "row " << r + 1 << " holds a line";
    }
    EXPECT_EQ(w[5], std::string(46, ' ')) << "no line ran over onto the next row";
    EXPECT_EQ(w[6], std::string(46, ' '));
    EXPECT_NE(w[1].find("Tervona"), std::string::npos) << w[1];
    EXPECT_NE(w[2].find("813-588"), std::string::npos) << w[2];
    EXPECT_NE(w[3].find("Tervona"), std::string::npos) << w[3];
}

// The blank closes the window and "z" goes to the menu, which opens the directory. If closing took
// a second key, "z" would be used up and the directory would stay shut.
TEST(Tervona, OneKeyCloses) {
    EXPECT_TRUE(e2e::play(" t" + kTervona + " z").shows("Telefonny zoznam"));
}

// ---------------------------------------------------------------------------
// Du-Rerere.

const std::string kSierraAsk = "\n Vlozte evidencne cislo\n\r zmestnanca : ";
// A line feed only moves down and a carriage return goes back to the left edge, hence the pairs. A
// line feed stands alone only where the cursor is already at the left edge.
const std::string kBusy = " Tento zamestanec je momen-\n\r talne zaneprazdneny.";
const std::string kWrongNumber = " Chybne cislo !";

// The reply depends on the draw and not on what was typed, so each case states both and the table
// can pair the same entry with either reply.
struct Entry {
    const char* label;
    std::string keys;  // typed at the numeric prompt, Enter included
    std::string echo;  // what stays after "zmestnanca : "
    // Both ends are included. The draw is scaled as draw * 100 / 32767 in whole numbers and values
    // below 20 are busy: 6226 still gives 19, while 6554 gives 20 (655400 / 32767).
    int lo, hi;        // the draw for the reply
    bool busy;         // the busy reply rather than the wrong number
};

void PrintTo(const Entry& e, std::ostream* os) { *os << e.label; }

// clang-format off
const Entry kEntries[] = {
    {"number_busy",      "4711<Enter>",              "4711",    0,  6553, true},
    {"number_wrong",     "4711<Enter>",              "4711", 6554, 32767, false},
    {"busy_at_limit",    "4711<Enter>",              "4711", 6226,  6553, true},   // 6553 * 100 / 32767 = 19
    {"wrong_past_limit", "4711<Enter>",              "4711", 6554,  6880, false},  // 20
    {"negative",         "-12<Enter>",               "-12",  6554, 32767, false},
    {"not_a_number",     "abc<Enter>",               "abc",     0,  6553, true},
    {"empty",            "<Enter>",                  "",     6554, 32767, false},
    {"backspace",        "4711<Bksp><Bksp>2<Enter>", "472",  6554, 32767, false},
    {"backspace_first",  "<Bksp><Bksp>5<Enter>",     "5",       0,  6553, true},
    {"arrow_ignored",    "1<Left>2<Up>3<Enter>",     "123",  6554, 32767, false},
};
// clang-format on

class SierraEntry : public ::testing::TestWithParam<Entry> {};

// The draw can't be set directly, so the test makes earlier calls until the sequence stands where
// this call's reply draws a number in the wanted range.
TEST_P(SierraEntry, IsReadEchoedAndIgnored) {
    const Entry& e = GetParam();
    // Calls to Du-Rerere before: each draws for its ringing and its reply.
    const int k = e2e::calls_before(e.lo, e.hi, 1, 0);
    // Without this stop a negative count would skip the loop and the test would check the reply to
    // some other draw.
    ASSERT_GE(k, 0) << "no such draw in reach";
    std::string keys = " ";
    // A complete call: dial, enter 0, and close the reply with a blank so that the next "t"
    // reaches the menu.
    for (int i = 0; i < k; ++i) keys += "t" + kSierra + "0<Enter> ";
    e2e::Run run = e2e::play(keys + "t" + kSierra + e.keys);
    // The reply is expected two rows below the prompt whatever was echoed, even when the echo is
    // empty.
    EXPECT_EQ(window_of(run, kSierraBox),
              on(kSierraBox, {kSierraAsk + e.echo + "\n\n\r" + (e.busy ? kBusy : kWrongNumber)}));
}

INSTANTIATE_TEST_SUITE_P(DeadEnds, SierraEntry, ::testing::ValuesIn(kEntries),
                         [](const auto& p) { return std::string(p.param.label); });

// The prompt ends at column 29, which is 15 plus the 14 characters of its second line, so four
// digits leave the cursor at 33.
TEST(Sierra, PromptEchoesAtTheCursorShownWhileItReads) {
    e2e::Run run = e2e::play(" t" + kSierra + "4711", true, true);
    EXPECT_EQ(window_of(run, kSierraBox), on(kSierraBox, {kSierraAsk + "4711"}));
    EXPECT_EQ(run.cursor, "33 7 shown") << "behind the echo";
    EXPECT_EQ(run.attr(29, 7), 0x4E) << "echoed in the window's colours";
    EXPECT_EQ(e2e::pauses(run), rung(kSierra, {})) << "no pause of its own";
}

// From column 29 to the right edge at 60 there is room for 32 characters, and 40 are typed. The
// draw is not steered here, so either reply is accepted as long as it starts on the fifth row.
TEST(Sierra, LongEntryKeepsTheReplyInPlace) {
    e2e::Run run = e2e::play(" t" + kSierra + "1234567890123456789012345678901234567890<Enter>");
    std::vector<std::string> w = window_of(run, kSierraBox);
    EXPECT_EQ(w[3], std::string(46, ' ')) << "the entry stays on its row";
    EXPECT_TRUE(w[4].rfind(" Tento", 0) == 0 || w[4].rfind(" Chybne", 0) == 0) << w[4];
}

// ---------------------------------------------------------------------------
// IBM.

const std::string kDoorman =
    "\n Vratnik Rkmed Rmaxml\n\r Na aku klapku chcete prepojit ?\n\n\r Klapka : ";

// The 3000 ms follow the ringing and come before the prompt; no key is typed after the number, so
// the run stops with the prompt unanswered.
TEST(Ibm, PutsTheCallerThroughToTheDoormanAfterThreeSeconds) {
    e2e::Run run = e2e::play(" t" + kIbm, true, true);
    EXPECT_EQ(window_of(run, kIbmBox), on(kIbmBox, {kDoorman}));
    EXPECT_EQ(e2e::pauses(run), rung(kIbm, {3000}));
}

// The same call is played up to three points. The prompt's 10 characters put the cursor at 15 + 10
// = 25; the reply's 24 characters, two rows lower, leave it at 39.
TEST(Ibm, NumberPromptShowsTheCursorWhileItReadsAndHidesItAfter) {
    EXPECT_EQ(e2e::play(" t" + kIbm, true).cursor, "25 9 shown") << "at the prompt";
    EXPECT_EQ(e2e::play(" t" + kIbm + "12", true).cursor, "27 9 shown") << "behind the echo";
    EXPECT_EQ(e2e::play(" t" + kIbm + "12<Enter>", true).cursor, "39 11 hidden")
        << "hidden again behind the reply";
}

struct Extension {
    const char* label;
    std::string typed;
};

void PrintTo(const Extension& e, std::ostream* os) { *os << e.label; }

// Valid numbers, signed ones, a number with a tail, a word and an empty line all have to lead to
// the same reply.
const Extension kExtensions[] = {
    {"rosas", "970"},
    {"zero", "0"},
    {"negative", "-5"},
    {"plus", "+12"},
    {"number_and_word", "12abc"},
    {"word", "klapka"},
    {"empty", ""},
};

class IbmExtension : public ::testing::TestWithParam<Extension> {};

// Comparing the whole window also checks that the entry stays visible as typed, signs and letters
// included.
TEST_P(IbmExtension, NeverExists) {
    const std::string typed = GetParam().typed;
    e2e::Run run = e2e::play(" t" + kIbm + typed + "<Enter>", false, true);
    EXPECT_EQ(window_of(run, kIbmBox),
              on(kIbmBox, {kDoorman + typed + "\n\n\r Tato klapka neexistuje."}));
    EXPECT_EQ(e2e::pauses(run), rung(kIbm, {3000})) << "no draw, no pause after the entry";
}

INSTANTIATE_TEST_SUITE_P(DeadEnds, IbmExtension, ::testing::ValuesIn(kExtensions),
                         [](const auto& p) { return std::string(p.param.label); });

// ---------------------------------------------------------------------------
// Every numeric prompt waits for its own line.

struct Leftover {
    const char* label;
    // It must end with the blank after Enter, which closes the reply; only then does the following
    // "t" start a new call. Blanks before Enter belong to the entry.
    std::string first;  // the whole first call, typed at its numeric prompt
    std::string next;   // the number dialled next
};

void PrintTo(const Leftover& l, std::ostream* os) { *os << l.label; }

// clang-format off
const Leftover kLeftovers[] = {
    {"word_then_ibm",          "t" + kSierra + "abc<Enter> ",   kIbm},
    {"number_and_word_then_ibm", "t" + kSierra + "12abc<Enter> ", kIbm},
    {"word_then_sierra",       "t" + kIbm + "klapka<Enter> ",   kSierra},
    {"empty_then_sierra",      "t" + kSierra + "<Enter> ",      kSierra},
    {"blanks_then_ibm",        "t" + kIbm + "   <Enter> ",      kIbm},
};
// clang-format on

class NumericPrompt : public ::testing::TestWithParam<Leftover> {};

// The first run stops at the second prompt. Characters or a line end left from the first call
// would show there as an echo, a moved cursor or a reply already given.
TEST_P(NumericPrompt, WaitsForALineOfItsOwn) {
    const Leftover& l = GetParam();
    e2e::Run run = e2e::play(" " + l.first + "t" + l.next, true);
    if (l.next == kIbm) {
        EXPECT_EQ(window_of(run, kIbmBox), on(kIbmBox, {kDoorman})) << "no reply yet";
        EXPECT_EQ(run.cursor, "25 9 shown");
    } else {
        EXPECT_EQ(window_of(run, kSierraBox), on(kSierraBox, {kSierraAsk})) << "no reply yet";
        EXPECT_EQ(run.cursor, "29 7 shown");
    }
    // The second run checks that the prompt still takes a fresh line. The reply of Du-Rerere
    // depends on the draw, so only its echo row and the presence of a reply are compared.
    e2e::Run answered = e2e::play(" " + l.first + "t" + l.next + "7<Enter>");
    if (l.next == kIbm) {
        EXPECT_EQ(window_of(answered, kIbmBox),
                  on(kIbmBox, {kDoorman + "7\n\n\r Tato klapka neexistuje."}));
    } else {
        std::vector<std::string> w = window_of(answered, kSierraBox);
        EXPECT_EQ(w[2], on(kSierraBox, {kSierraAsk + "7"})[2]);
        EXPECT_NE(w[4], std::string(46, ' ')) << "answered";
    }
}

INSTANTIATE_TEST_SUITE_P(DeadEnds, NumericPrompt, ::testing::ValuesIn(kLeftovers),
                         [](const auto& p) { return std::string(p.param.label); });

// ---------------------------------------------------------------------------
// WALDO PEMBROKE's answering machine.

const std::string kWaldoText =
    "\n Sukromna linka\n\r Waldo Pembroke\n\n\r Pre nepritomnost primatela\n\r"
    " nadiktujte prosim odkaz na magnetofon.";
// Nine line feeds from the top row lead to the window's tenth row, screen row 14, where the
// message was being typed.
const std::string kThanks = "\n\n\n\n\n\n\n\n\n Dakujem.";

// Only the first six rows are compared with the text, since the message box covers the window from
// screen row 12 on and runs past its right edge.
TEST(Waldo, AsksForAMessage) {
    e2e::Run run = e2e::play(" t" + kWaldo, true, true);
    std::vector<std::string> got = window_of(run, kWaldoBox);
    std::vector<std::string> want = on(kWaldoBox, {kWaldoText});
    for (int r = 0; r < 6; ++r) EXPECT_EQ(got[r], want[r]) << "row " << r + 1;
    EXPECT_EQ(run.at(11, 12, 1), "┌");
    EXPECT_EQ(run.at(73, 16, 1), "┘") << "50 characters: the box is 61 columns wide";
    // Centred by the same rule as the window titles: the box's text area spans columns 12 to 72, a
    // difference of 60, and "Odkaz" has 5 characters, so the title starts at column 39.
    EXPECT_EQ(run.at(12 + (60 - 5 - 1) / 2, 12, 8), "  Odkaz ");
    EXPECT_EQ(run.cursor, "16 14 shown");
    EXPECT_EQ(e2e::pauses(run), rung(kWaldo, {}));
}

struct Message {
    const char* label;
    // Each entry has to finish the input itself, by Enter, by Esc, or by one more key once the 50
    // characters are full; that last key is the "x".
    std::string keys;  // typed at the prompt, up to the input's end
};

void PrintTo(const Message& m, std::ostream* os) { *os << m.label; }

const Message kMessages[] = {
    {"words", "Volal Roy Harlowe.<Enter>"},
    {"empty", "<Enter>"},
    {"esc", "ahoj<Esc>"},
    {"full_then_any_key", std::string(50, 'w') + "x"},
};

class WaldoMessage : public ::testing::TestWithParam<Message> {};

// The window has to hold just the request and the thanks, so the message box must be gone and the
// text beneath it restored. Esc is thanked like a finished message, and no pause follows the
// ringing.
TEST_P(WaldoMessage, IsThankedForWhateverItSays) {
    e2e::Run run = e2e::play(" t" + kWaldo + GetParam().keys, false, true);
    EXPECT_EQ(window_of(run, kWaldoBox), on(kWaldoBox, {kWaldoText, kThanks}));
    EXPECT_EQ(e2e::pauses(run), rung(kWaldo, {}));
}

INSTANTIATE_TEST_SUITE_P(DeadEnds, WaldoMessage, ::testing::ValuesIn(kMessages),
                         [](const auto& p) { return std::string(p.param.label); });

}  // namespace
