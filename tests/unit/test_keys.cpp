/*
 * The terminal's key decoder, without a terminal: the bytes that terminals
 * send for each key against the codes the PC delivers for it. Each case is
 * what arrives, with the codes the keyboard buffer gets once the bytes are
 * read and a lone Esc has waited its 25 ms. Every case is decoded whole, one
 * byte a read, and split in two at every byte: the result must not change,
 * for a terminal's reads end wherever they happen to.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <ostream>
#include <string>
#include <vector>

#include "console/terminal.h"

namespace {

using Codes = std::vector<int>;

struct KeyCase {
    const char* label;
    std::string bytes;
    Codes codes;  // as the keyboard buffer gets them: an extended key as 0, scan
};

// A case shows as its label in gtest's messages.
void PrintTo(const KeyCase& k, std::ostream* os) { *os << k.label; }

// The codes of `chunks`, each one read of the terminal, all at one moment,
// and then after the Esc wait.
Codes decode(const std::vector<std::string>& chunks) {
    con::KeyReader r;
    Codes out;
    for (const std::string& c : chunks) {
        con::keys_add(r, reinterpret_cast<const unsigned char*>(c.data()), c.size(), 1000);
        con::keys_decode(r, 1000, out);
    }
    con::keys_decode(r, 1000 + con::kEscWait, out);
    return out;
}

// Checks case `k` read whole, a byte a read, and split in two at each byte.
void expect_keys(const KeyCase& k) {
    EXPECT_EQ(decode({k.bytes}), k.codes) << "read whole";
    std::vector<std::string> bytes;
    for (char c : k.bytes) bytes.emplace_back(1, c);
    EXPECT_EQ(decode(bytes), k.codes) << "a byte a read";
    for (size_t i = 1; i < k.bytes.size(); ++i) {
        ASSERT_EQ(decode({k.bytes.substr(0, i), k.bytes.substr(i)}), k.codes)
            << "split after byte " << i;
    }
}

class TermKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TermKeys, DecodeAsThePcDelivers) { expect_keys(GetParam()); }

const std::string E = "\x1b";
const std::string kBel = "\x07";
const std::string kSt = E + "\\";
// A parameter list longer than any key's: "1;" twenty times.
std::string many(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, TermKeys, ::testing::Values(
    // Printable and control keys.
    KeyCase{"letter", "a", {'a'}},
    KeyCase{"blank", " ", {' '}},
    KeyCase{"tilde", "~", {'~'}},
    KeyCase{"enterCR", "\r", {13}},
    KeyCase{"enterLF", "\n", {13}},
    KeyCase{"backspaceDEL", "\x7f", {8}},
    KeyCase{"backspaceCtrlH", "\b", {8}},
    KeyCase{"tab", "\t", {9}},
    KeyCase{"ctrlA", "\x01", {}},
    KeyCase{"nul", std::string(1, '\0'), {}},
    KeyCase{"twoLetters", "ab", {'a', 'b'}},
    // Esc: alone it is Esc once the wait is over; doubled it is Esc twice;
    // with a key that opens no sequence it is Esc and then that key.
    KeyCase{"escAlone", E, {27}},
    KeyCase{"escEsc", E + E, {27, 27}},
    KeyCase{"escThenA", E + "a", {27, 'a'}},
    KeyCase{"altX", E + "x", {27, 'x'}},
    KeyCase{"escThenEnter", E + "\r", {27, 13}},
    // Cursor keys, normal and application mode, with a modifier.
    KeyCase{"up", E + "[A", {0, 72}},
    KeyCase{"down", E + "[B", {0, 80}},
    KeyCase{"left", E + "[D", {0, 75}},
    KeyCase{"right", E + "[C", {0, 77}},
    KeyCase{"upSS3", E + "OA", {0, 72}},
    KeyCase{"ctrlUp", E + "[1;5A", {0, 72}},
    KeyCase{"arrowThenLetter", E + "[Ax", {0, 72, 'x'}},
    // Editing keys in their several forms.
    KeyCase{"homeCSI", E + "[H", {0, 71}},
    KeyCase{"homeSS3", E + "OH", {0, 71}},
    KeyCase{"homeVT", E + "[1~", {0, 71}},
    KeyCase{"homeRxvt", E + "[7~", {0, 71}},
    KeyCase{"endCSI", E + "[F", {0, 79}},
    KeyCase{"endSS3", E + "OF", {0, 79}},
    KeyCase{"endVT", E + "[4~", {0, 79}},
    KeyCase{"endRxvt", E + "[8~", {0, 79}},
    KeyCase{"pgUp", E + "[5~", {0, 73}},
    KeyCase{"pgDn", E + "[6~", {0, 81}},
    KeyCase{"ins", E + "[2~", {0, 82}},
    KeyCase{"del", E + "[3~", {0, 83}},
    // Function keys.
    KeyCase{"f1SS3", E + "OP", {0, 59}},
    KeyCase{"f1VT", E + "[11~", {0, 59}},
    KeyCase{"f1Linux", E + "[[A", {0, 59}},
    KeyCase{"f4SS3", E + "OS", {0, 62}},
    KeyCase{"f5", E + "[15~", {0, 63}},
    KeyCase{"f5Linux", E + "[[E", {0, 63}},
    KeyCase{"f6", E + "[17~", {0, 64}},
    KeyCase{"f10", E + "[21~", {0, 68}},
    KeyCase{"f11", E + "[23~", {0, 133}},
    KeyCase{"f12", E + "[24~", {0, 134}},
    KeyCase{"f1Shifted", E + "[1;2P", {0, 59}},
    // F1 to F4 as CSI with no parameters (the Linux console's and some
    // terminals' form), and a C1 CSI too.
    KeyCase{"f1Csi", E + "[P", {0, 59}},
    KeyCase{"f2Csi", E + "[Q", {0, 60}},
    KeyCase{"f3Csi", E + "[R", {0, 61}},
    KeyCase{"f4Csi", E + "[S", {0, 62}},
    KeyCase{"f3C1Csi", "\x9b" "R", {0, 61}},
    KeyCase{"f2Shifted", E + "[1;2Q", {0, 60}},
    KeyCase{"f3Ctrl", E + "[1;5R", {0, 61}},
    KeyCase{"f4CtrlShift", E + "[1;6S", {0, 62}},
    KeyCase{"f1SS3Modifier", E + "O2P", {0, 59}},
    // Replies of the terminal end in the letters of F1 to F4, but with other
    // parameters than "1;" and a modifier: no key.
    KeyCase{"cursorReport", E + "[12;40Rx", {'x'}},
    KeyCase{"cursorReportHome", E + "[1;1Rx", {'x'}},
    KeyCase{"cursorReportC1", "\x9b" "24;80Rx", {'x'}},
    KeyCase{"replyEndingInP", E + "[5;1Px", {'x'}},
    KeyCase{"replyEndingInQ", E + "[3;1Qx", {'x'}},
    KeyCase{"replyEndingInS", E + "[2;5Sx", {'x'}},
    KeyCase{"replyOneParameter", E + "[1Rx", {'x'}},
    KeyCase{"replyThreeParameters", E + "[1;5;1Rx", {'x'}},
    // The keypad in application mode types what its keys show.
    KeyCase{"keypad0", E + "Op", {'0'}},
    KeyCase{"keypadStar", E + "Oj", {'*'}},
    KeyCase{"keypad9", E + "Oy", {'9'}},
    KeyCase{"pastTheKeypad", E + "Ozx", {'x'}},
    KeyCase{"keypadEnter", E + "OM", {13}},
    // Reports and keys the PC has no code for are dropped whole.
    KeyCase{"sgrMouse", E + "[<0;10;5Mx", {'x'}},
    KeyCase{"x10Mouse", E + "[M !!x", {'x'}},
    KeyCase{"x10MouseBinary", E + "[M\x1b\x9b\x07x", {'x'}},
    KeyCase{"focusIn", E + "[Ix", {'x'}},
    KeyCase{"paste", E + "[200~ab" + E + "[201~", {'a', 'b'}},
    KeyCase{"unknownTilde", E + "[99~x", {'x'}},
    KeyCase{"shiftTab", E + "[Zx", {'x'}},
    KeyCase{"linuxUnknown", E + "[[Zx", {'x'}},
    // A sequence not complete yet waits for its end, however long.
    KeyCase{"csiOpen", E + "[", {}},
    KeyCase{"csiParameters", E + "[1;5", {}},
    KeyCase{"ss3Open", E + "O", {}},
    KeyCase{"x10Partial", E + "[M ", {}},
    KeyCase{"linuxOpen", E + "[[", {}},
    // A control key inside a sequence still counts, and the sequence goes on.
    KeyCase{"enterInside", E + "[1\r;5A", {13, 0, 72}},
    // A sequence longer than any key is read to its end and gives nothing.
    KeyCase{"endless", E + "[" + std::string(40, '1'), {}},
    KeyCase{"longTilde", E + "[" + std::string(40, '1') + "~x", {'x'}},
    KeyCase{"longCsiAtTheMenu", E + "[" + many("1;", 20) + "1t", {}},
    KeyCase{"csiBeyondOneRead", E + "[" + many("1;", 2100) + "1tx", {'x'}},
    // and the keys after it are keys again.
    KeyCase{"longThenArrow", E + "[" + many("1;", 20) + "1t" + E + "[A", {0, 72}},
    KeyCase{"longThenPgUp", E + "[" + std::string(40, '1') + "~" + E + "[5~", {0, 73}},
    KeyCase{"longC1ThenF5", "\x9b" + many("1;", 20) + "1t\x9b" "15~", {0, 63}},
    KeyCase{"malformedCsi", E + "[1 2Ax", {'x'}},
    KeyCase{"privateCsi", E + "[?1;2cx", {'x'}},
    // Control strings are read to their end, BEL or ST, and never give a key.
    KeyCase{"oscBel", E + "]0;z" + kBel, {}},
    KeyCase{"oscSt", E + "]0;z" + kSt + "x", {'x'}},
    KeyCase{"oscLong", E + "]52;c;" + many("dGVzdA==", 700) + kBel + "x", {'x'}},
    KeyCase{"dcs", E + "P1$r0m" + kSt + "x", {'x'}},
    KeyCase{"apc", E + "_Gi=1;OK" + kSt + "x", {'x'}},
    KeyCase{"pm", E + "^zz" + kSt + "x", {'x'}},
    KeyCase{"sos", E + "Xzz" + kSt + "x", {'x'}},
    // A control key cannot belong to a string (no reply holds one): it ends
    // the string and is that key. An opener alone was Alt and its letter.
    KeyCase{"stringEndedByEnter", E + "]0;a\rb" + kBel + "x", {13, 'b', 'x'}},
    KeyCase{"stringEndedByBackspace", E + "P1$\x7f" "b", {8, 'b'}},
    KeyCase{"stringEndedByTab", E + "_a\tb", {9, 'b'}},
    KeyCase{"altShiftP", E + "P", {27, 'P'}},
    KeyCase{"altBracket", E + "]", {27, ']'}},
    KeyCase{"altShiftX", E + "X", {27, 'X'}},
    KeyCase{"altCaret", E + "^", {27, '^'}},
    KeyCase{"altUnderscore", E + "_", {27, '_'}},
    KeyCase{"altBracketThenEnter", E + "]\r", {27, ']', 13}},
    KeyCase{"c1OscAlone", "\x9d", {}},
    KeyCase{"c1OscThenEnter", "\x9d" "ab\r", {13}},
    KeyCase{"stringOpen", E + "]0;zzz", {}},
    // A string's Esc that is not ST ends it and goes on as Esc.
    KeyCase{"stringEndedByEsc", E + "]0;z" + E + "a", {27, 'a'}},
    KeyCase{"stringEndedBySequence", E + "]0;z" + E + "[A", {0, 72}},
    // CAN and SUB cancel a sequence or string; Esc starts the next one.
    KeyCase{"csiCancelled", E + "[1;5\x18" "a", {'a'}},
    KeyCase{"oscCancelled", E + "]0;z\x1a" "a", {'a'}},
    KeyCase{"csiRestarted", E + "[1;" + E + "[B", {0, 80}},
    // 8-bit C1 introducers open the same sequences and strings.
    KeyCase{"c1Csi", "\x9b" "A", {0, 72}},
    KeyCase{"c1CsiTilde", "\x9b" "5~", {0, 73}},
    KeyCase{"c1Ss3", "\x8fP", {0, 59}},
    KeyCase{"c1Osc", "\x9d" "0;z\x07x", {'x'}},
    KeyCase{"c1OscSt", "\x9d" "0;z\x9cx", {'x'}},
    KeyCase{"c1Dcs", "\x90zz\x9cx", {'x'}},
    KeyCase{"c1Sos", "\x98zz\x9cx", {'x'}},
    KeyCase{"c1Pm", "\x9ezz\x9cx", {'x'}},
    KeyCase{"c1Apc", "\x9fzz\x9cx", {'x'}},
    KeyCase{"c1Other", "\x85x", {'x'}},
    KeyCase{"c1InsideCsi", E + "[1;\x9b" "B", {0, 80}}),
    [](const auto& p) { return std::string(p.param.label); });
// clang-format on

// Time: a lone Esc is Esc once 25 ms pass; what follows later is keys of
// its own. A control string waits for its end however long it takes.
TEST(TermKeyTime, EscAloneThenSequenceLater) {
    con::KeyReader r;
    Codes out;
    con::keys_add(r, reinterpret_cast<const unsigned char*>("\x1b"), 1, 0);
    con::keys_decode(r, 0, out);
    EXPECT_EQ(con::keys_due(r), con::kEscWait);
    con::keys_decode(r, con::kEscWait - 1, out);
    EXPECT_EQ(out, Codes{});
    con::keys_decode(r, con::kEscWait, out);
    EXPECT_EQ(out, Codes{27});
    EXPECT_EQ(con::keys_due(r), -1);
    con::keys_add(r, reinterpret_cast<const unsigned char*>("[A"), 2, con::kEscWait + 1);
    con::keys_decode(r, con::kEscWait + 1, out);
    EXPECT_EQ(out, (Codes{27, '[', 'A'}));
}

// The codes of `reads`, each read of the terminal at its time in
// microseconds and decoded then, and after the last one once the Esc wait
// has passed.
Codes decode_at(const std::vector<std::pair<int64_t, std::string>>& reads) {
    con::KeyReader r;
    Codes out;
    int64_t t = 0;
    for (const auto& [at, bytes] : reads) {
        t = at;
        con::keys_decode(r, t, out);  // as the wait's timeout would, before the bytes
        con::keys_add(r, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), t);
        con::keys_decode(r, t, out);
    }
    con::keys_decode(r, t + con::kEscWait, out);
    return out;
}

// A control string ends once no byte came for the Esc wait: what the
// player types later is typed, never swallowed. A string still arriving
// within the wait goes on, and its contents stay no keys.
TEST(TermKeyTime, AStringEndsAfterAShortTimeWithoutBytes) {
    con::KeyReader r;
    Codes out;
    con::keys_add(r, reinterpret_cast<const unsigned char*>("\x1b]0;z"), 5, 0);
    con::keys_decode(r, 0, out);
    EXPECT_EQ(con::keys_due(r), con::kEscWait);
    con::keys_decode(r, con::kEscWait - 1, out);
    con::keys_add(r, reinterpret_cast<const unsigned char*>("zz"), 2, con::kEscWait - 1);
    con::keys_decode(r, con::kEscWait - 1, out);
    EXPECT_EQ(con::keys_due(r), 2 * con::kEscWait - 1) << "its clock starts again";
    con::keys_decode(r, 2 * con::kEscWait - 1, out);
    EXPECT_EQ(out, Codes{});
    EXPECT_EQ(con::keys_due(r), -1);
    con::keys_add(r, reinterpret_cast<const unsigned char*>("zz\x07x"), 4, 10 * con::kEscWait);
    con::keys_decode(r, 10 * con::kEscWait, out);
    EXPECT_EQ(out, (Codes{'z', 'z', 'x'}));
    // A reply that comes whole, or in pieces within the wait, is no keys.
    EXPECT_EQ(decode_at({{0, "\x1b]11;rgb:0000/"}, {20000, "0000/0000\x1b\\"}, {90000, "x"}}),
              Codes{'x'});
}

// One key of the player's that opens a control string (Alt+Shift+P, Alt+],
// ...), then typing a tenth of a second apart: every key arrives, Enter too.
TEST(TermKeyTime, AnAltKeyThatOpensAStringHoldsNoTyping) {
    for (const char opener : {'P', ']', 'X', '^', '_'}) {
        const Codes got = decode_at(
            {{0, std::string("\x1b") + opener}, {100000, "a"}, {200000, "b"}, {300000, "\r"}});
        EXPECT_EQ(got, (Codes{27, opener, 'a', 'b', 13})) << opener;
    }
}

// In a UTF-8 terminal a raw 0x9D byte (OSC) alone holds no typing either.
TEST(TermKeyTime, ARawC1ByteInUtf8HoldsNoTyping) {
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no UTF-8 locale";
    const Codes got = decode_at({{0, "\x9d"}, {100000, "a"}, {200000, "\r"}});
    std::setlocale(LC_CTYPE, "C");
    EXPECT_EQ(got, (Codes{'a', 13}));
}

// Characters of the locale's encoding (UTF-8 here) beyond ASCII.
class TermUnicode : public ::testing::TestWithParam<KeyCase> {
   protected:
    void SetUp() override {
        if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no UTF-8 locale";
    }
    void TearDown() override { std::setlocale(LC_CTYPE, "C"); }
};

TEST_P(TermUnicode, TypesItsCodePage437Byte) { expect_keys(GetParam()); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, TermUnicode, ::testing::Values(
    KeyCase{"eAcute", "\xc3\xa9", {0x82}},
    KeyCase{"aAcute", "\xc3\xa1", {0xA0}},
    KeyCase{"lightShade", "\xe2\x96\x91", {0xB0}},
    KeyCase{"noBreakSpace", "\xc2\xa0", {0xFF}},
    // Not in code page 437: nothing.
    KeyCase{"euro", "\xe2\x82\xac", {}},
    KeyCase{"cCaron", "\xc4\x8d", {}},
    // The pictures code page 437 shows for control codes and DEL would act
    // as those keys: nothing.
    KeyCase{"smiley", "\xe2\x98\xba", {}},
    KeyCase{"house", "\xe2\x8c\x82", {}},
    // Broken UTF-8: the broken bytes go, what follows them stays.
    KeyCase{"firstByteOnly", "\xc3", {}},
    KeyCase{"firstByteThenLetter", "\xc3z", {'z'}},
    KeyCase{"firstByteThenEsc", "\xc3\x1b[A", {0, 72}},
    KeyCase{"strayContinuation", "\xa9", {}},
    // A character broken off goes whole, its bytes in 0x80-0x9F with it:
    // they are the character's, not C1 controls (OSC, CSI, SS3) that would
    // swallow the keys after them.
    KeyCase{"brokenThenLetter", "\xe2\x9dx", {'x'}},
    KeyCase{"brokenThenKeys", "\xe2\x9d" "ab\r", {'a', 'b', 13}},
    KeyCase{"brokenBeforeCsiLetter", "\xe2\x9b" "A", {'A'}},
    KeyCase{"brokenBeforeSs3Letter", "\xe2\x8fP", {'P'}},
    KeyCase{"brokenFourBytes", "\xf0\x9f\x98x", {'x'}},
    KeyCase{"brokenThenArrow", "\xe2\x9d\x1b[A", {0, 72}},
    KeyCase{"brokenThenCharacter", "\xe2\x9d\xc3\xa9", {0x82}},
    KeyCase{"brokenTwice", "\xe2\x9d\xe2\x9dx", {'x'}},
    KeyCase{"overlongWithC1Byte", "\xc0\x9b" "A", {'A'}},
    // Esc with a character: Esc, then the character.
    KeyCase{"escThenEAcute", "\x1b\xc3\xa9", {27, 0x82}},
    // C1 introducers cannot begin a UTF-8 character, so they still open
    // sequences; inside a string, UTF-8 text is only text (its bytes 0x9B
    // and 0x9C are part of characters, not controls).
    KeyCase{"c1Csi", "\x9b" "A", {0, 72}},
    KeyCase{"c1Osc", "\x9d" "0;z\x07x", {'x'}},
    KeyCase{"oscWithUtf8", "\x1b]2;\xc4\x9b\xc5\x9cz\x07x", {'x'}}),
    [](const auto& p) { return std::string(p.param.label); });
// clang-format on

}  // namespace
