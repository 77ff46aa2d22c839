/*
 * Stress: ten thousand keys arriving at once, as a paste does, in every
 * state of the game that reads keys: the menu, the phone book, the answering
 * machine, the number box, a line's prompt, directory assistance, and during
 * a ringing.
 *
 * A paste here is a run of keys that all reach the keyboard buffer in the
 * same instant (<wait 0> before each but the first, which comes when the
 * game asks), so the game finds them waiting and reads them one after the
 * other without ever blocking. Everywhere but the
 * ringing the game must play them exactly as if they had been typed one by
 * one when it asked (the same script without the waits): the same screen,
 * the same attributes and cursor, the same tones and pauses to the
 * microsecond. During the ringing the game throws every waiting key away,
 * so a paste there changes nothing at all. Each case also checks what its
 * last keys must have brought about, so that a key lost on the way shows.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

// Keys as tokens of the headless notation: "a", "<Esc>", "<#8>", "<Up>".
using Keys = std::vector<std::string>;

constexpr size_t kPaste = 10000;
// The longest single argument the system passes to a program.
constexpr size_t kArgMax = 131072;

// The keys of `text`, one token per character.
Keys letters(const std::string& text) {
    Keys k;
    for (char c : text) k.push_back(std::string(1, c));
    return k;
}

// The keys of `a`, then those of `b`.
Keys cat(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// `unit` repeated `times` times, then `tail`.
Keys repeat(const Keys& unit, size_t times, const Keys& tail = {}) {
    Keys k;
    for (size_t i = 0; i < times; ++i) k.insert(k.end(), unit.begin(), unit.end());
    k.insert(k.end(), tail.begin(), tail.end());
    return k;
}

// The keys typed one by one, each when the game asks for it.
std::string typed(const Keys& keys) {
    std::string s;
    for (const std::string& k : keys) s += k;
    return s;
}

// The keys arriving all at once: the first when the game asks for a key, or
// `first_ms` after the key before it arrived; every other in the same instant.
std::string at_once(const Keys& keys, int first_ms = -1) {
    std::string s;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i > 0)
            s += "<wait 0>";
        else if (first_ms >= 0)
            s += "<wait " + std::to_string(first_ms) + ">";
        s += keys[i];
    }
    return s;
}

// The pulses of the dial in the log: every tone of 392 Hz.
size_t pulses(const e2e::Run& run) {
    size_t n = 0;
    for (const e2e::Event& e : run.events("sound"))
        if (e.value == 392) ++n;
    return n;
}

// Everything a run shows: rows, attributes, cursor and the log.
void expect_same(const e2e::Run& a, const e2e::Run& b) {
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(b.status, 0);
    EXPECT_EQ(a.rows, b.rows);
    EXPECT_EQ(a.attrs, b.attrs);
    EXPECT_EQ(a.cursor, b.cursor);
    ASSERT_EQ(a.log.size(), b.log.size());
    for (size_t i = 0; i < a.log.size(); ++i) {
        EXPECT_EQ(a.log[i].at, b.log[i].at) << "log entry " << i;
        EXPECT_EQ(a.log[i].what, b.log[i].what) << "log entry " << i;
        EXPECT_EQ(a.log[i].value, b.log[i].value) << "log entry " << i;
    }
    EXPECT_EQ(a.end, b.end);
}

// A state, the paste that hits it, and what the paste's last keys bring.
struct Paste {
    const char* label;
    std::string prefix;  // typed keys that lead into the state
    Keys keys;           // the paste
    void (*expect)(const e2e::Run&);
};

// Names a case by its label in the test's messages.
void PrintTo(const Paste& p, std::ostream* os) { *os << p.label; }

// Keys that mean nothing to the number box (no digit, no Esc), also
// extended keys, whose second codes are no digits either.
const Keys kNoDigits = {"a",    "<Enter>", "<#8>", "<Tab>", "<Up>",
                        "<F1>", "<F12>",   "z",    "~",     "<#200>"};

const Paste kPastes[] = {
    {"menu: a call abandoned after one pulse, 3333 times, then the phone book", " ",
     repeat({"t", "1", "<Esc>"}, 3333, {"z"}),
     [](const e2e::Run& r) {
         EXPECT_EQ(pulses(r), 3333u);
         EXPECT_TRUE(r.shows("Telefonny zoznam"));
     }},
    {"phone book: closed by the first key, opened and closed 4997 times, then a call", " z",
     repeat({"z", "x"}, 4997, {"q", "z", "x", "t", "4", "2"}),
     [](const e2e::Run& r) {
         EXPECT_FALSE(r.shows("Telefonny zoznam"));
         EXPECT_EQ(pulses(r), 4u + 2);
         EXPECT_EQ(r.at(48, 11, 2), "42");
     }},
    {"answering machine: the message ends, the empty machine 4997 times, then a call",
     " t111111x<Enter> o", repeat({"o", "x"}, 4997, {" ", "o", "x", "t", "4", "2"}),
     [](const e2e::Run& r) {
         EXPECT_FALSE(r.shows("ZIADEN ODKAZ !"));
         EXPECT_FALSE(e2e::announces(r));
         EXPECT_EQ(pulses(r), 4u + 2 + 6);  // 111-111 dialled before
         EXPECT_EQ(r.at(48, 11, 2), "42");
     }},
    {"number box: 9994 keys that are no digits, then 813588", " t",
     repeat(kNoDigits, 999, {"a", "b", "c", "d", "8", "1", "3", "5", "8", "8"}),
     [](const e2e::Run& r) {
         EXPECT_EQ(pulses(r), 8u + 1 + 3 + 5 + 8 + 8);
         EXPECT_TRUE(r.shows("Firma Tervona"));
     }},
    {"a line's prompt: a letter taken back 4996 times, then the password", " t812224",
     repeat({"a", "<#8>"}, 4996, {"<Up>", "g", "a", "l", "l", "o", "p", "<Enter>"}),
     [](const e2e::Run& r) {
         EXPECT_TRUE(r.shows("TNV 13397")) << "RUPERT's briefing";
         EXPECT_TRUE(r.shows("LANTERNS"));
     }},
    {"directory assistance: a letter taken back 4995 times, then a name", " t111111",
     repeat({"x", "<#8>"}, 4995, cat(letters("rosa nell"), {"<Enter>"})),
     [](const e2e::Run& r) {
         EXPECT_TRUE(r.shows(" ROSA NELL"));
         EXPECT_TRUE(r.shows("   - telefon 215-825"));
     }},
};

class PasteAtOnce : public ::testing::TestWithParam<Paste> {};

TEST_P(PasteAtOnce, PlaysLikeTypingAndKeepsEveryKey) {
    const Paste& p = GetParam();
    const Keys& keys = p.keys;
    ASSERT_EQ(keys.size(), kPaste) << p.label;
    const std::string pasted = p.prefix + at_once(keys);
    ASSERT_LT(pasted.size(), kArgMax) << "the script must fit one argument";
    e2e::Run a = e2e::play(pasted, true, true);
    e2e::Run b = e2e::play(p.prefix + typed(keys), true, true);
    ASSERT_EQ(a.rows.size(), 25u) << a.out.substr(0, 400);
    expect_same(a, b);
    p.expect(a);
}

INSTANTIATE_TEST_SUITE_P(Stress, PasteAtOnce, ::testing::ValuesIn(kPastes));

// Keys that would all do something if one of them got through: menu
// commands, Esc, Enter, digits, letters of a name, an extended key.
const Keys kMischief = {"z", "<Esc>", "t", "o", "<Enter>", "7", "a", "<F1>", "<#8>", " "};

TEST(Stress, PasteDuringTheRingingIsThrownAway) {
    // The last digit is typed when the box asks; the paste lands a second
    // later, while the line is still silent before its first ring.
    const std::string dial = " t111111";
    const std::string answer = "milan orr<Enter>";
    const std::string pasted = dial + at_once(repeat(kMischief, kPaste / kMischief.size()), 1000);
    ASSERT_LT(pasted.size() + answer.size(), kArgMax);
    e2e::Run a = e2e::play(pasted + answer, true, true);
    e2e::Run b = e2e::play(dial + answer, true, true);
    ASSERT_EQ(a.rows.size(), 25u) << a.out.substr(0, 400);
    // The paste came after the last pulse and before the first ring: during
    // the silence the ringing begins with. The digit was typed 1 ms before
    // its pulse (the dial pauses 1 ms first).
    double last_pulse = -1, first_ring = -1;
    for (const e2e::Event& e : a.events("sound")) {
        if (e.value == 392) last_pulse = e.at;
        if (e.value == 349 && first_ring < 0) first_ring = e.at;
    }
    const double paste_at = last_pulse - 1 + 1000;
    EXPECT_LT(last_pulse + 130, paste_at);
    EXPECT_LT(paste_at, first_ring);
    expect_same(a, b);
    EXPECT_TRUE(a.shows(" MILAN ORR"));
    EXPECT_TRUE(a.shows("   - telefon 243-815"));
}

}  // namespace
