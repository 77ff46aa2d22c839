/*
 * A telephone call through the real program: the number box and its echo,
 * the dial pulses and the hyphen, Esc, the ringing with its draws from the
 * random source, keys typed meanwhile, the busy signal and the key that ends
 * it, and the routing of every directory row to its line.
 *
 * Times are milliseconds of virtual time. The menu key "t" is typed at 0,
 * since nothing before it pauses, so a call's log starts at 0. Keys without
 * <wait N> are typed when the game asks for them; keys with it arrive N ms
 * after the key before them arrived, whatever the game is doing then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

using e2e::kFirstRinging;
using e2e::long_pauses;
using e2e::misses;
using e2e::rep;
using e2e::ring_misses;

// The log from time `from` on, one "TIME what [VALUE]" per event.
std::vector<std::string> timeline(const e2e::Run& r, double from = 0) {
    std::vector<std::string> v;
    for (const e2e::Event& e : r.log) {
        if (e.at < from) continue;
        std::string s = std::to_string(static_cast<long>(e.at)) + " " + e.what;
        if (e.what != "nosound") s += " " + std::to_string(static_cast<long>(e.value));
        v.push_back(s);
    }
    return v;
}

// The log of one dialled digit of `poc` pulses starting at `t`: a pause of 1 ms, then
// per pulse 70 ms of 392 Hz and 60 ms of silence.
std::vector<std::string> pulses_at(long t, int poc) {
    std::vector<std::string> v = {std::to_string(t) + " pause 1"};
    for (int k = 0; k < poc; ++k) {
        long s = t + 1 + 130L * k;
        v.push_back(std::to_string(s) + " sound 392");
        v.push_back(std::to_string(s) + " pause 70");
        v.push_back(std::to_string(s + 70) + " nosound");
        v.push_back(std::to_string(s + 70) + " pause 60");
    }
    return v;
}

// How long the pulses of a dialled number last: 1 ms and 130 ms a pulse per digit.
long dial_ms(const std::string& digits) {
    long t = 0;
    for (char d : digits) t += 1 + 130L * (d == '0' ? 10 : d - '0');
    return t;
}

// The number of tones of `hz` in the log.
int tones(const e2e::Run& r, int hz) {
    int n = 0;
    for (const e2e::Event& e : r.events("sound"))
        if (static_cast<int>(e.value) == hz) ++n;
    return n;
}

// ---------------------------------------------------------------------------
// The number box.

TEST(Calls, NumberBoxBeforeTheFirstDigit) {
    e2e::Run r = e2e::play(" t", true, true);
    EXPECT_EQ(e2e::area(r, 42, 9, 59, 13), (std::vector<std::string>{
                                               "┌─  Zadaj cislo ─┐",
                                               "│                │",
                                               "│                │",
                                               "│                │",
                                               "└" + rep("─", 16) + "┘",
                                           }));
    EXPECT_EQ(misses(r, 43, 10, 58, 12, 0x70), "") << "black on light grey (240)";
    EXPECT_EQ(ring_misses(r, 42, 9, 59, 13, 0x78), "") << "dark grey on light grey (248)";
    EXPECT_EQ(r.cursor, "48 11 hidden") << "the digits start in column 48 of row 11";
    EXPECT_TRUE(r.log.empty());
}

TEST(Calls, DigitsEchoFromColumn48AndNothingElseIsTaken) {
    struct Case {
        const char* typed;
        const char* row11;  // columns 43 to 58
        int pulses;
    };
    const Case cases[] = {
        {"1", "     1          ", 1},    {"12", "     12         ", 3},
        {"123", "     123-       ", 6},  {"12345", "     123-45     ", 15},
        {"0", "     0          ", 10},   {"1a2 -3x<Up><F1><Enter><Bksp>4", "     123-4      ", 10},
        {"T.+9", "     9          ", 9},
    };
    for (const Case& c : cases) {
        e2e::Run r = e2e::play(std::string(" t") + c.typed, true, true);
        EXPECT_EQ(r.at(43, 11, 16), c.row11) << c.typed;
        EXPECT_EQ(tones(r, 392), c.pulses) << c.typed;
        EXPECT_EQ(misses(r, 43, 10, 58, 12, 0x70), "") << c.typed;
    }
}

// Esc closes the box at once: no look-up, no ringing, no busy signal, and the menu takes
// the next key.
TEST(Calls, EscAbandonsTheCall) {
    struct Case {
        const char* typed;
        int pulses;
    };
    const Case cases[] = {{"<Esc>", 0}, {"123<Esc>", 6}, {"12345<Esc>", 15}, {"81358<Esc>", 25}};
    const e2e::Run menu = e2e::play(" ", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        e2e::Run r = e2e::play(std::string(" t") + c.typed, true, true);
        EXPECT_EQ(r.rows, menu.rows);
        EXPECT_EQ(r.attrs, menu.attrs);
        EXPECT_EQ(tones(r, 392), c.pulses);
        EXPECT_EQ(tones(r, 349), 0);
        EXPECT_EQ(long_pauses(r), std::vector<int>{});
        e2e::Run next = e2e::play(std::string(" t") + c.typed + "z");
        EXPECT_TRUE(next.shows("  Telefonny zoznam "));
    }
}

// ---------------------------------------------------------------------------
// Dial pulses.

TEST(Calls, PulsesOfOneDigit) {
    struct Case {
        char digit;
        int pulses;
    };
    for (Case c : {Case{'0', 10}, Case{'7', 7}, Case{'1', 1}, Case{'9', 9}}) {
        e2e::Run r = e2e::play(std::string(" t") + c.digit, false, true);
        EXPECT_EQ(timeline(r), pulses_at(0, c.pulses)) << c.digit;
        EXPECT_EQ(r.end, 1 + 130 * c.pulses) << c.digit;
    }
}

TEST(Calls, PulsesDigitAfterDigitAndTypedAhead) {
    std::vector<std::string> expected = pulses_at(0, 1);
    for (std::string s : pulses_at(131, 2)) expected.push_back(s);
    for (std::string s : pulses_at(392, 3)) expected.push_back(s);
    e2e::Run asked = e2e::play(" t123", true, true);
    EXPECT_EQ(timeline(asked), expected);
    // Typed while the first digit still sounds: the digits wait their turn.
    e2e::Run ahead = e2e::play(" t1<wait 10>2<wait 10>3", true, true);
    EXPECT_EQ(timeline(ahead), expected);
    EXPECT_EQ(ahead.at(43, 11, 16), "     123-       ");
}

TEST(Calls, DigitTypedAfterThePulsesStartsItsOwnChain) {
    // The first digit's pulses end at 131 ms; a digit the player types 3 ms
    // later is a wait for the player, so its pulses count from the key, not
    // from the last pause (which would cut its first pulse to 67 ms).
    struct Case {
        const char* keys;
        long at;  // when the second digit's pulses begin
    };
    for (Case c :
         {Case{" t1<wait 134>2", 134}, Case{" t1<wait 135>2", 135}, Case{" t1<wait 500>2", 500}}) {
        std::vector<std::string> expected = pulses_at(0, 1);
        for (std::string s : pulses_at(c.at, 2)) expected.push_back(s);
        EXPECT_EQ(timeline(e2e::play(c.keys, false, true)), expected) << c.keys;
    }
}

// ---------------------------------------------------------------------------
// The ringing.

TEST(Calls, FirstRingingOfARun) {
    e2e::Run r = e2e::play(" t111111", false, true);
    const long t = dial_ms("111111");  // 786
    EXPECT_EQ(timeline(r, t), (std::vector<std::string>{
                                  "786 pause 1005",
                                  "1791 sound 349",
                                  "1791 pause 1502",
                                  "3293 nosound",
                                  "3293 pause 633",
                                  "3926 sound 349",
                                  "3926 pause 1533",
                                  "5459 nosound",
                                  "5459 pause 817",
                              }));
    EXPECT_EQ(r.end, 6276) << "the line asks right after the ringing";
}

// The ringing draws its numbers in a fixed order (rings, silence, then per ring its
// length and the pause after it), and the next call's ringing takes the next ones.
TEST(Calls, RingingsContinueTheRandomSequence) {
    e2e::Draws d;
    const std::vector<int> first = d.ring();
    const std::vector<int> second = d.ring();
    const std::vector<int> third = d.ring();
    ASSERT_EQ(first, kFirstRinging);
    struct Case {
        const char* label;
        const char* keys;
        std::vector<std::vector<int>> parts;  // the long pauses, call by call
    };
    const Case cases[] = {
        {"two calls to directory assistance", " t111111x<Enter> t111111", {first, {2000}, second}},
        {"an abandoned call draws nothing",
         " t123<Esc>t111111x<Enter> t12<Esc>t111111",
         {first, {2000}, second}},
        {"a busy number draws nothing",
         " t000000 t111111x<Enter> t111111",
         {{400, 100}, first, {2000}, second}},
        {"three rings",
         " t111111x<Enter> t111111x<Enter> t111111",
         {first, {2000}, second, {2000}, third}},
    };
    for (const Case& c : cases) {
        std::vector<int> expected;
        for (const std::vector<int>& p : c.parts)
            expected.insert(expected.end(), p.begin(), p.end());
        e2e::Run r = e2e::play(c.keys, false, true);
        EXPECT_EQ(long_pauses(r), expected) << c.label;
    }
}

TEST(Calls, KeysTypedDuringTheRingingAreThrownAway) {
    // The sixth digit arrives at 655; the two keys at 2155 and 3155, while it rings.
    e2e::Run r = e2e::play(" t111111<wait 1500>x<wait 1000>ymilan orr<Enter>", true, true);
    EXPECT_EQ(r.at(10, 9, 11), " MILAN ORR ") << "only the keys typed afterwards reach the prompt";
    EXPECT_EQ(r.at(10, 10, 21), "   - telefon 243-815 ");
    std::vector<int> expected = kFirstRinging;
    expected.push_back(2100);
    EXPECT_EQ(long_pauses(r), expected) << "the ringing is not cut short";

    // The same keys typed when the line asks reach it.
    e2e::Run kept = e2e::play(" t111111xymilan orr<Enter>", true);
    EXPECT_EQ(kept.at(10, 9, 14), " XYMILAN ORR  ");
}

// ---------------------------------------------------------------------------
// The busy signal.

TEST(Calls, BusySignalScreen) {
    e2e::Run r = e2e::play(" t000000", true, true);
    EXPECT_EQ(e2e::area(r, 34, 12, 48, 14), (std::vector<std::string>{
                                                "╔" + rep("═", 13) + "╗",
                                                "║ Obsadene !  ║",
                                                "╚" + rep("═", 13) + "╝",
                                            }));
    EXPECT_EQ(misses(r, 34, 12, 48, 14, 0x12), "") << "green on blue (18)";
    EXPECT_EQ(misses(r, 49, 13, 50, 14, 0x07) + misses(r, 36, 15, 50, 15, 0x07), "")
        << "the shadow";
    EXPECT_EQ(r.at(43, 11, 16), "     000-000    ") << "over the number box";
    EXPECT_EQ(tones(r, 392), 60) << "six times ten pulses";
}

// A key ends the busy signal before the next tone and stays for the menu.
TEST(Calls, BusySignalEndsOnAKeyThatTheMenuThenReads) {
    struct Case {
        const char* label;
        const char* after;  // keys after the number
        int tones;          // busy tones heard
        const char* shows;  // what the menu then opened
    };
    const Case cases[] = {
        {"typed when it has sounded once", "z", 1, "  Telefonny zoznam "},
        {"typed while the last digit sounds", "<wait 100>z", 0, "  Telefonny zoznam "},
        {"typed during the second tone", "<wait 2000>z", 2, "  Telefonny zoznam "},
        {"o plays the machine", "o", 1, "ZIADEN ODKAZ !"},
        {"Esc asks whether to quit", "<Esc>", 1, "Chces naozaj skoncit ?"},
        {"t starts a new call at once", "t111111", 1, "  Informacie o telefonnych cislach "},
    };
    const long t = dial_ms("000000");  // 7806
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        e2e::Run r = e2e::play(std::string(" t000000") + c.after, false, true);
        EXPECT_TRUE(r.shows(c.shows));
        EXPECT_FALSE(r.shows(" Obsadene !"));
        std::vector<std::string> expected;
        for (int k = 0; k < c.tones; ++k) {
            const long s = t + 500L * k;
            for (std::string e :
                 {std::to_string(s) + " sound 349", std::to_string(s) + " pause 400",
                  std::to_string(s + 400) + " nosound", std::to_string(s + 400) + " pause 100"})
                expected.push_back(e);
        }
        std::vector<std::string> after = timeline(r, t);
        const size_t n = std::min(after.size(), expected.size());
        EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + n), expected);
        if (after.size() > expected.size()) {
            EXPECT_EQ(after[expected.size()], std::to_string(t + 500L * c.tones) + " pause 1")
                << "nothing but the next call's dialling follows";
        }
    }
}

// ---------------------------------------------------------------------------
// Routing: every row of the directory reaches its own line; any other number is busy.

TEST(Calls, EveryRowReachesItsLine) {
    struct Row {
        const char* number;
        const char* title;  // the line's window title
    };
    const Row rows[] = {
        {"243815", "Milan Orr"},
        {"812224", "Rupert Slade"},
        {"111111", "Informacie o telefonnych cislach"},
        {"244442", "Banka"},
        {"215825", "Rosa Nell"},
        {"222333", "Posta"},
        {"245835", "Fred Burr"},
        {"777777", "Ministerstvo vnutra"},
        {"987789", "Gus Tremaine"},
        {"244445", "Jones Electronics"},
        {"881932", "Kip Drostov"},
        {"138265", "Du-Rerere"},
        {"233482", "IBM"},
        {"824335", "Rkmed Rmaxml"},
        {"328445", "Waldo Pembroke"},
        {"813588", "Firma Tervona"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        e2e::Run r = e2e::play(std::string(" t") + row.number, false, true);
        for (const Row& other : rows)
            EXPECT_EQ(r.shows(std::string("  ") + other.title + " "), &other == &row)
                << other.title;
        EXPECT_FALSE(r.shows(" Obsadene !"));
        const std::vector<int> p = long_pauses(r);
        const std::vector<int> first(p.begin(), p.begin() + std::min<size_t>(5, p.size()));
        const bool tervona = std::string(row.number) == "813588";
        EXPECT_EQ(first == kFirstRinging, !tervona) << "every line rings first but the maker's";
        EXPECT_EQ(tones(r, 349) == 0, tervona);
    }
}

TEST(Calls, NumbersNotInTheDirectoryAreBusy) {
    for (const char* number : {"000000", "999999", "111112", "243816", "813580", "244443"}) {
        e2e::Run r = e2e::play(std::string(" t") + number, false, true);
        EXPECT_TRUE(r.shows("║ Obsadene !  ║")) << number;
        EXPECT_EQ(long_pauses(r), (std::vector<int>{400, 100})) << number;
    }
}

}  // namespace
