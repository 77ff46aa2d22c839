/*
 * The key decoder: the terminal's bytes as PC key codes.
 *
 * The backend reads the terminal itself (curses only draws) and hands the
 * bytes here: printable characters, the control keys, the ECMA-48 sequences
 * of the cursor, editing and function keys, and characters of the locale's
 * encoding that code page 437 has become the codes the PC delivers. A lone
 * Esc is known as such once 25 ms pass without a sequence following it.
 * Whatever else arrives (mouse reports, focus reports, unknown sequences, Alt
 * with a key) is dropped. Ctrl-S and Ctrl-Q are keys like any other control
 * key (dropped), not flow control that would freeze the screen and the game
 * with it.
 */
#include "console/term_keys.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <iterator>

#include "console/cp437.h"

namespace con {

namespace {

constexpr size_t kSequenceMax = 32;  // longer control sequences are garbage

constexpr TermKey kIncomplete{0, -1, 0};

// Scan codes of the keys that ECMA-48 sequences ending in "~" name by number.
const struct {
    int number;
    int scan;
} kTildeKeys[] = {
    {1, 71},  {2, 82},  {3, 83},  {4, 79},  {5, 73},   {6, 81},   {7, 71},
    {8, 79},  {11, 59}, {12, 60}, {13, 61}, {14, 62},  {15, 63},  {17, 64},
    {18, 65}, {19, 66}, {20, 67}, {21, 68}, {23, 133}, {24, 134},
};

// Scan codes of the keys that sequences name by their final letter.
const struct {
    unsigned char final;
    int scan;
} kLetterKeys[] = {
    {'A', 72}, {'B', 80}, {'C', 77}, {'D', 75},  // Up, Down, Right, Left
    {'H', 71}, {'F', 79},                        // Home, End
    {'P', 59}, {'Q', 60}, {'R', 61}, {'S', 62},  // F1 to F4
};

// The scan code of a key that a sequence names by its final letter, or -1.
int letter_scan(unsigned char f) {
    for (const auto& k : kLetterKeys)
        if (k.final == f) return k.scan;
    return -1;
}

// The scan code for control sequence parameters `p` (n bytes) and final
// byte `f`, or -1; modifiers (Shift, Ctrl) are ignored.
int csi_scan(const unsigned char* p, size_t n, unsigned char f) {
    if (n > 0 && (p[0] < '0' || p[0] > ';')) return -1;  // private: <, =, >, ?
    int number = 0;
    for (size_t i = 0; i < n && p[i] >= '0' && p[i] <= '9'; ++i)
        number = std::min(number * 10 + (p[i] - '0'), 1000);
    if (f != '~') return letter_scan(f);
    for (const auto& k : kTildeKeys)
        if (k.number == number) return k.scan;
    return -1;
}

// A key after "ESC [": a control sequence, the Linux console's F1-F5, or an
// old-style mouse report (dropped).
TermKey parse_csi(const unsigned char* p, size_t n) {
    size_t i = 2;
    while (i < n && p[i] >= 0x30 && p[i] <= 0x3F) ++i;  // parameters
    while (i < n && p[i] >= 0x20 && p[i] <= 0x2F) ++i;  // intermediates
    if (i > kSequenceMax) return {i, -1, 0};
    if (i >= n) return kIncomplete;
    unsigned char f = p[i];
    if (f < 0x40 || f > 0x7E) return {i, -1, 0};  // broken off: drop what came
    if (i == 2 && f == '[') {                     // Linux console: ESC [ [ A .. E
        if (n < 4) return kIncomplete;
        bool fkey = p[3] >= 'A' && p[3] <= 'E';
        return {4, fkey ? 0 : -1, fkey ? 59 + p[3] - 'A' : 0};
    }
    if (i == 2 && f == 'M') return n < 6 ? kIncomplete : TermKey{6, -1, 0};  // X10 mouse
    int scan = csi_scan(p + 2, i - 2, f);
    return {i + 1, scan < 0 ? -1 : 0, scan < 0 ? 0 : scan};
}

// A key after "ESC O": cursor and function keys, the keypad in its
// application mode.
TermKey parse_ss3(const unsigned char* p, size_t n) {
    size_t i = 2;
    while (i < n && p[i] >= '0' && p[i] <= '9') ++i;  // a modifier some send
    if (i >= n) return kIncomplete;
    unsigned char f = p[i];
    static const char kKeypad[] = "*+,-./0123456789";  // ESC O j .. ESC O y
    const int keypad_keys = static_cast<int>(std::size(kKeypad)) - 1;
    if (f >= 'j' && f < 'j' + keypad_keys) return {i + 1, kKeypad[f - 'j'], 0};
    if (f == 'M') return {i + 1, 13, 0};  // keypad Enter
    if (f == 'X') return {i + 1, '=', 0};
    int scan = letter_scan(f);
    return {i + 1, scan < 0 ? -1 : 0, scan < 0 ? 0 : scan};
}

// A key that starts with ESC: Esc itself, a sequence, or Alt with a key.
TermKey parse_escape(const unsigned char* p, size_t n) {
    if (n < 2) return kIncomplete;  // a lone Esc, unless a sequence follows soon
    if (p[1] == 0x1B) return {1, 27, 0};
    if (p[1] == '[') return parse_csi(p, n);
    if (p[1] == 'O') return parse_ss3(p, n);
    return {2, -1, 0};  // Alt with a key: the PC has no character for it
}

// A character of the locale's encoding beyond ASCII, as its code page 437
// byte. The pictures that code page 437 shows for control codes are left
// out: typed, they would act as Enter, Backspace or Esc.
TermKey parse_multibyte(const unsigned char* p, size_t n) {
    std::mbstate_t st{};
    wchar_t wc = 0;
    size_t r = std::mbrtowc(&wc, reinterpret_cast<const char*>(p), n, &st);
    if (r == static_cast<size_t>(-2)) return n < MB_CUR_MAX ? kIncomplete : TermKey{1, -1, 0};
    if (r == static_cast<size_t>(-1) || r == 0) return {1, -1, 0};
    int c = cp437_from_unicode(static_cast<char32_t>(wc));
    return {r, c >= 0x80 ? c : -1, 0};
}

}  // namespace

// Decodes the first key of `p` (n > 0 bytes) as the PC would deliver it.
TermKey read_term_key(const unsigned char* p, size_t n) {
    unsigned char b = p[0];
    if (b == 0x1B) return parse_escape(p, n);
    if (b >= 0x20 && b < 0x7F) return {1, b, 0};
    if (b == '\r' || b == '\n') return {1, 13, 0};
    if (b == 0x08 || b == 0x7F) return {1, 8, 0};
    if (b == '\t') return {1, 9, 0};
    if (b < 0x20) return {1, -1, 0};  // other control characters
    return parse_multibyte(p, n);
}

// Adds `n` bytes that the terminal sent at time `t`.
void keys_add(KeyReader& r, const unsigned char* p, size_t n, int64_t t) {
    if (r.in.empty()) r.since = t;
    r.in.append(reinterpret_cast<const char*>(p), n);
}

namespace {

// Appends one key as the keyboard buffer takes it; nothing for -1.
void put_key(std::vector<int>& out, int code, int scan) {
    if (code < 0) return;
    out.push_back(code);
    if (code == 0) out.push_back(scan);
}

}  // namespace

// Turns the bytes read by time `t` into key codes; an incomplete sequence
// waits until 25 ms after its first byte, and is then a lone Esc or nothing.
void keys_decode(KeyReader& r, int64_t t, std::vector<int>& out) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(r.in.data());
    size_t pos = 0;
    while (pos < r.in.size()) {
        TermKey k = read_term_key(p + pos, r.in.size() - pos);
        if (k.len == 0) {
            if (t - r.since < kEscWait) break;
            if (r.in.size() - pos == 1 && p[pos] == 0x1B) put_key(out, 27, 0);
            pos = r.in.size();
            break;
        }
        put_key(out, k.code, k.scan);
        pos += k.len;
    }
    r.in.erase(0, pos);
    if (pos > 0 && !r.in.empty()) r.since = t;
}

// The time at which what waits in `r` is decoded without more bytes, or -1.
int64_t keys_due(const KeyReader& r) { return r.in.empty() ? -1 : r.since + kEscWait; }

}  // namespace con
