/*
 * The terminal's key decoder, without a terminal: the bytes that terminals
 * send for each key against the codes the PC delivers for it. Each case is
 * one key at the start of the input, with what it decodes to and how many
 * bytes it takes (0 while the bytes could still grow into a longer key).
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "console/terminal.h"

namespace {

struct KeyCase {
    const char* label;
    std::string bytes;
    size_t len;  // bytes the key takes; 0: not complete yet
    int code;    // -1: nothing reaches the game
    int scan;    // with code 0: the scan code
};

// Decodes the first key of `bytes`.
con::TermKey decode(const std::string& bytes) {
    return con::read_term_key(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

class TermKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TermKeys, DecodeAsThePcDelivers) {
    const KeyCase& k = GetParam();
    con::TermKey got = decode(k.bytes);
    EXPECT_EQ(got.len, k.len);
    EXPECT_EQ(got.code, k.code);
    if (k.code == 0) {
        EXPECT_EQ(got.scan, k.scan);
    }
}

const std::string E = "\x1b";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, TermKeys, ::testing::Values(
    // Printable and control keys.
    KeyCase{"letter", "a", 1, 'a', 0},
    KeyCase{"blank", " ", 1, ' ', 0},
    KeyCase{"tilde", "~", 1, '~', 0},
    KeyCase{"enterCR", "\r", 1, 13, 0},
    KeyCase{"enterLF", "\n", 1, 13, 0},
    KeyCase{"backspaceDEL", "\x7f", 1, 8, 0},
    KeyCase{"backspaceCtrlH", "\b", 1, 8, 0},
    KeyCase{"tab", "\t", 1, 9, 0},
    KeyCase{"ctrlA", "\x01", 1, -1, 0},
    KeyCase{"nul", std::string(1, '\0'), 1, -1, 0},
    KeyCase{"onlyTheFirstKey", "ab", 1, 'a', 0},
    // Esc: alone it waits for what may follow; doubled it is Esc at once.
    KeyCase{"escAlone", E, 0, -1, 0},
    KeyCase{"escEsc", E + E, 1, 27, 0},
    // Cursor keys, normal and application mode, with a modifier.
    KeyCase{"up", E + "[A", 3, 0, 72},
    KeyCase{"down", E + "[B", 3, 0, 80},
    KeyCase{"left", E + "[D", 3, 0, 75},
    KeyCase{"right", E + "[C", 3, 0, 77},
    KeyCase{"upSS3", E + "OA", 3, 0, 72},
    KeyCase{"ctrlUp", E + "[1;5A", 6, 0, 72},
    KeyCase{"arrowThenLetter", E + "[Ax", 3, 0, 72},
    // Editing keys in their several forms.
    KeyCase{"homeCSI", E + "[H", 3, 0, 71},
    KeyCase{"homeSS3", E + "OH", 3, 0, 71},
    KeyCase{"homeVT", E + "[1~", 4, 0, 71},
    KeyCase{"homeRxvt", E + "[7~", 4, 0, 71},
    KeyCase{"endCSI", E + "[F", 3, 0, 79},
    KeyCase{"endSS3", E + "OF", 3, 0, 79},
    KeyCase{"endVT", E + "[4~", 4, 0, 79},
    KeyCase{"endRxvt", E + "[8~", 4, 0, 79},
    KeyCase{"pgUp", E + "[5~", 4, 0, 73},
    KeyCase{"pgDn", E + "[6~", 4, 0, 81},
    KeyCase{"ins", E + "[2~", 4, 0, 82},
    KeyCase{"del", E + "[3~", 4, 0, 83},
    // Function keys.
    KeyCase{"f1SS3", E + "OP", 3, 0, 59},
    KeyCase{"f1VT", E + "[11~", 5, 0, 59},
    KeyCase{"f1Linux", E + "[[A", 4, 0, 59},
    KeyCase{"f4SS3", E + "OS", 3, 0, 62},
    KeyCase{"f5", E + "[15~", 5, 0, 63},
    KeyCase{"f5Linux", E + "[[E", 4, 0, 63},
    KeyCase{"f6", E + "[17~", 5, 0, 64},
    KeyCase{"f10", E + "[21~", 5, 0, 68},
    KeyCase{"f11", E + "[23~", 5, 0, 133},
    KeyCase{"f12", E + "[24~", 5, 0, 134},
    KeyCase{"f1Shifted", E + "[1;2P", 6, 0, 59},
    // The keypad in application mode types what its keys show.
    KeyCase{"keypad0", E + "Op", 3, '0', 0},
    KeyCase{"keypadStar", E + "Oj", 3, '*', 0},
    KeyCase{"keypadEnter", E + "OM", 3, 13, 0},
    // Reports and keys the PC has no code for are dropped whole.
    KeyCase{"sgrMouse", E + "[<0;10;5M", 10, -1, 0},
    KeyCase{"x10Mouse", E + "[M !!", 6, -1, 0},
    KeyCase{"focusIn", E + "[I", 3, -1, 0},
    KeyCase{"pasteStart", E + "[200~", 6, -1, 0},
    KeyCase{"unknownTilde", E + "[99~", 5, -1, 0},
    KeyCase{"shiftTab", E + "[Z", 3, -1, 0},
    KeyCase{"altX", E + "x", 2, -1, 0},
    // Sequences not complete yet wait for their end.
    KeyCase{"csiOpen", E + "[", 0, -1, 0},
    KeyCase{"csiParameters", E + "[1;5", 0, -1, 0},
    KeyCase{"ss3Open", E + "O", 0, -1, 0},
    KeyCase{"x10Partial", E + "[M ", 0, -1, 0},
    KeyCase{"linuxOpen", E + "[[", 0, -1, 0},
    // A sequence broken off by a control character is dropped up to it.
    KeyCase{"brokenOff", E + "[1\r", 3, -1, 0},
    // A sequence longer than any key is garbage, dropped as far as it came.
    KeyCase{"endless", E + "[" + std::string(40, '1'), 42, -1, 0}),
    [](const auto& p) { return std::string(p.param.label); });
// clang-format on

// Characters of the locale's encoding (UTF-8 here) beyond ASCII.
class TermUnicode : public ::testing::TestWithParam<KeyCase> {
   protected:
    void SetUp() override {
        if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no UTF-8 locale";
    }
    void TearDown() override { std::setlocale(LC_CTYPE, "C"); }
};

TEST_P(TermUnicode, TypesItsCodePage437Byte) {
    const KeyCase& k = GetParam();
    con::TermKey got = decode(k.bytes);
    EXPECT_EQ(got.len, k.len);
    EXPECT_EQ(got.code, k.code);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, TermUnicode, ::testing::Values(
    KeyCase{"eAcute", "\xc3\xa9", 2, 0x82, 0},
    KeyCase{"aAcute", "\xc3\xa1", 2, 0xA0, 0},
    KeyCase{"lightShade", "\xe2\x96\x91", 3, 0xB0, 0},
    KeyCase{"noBreakSpace", "\xc2\xa0", 2, 0xFF, 0},
    // Not in code page 437: nothing.
    KeyCase{"euro", "\xe2\x82\xac", 3, -1, 0},
    KeyCase{"cCaron", "\xc4\x8d", 2, -1, 0},
    // The pictures code page 437 shows for control codes and DEL would act
    // as those keys: nothing.
    KeyCase{"smiley", "\xe2\x98\xba", 3, -1, 0},
    KeyCase{"house", "\xe2\x8c\x82", 3, -1, 0},
    // Broken UTF-8.
    KeyCase{"firstByteOnly", "\xc3", 0, -1, 0},
    KeyCase{"strayContinuation", "\xa9", 1, -1, 0}),
    [](const auto& p) { return std::string(p.param.label); });
// clang-format on

}  // namespace
