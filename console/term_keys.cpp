/*
 * The key decoder: the terminal's bytes as PC key codes.
 *
 * The backend reads the terminal itself (curses only draws) and hands the
 * bytes here. They go through the state machine that terminals themselves
 * use to read what is sent to them (ECMA-48 with DEC's rules): between keys,
 * printable characters, the control keys and characters of the locale's
 * encoding that code page 437 has are keys; Esc, or an 8-bit C1 byte, opens
 * a control sequence (CSI, SS3) or a control string (OSC, DCS, APC, PM,
 * SOS). A sequence is read to its final byte, whatever its length and
 * however the reads split it, and dropped unless it is one of the cursor,
 * editing and function keys. CAN and SUB cancel a sequence or a string; Esc
 * inside one starts the next; a control key inside a sequence still counts,
 * as a terminal still obeys it there.
 *
 * The game asks the terminal for nothing, so a control string that comes is
 * never a reply it waits for: Alt+Shift+P sends "ESC P", Alt+] "ESC ]", and
 * a raw 0x9D byte is OSC. Such a string must never hold the player's typing.
 * It ends at its end (ST, or BEL, with which some terminals end every kind
 * of string), at the first byte that cannot belong to it (a control key:
 * Enter, Backspace, Tab, ... ends it and is that key), or once kEscWait
 * passes without bytes after its last ones; its contents never become keys.
 * A string cut off with nothing after its opener was a key: Esc, then the
 * letter, as any Alt key is (below).
 *
 * F1 to F4 end in the letters P to S, and so do replies of the terminal (a
 * cursor position report "ESC [ 12 ; 40 R"): only no parameters, or "1;"
 * and a modifier, make such a sequence a key. In a UTF-8 locale a character
 * is read to its length; one broken off by a byte that cannot go on with it
 * is dropped with its continuation bytes, which are never C1 controls there
 * (the C1 bytes begin no character, so alone they still are).
 *
 * Esc followed by a byte that opens nothing (the game has no Alt keys) is
 * Esc and then that key, so a quick "Esc a" is both. A lone Esc is known as
 * such once 25 ms pass without anything after it: the only place where time
 * matters. Whatever else arrives (mouse reports, focus reports, unknown
 * sequences) is dropped. Ctrl-S and Ctrl-Q are keys like any other control
 * key (dropped), not flow control that would freeze the screen and the game
 * with it.
 */
#include "console/term_keys.h"

#include <langinfo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>

#include "console/cp437.h"
#include "console/fold.h"

namespace con {

namespace {

constexpr size_t kSeqMax = 16;  // parameter bytes kept: every key's sequence is shorter

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kBel = 0x07;
constexpr unsigned char kCan = 0x18;
constexpr unsigned char kSub = 0x1A;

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

// The number in parameters `p` from `from` on (at most 1000); `end` gets
// where its digits end.
int csi_number(const std::string& p, size_t from, size_t& end) {
    int number = 0;
    for (end = from; end < p.size() && p[end] >= '0' && p[end] <= '9'; ++end)
        number = std::min(number * 10 + (p[end] - '0'), 1000);
    return number;
}

// Whether parameters `p` before final P, Q, R or S name F1 to F4: none, or
// "1;" and a modifier. Any others make the sequence a terminal's reply that
// ends in the same letters (the cursor's position, "ESC [ 12 ; 40 R").
bool fkey_parameters(const std::string& p) {
    if (p.empty()) return true;
    if (p.compare(0, 2, "1;") != 0) return false;
    size_t end = 0;
    return csi_number(p, 2, end) >= 2 && end == p.size();
}

// The scan code for control sequence parameters `p` and final byte `f`, or
// -1; modifiers (Shift, Ctrl) are ignored.
int csi_scan(const std::string& p, unsigned char f) {
    if (!p.empty() && (p[0] < '0' || p[0] > ';')) return -1;  // private: <, =, >, ?
    size_t end = 0;
    const int number = csi_number(p, 0, end);
    if (f >= 'P' && f <= 'S' && !fkey_parameters(p)) return -1;
    if (f != '~') return letter_scan(f);
    for (const auto& k : kTildeKeys)
        if (k.number == number) return k.scan;
    return -1;
}

// The key after "ESC O" and its final byte `f`: cursor and function keys,
// the keypad in its application mode; -1 for none, 0 then `scan` for an
// extended key.
int ss3_key(unsigned char f, int& scan) {
    static const char kKeypad[] = "*+,-./0123456789";  // ESC O j .. ESC O y
    const int keypad_keys = static_cast<int>(std::size(kKeypad)) - 1;
    if (f >= 'j' && f < 'j' + keypad_keys) return kKeypad[f - 'j'];
    if (f == 'M') return 13;  // keypad Enter
    if (f == 'X') return '=';
    scan = letter_scan(f);
    return scan < 0 ? -1 : 0;
}

// Appends one key as the keyboard buffer takes it; nothing for -1.
void put_key(std::vector<int>& out, int code, int scan) {
    if (code < 0) return;
    out.push_back(code);
    if (code == 0) out.push_back(scan);
}

// The key of a control character (0x00-0x1F, 0x7F) other than Esc, or -1.
int control_key(unsigned char b) {
    if (b == '\r' || b == '\n') return 13;
    if (b == 0x08 || b == 0x7F) return 8;
    if (b == '\t') return 9;
    return -1;
}

// What the locale lets the decoder know of bytes beyond ASCII.
struct Locale {
    bool c1;          // 0x80-0x9F are C1 controls (UTF-8, or one byte a character)
    bool single;      // one byte a character: ST (0x9C) may end a string
    bool utf8;        // the encoding is UTF-8
    size_t char_max;  // bytes in the longest character
};

// The locale's rules as they are now.
Locale locale_now() {
    Locale l{};
    l.char_max = MB_CUR_MAX;
    l.single = l.char_max == 1;
    l.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    l.c1 = l.single || l.utf8;
    return l;
}

// The bytes of a UTF-8 character that begins with byte `b`: 2 to 4, or 1
// for a byte that begins none.
size_t utf8_length(unsigned char b) {
    if ((b & 0xE0) == 0xC0) return 2;
    if ((b & 0xF0) == 0xE0) return 3;
    if ((b & 0xF8) == 0xF0) return 4;
    return 1;
}

// Opens control sequence or string `st` (the parameters cleared).
void open(KeyReader& r, KeyState st) {
    r.state = st;
    r.seq.clear();
    r.seq_long = false;
}

// Opens a control string after `opener` (the byte after Esc; 0 for a C1
// introducer): the clock of its bytes starts now.
void open_string(KeyReader& r, unsigned char opener) {
    open(r, KeyState::text);
    r.opener = opener;
    r.text_body = false;
    r.esc_since = r.since;
}

// Ends a control string cut off before its end (no byte came for kEscWait,
// or one that cannot belong to it): an opener alone was Alt with its letter,
// which gives Esc and the letter; anything longer is dropped.
void string_cut(KeyReader& r, std::vector<int>& out) {
    r.state = KeyState::ground;
    if (r.text_body || r.opener == 0) return;
    put_key(out, 27, 0);
    put_key(out, r.opener, 0);
}

void step(KeyReader& r, unsigned char b, const Locale& l, std::vector<int>& out);

// A byte of a control string: its end, a byte of its own, or a control key
// that cannot belong to it, which ends it and is read afresh.
void string_byte(KeyReader& r, unsigned char b, const Locale& l, std::vector<int>& out) {
    r.esc_since = r.since;
    if (b == kEsc) {
        r.state = KeyState::text_esc;
        return;
    }
    if (b == kBel || b == kCan || b == kSub || (b == 0x9C && l.single)) {
        r.state = KeyState::ground;
        return;
    }
    if (b < 0x20 || b == 0x7F) {
        string_cut(r, out);
        return step(r, b, l, out);
    }
    r.text_body = true;
}

// Acts on C1 control `b` (0x80-0x9F), which ends whatever came before it.
void c1_control(KeyReader& r, unsigned char b) {
    if (b == 0x9B)
        open(r, KeyState::csi);
    else if (b == 0x8F)
        open(r, KeyState::ss3);
    else if (b == 0x90 || b == 0x98 || b == 0x9D || b == 0x9E || b == 0x9F)
        open_string(r, 0);  // DCS, SOS, OSC, PM, APC
    else
        r.state = KeyState::ground;  // ST with nothing to end, or a lone control
}

void step(KeyReader& r, unsigned char b, const Locale& l, std::vector<int>& out);

// Types the character in r.seq as its code page 437 byte, if it is one and
// has one. The pictures that code page 437 shows for control codes are left
// out: typed, they would act as Enter, Backspace or Esc.
void put_character(KeyReader& r, std::vector<int>& out) {
    std::mbstate_t st{};
    wchar_t wc = 0;
    size_t n = std::mbrtowc(&wc, r.seq.data(), r.seq.size(), &st);
    r.state = KeyState::ground;
    r.seq.clear();
    if (n == static_cast<size_t>(-2) || n == static_cast<size_t>(-1) || n == 0) return;
    const char32_t u = typed_letter(static_cast<char32_t>(wc));
    if (u != static_cast<char32_t>(wc) && u < 0x80)
        return put_key(out, static_cast<int>(u), 0);  // a letter without its marks
    int c = cp437_from_unicode(u);
    put_key(out, c >= 0x80 ? c : -1, 0);
}

// Takes `b` as the first byte of a UTF-8 character, or the next one of the
// character begun. A character broken off by a byte that cannot go on with
// it is dropped whole, its continuation bytes with it (0x80-0x9F among them
// are no C1 controls there), and that byte is read afresh.
void utf8_byte(KeyReader& r, unsigned char b, const Locale& l, std::vector<int>& out) {
    if (r.state == KeyState::multibyte && (b & 0xC0) != 0x80) {
        r.state = KeyState::ground;
        r.seq.clear();
        return step(r, b, l, out);
    }
    if (r.state != KeyState::multibyte) open(r, KeyState::multibyte);
    r.seq += static_cast<char>(b);
    if (r.seq.size() < utf8_length(static_cast<unsigned char>(r.seq[0]))) return;
    put_character(r, out);
}

// Takes `b` as the first byte of a character of the locale's encoding, or
// the next one of the character begun; the character is typed as its code
// page 437 byte.
void multibyte(KeyReader& r, unsigned char b, const Locale& l, std::vector<int>& out) {
    if (l.utf8) return utf8_byte(r, b, l, out);
    if (r.state != KeyState::multibyte) open(r, KeyState::multibyte);
    r.seq += static_cast<char>(b);
    std::mbstate_t st{};
    wchar_t wc = 0;
    size_t n = std::mbrtowc(&wc, r.seq.data(), r.seq.size(), &st);
    if (n == static_cast<size_t>(-2) && r.seq.size() < l.char_max) return;  // more to come
    if (n == static_cast<size_t>(-2) || n == static_cast<size_t>(-1) || n == 0) {
        // Not a character: its first byte is dropped, the rest read again.
        std::string rest = r.seq.substr(1);
        r.state = KeyState::ground;
        r.seq.clear();
        for (char c : rest) step(r, static_cast<unsigned char>(c), l, out);
        return;
    }
    put_character(r, out);
}

// A byte between keys.
void ground(KeyReader& r, unsigned char b, const Locale& l, std::vector<int>& out) {
    if (b == kEsc) {
        r.state = KeyState::esc;
        r.esc_since = r.since;
    } else if (b >= 0x20 && b < 0x7F) {
        put_key(out, b, 0);
    } else if (b < 0x20 || b == 0x7F) {
        put_key(out, control_key(b), 0);
    } else if (l.c1 && b < 0xA0) {
        c1_control(r, b);
    } else {
        multibyte(r, b, l, out);
    }
}

// A byte after Esc: a sequence or string opens, a second Esc is the first
// one typed, anything else is Esc and then that key.
void after_esc(KeyReader& r, unsigned char b, const Locale& l, std::vector<int>& out) {
    if (b == '[') return open(r, KeyState::csi);
    if (b == 'O') return open(r, KeyState::ss3);
    if (b == ']' || b == 'P' || b == 'X' || b == '^' || b == '_') return open_string(r, b);
    put_key(out, 27, 0);
    r.state = KeyState::ground;
    if (b != kEsc) return ground(r, b, l, out);
    r.state = KeyState::esc;  // the second Esc waits for what follows it
    r.esc_since = r.since;
}

// The final byte `f` of a control sequence, with its parameters in r.seq.
void csi_final(KeyReader& r, unsigned char f, std::vector<int>& out) {
    r.state = KeyState::ground;
    if (r.seq.empty() && f == '[') {
        r.state = KeyState::linux_fkey;
    } else if (r.seq.empty() && f == 'M') {
        r.state = KeyState::mouse;
        r.mouse_left = 3;
    } else if (!r.seq_long) {
        int scan = csi_scan(r.seq, f);
        put_key(out, scan < 0 ? -1 : 0, scan);
    }
}

// A byte of a control sequence after "ESC [".
void csi(KeyReader& r, unsigned char b, std::vector<int>& out) {
    bool intermediates = !r.seq.empty() && r.seq.back() >= 0x20 && r.seq.back() <= 0x2F;
    if (b >= 0x40 && b <= 0x7E) return csi_final(r, b, out);
    if (b == 0x7F) return;  // DEL is ignored inside a sequence
    if (b < 0x20) return put_key(out, control_key(b), 0);
    if (b >= 0x80 || (b <= 0x3F && b >= 0x30 && intermediates)) {
        r.state = KeyState::csi_ignore;  // not a sequence of ECMA-48's form
        return;
    }
    if (r.seq.size() < kSeqMax)
        r.seq += static_cast<char>(b);
    else
        r.seq_long = true;
}

// A byte after "ESC O": one key, after the modifier digits some terminals send.
void ss3(KeyReader& r, unsigned char b, std::vector<int>& out) {
    if (b >= '0' && b <= '9') return;
    if (b == 0x7F) return;
    if (b < 0x20) return put_key(out, control_key(b), 0);
    r.state = KeyState::ground;
    if (b >= 0x80) return;
    int scan = 0;
    int code = ss3_key(b, scan);
    put_key(out, code, scan);
}

// Takes one byte in the state the decoder is in.
void step(KeyReader& r, unsigned char b, const Locale& l, std::vector<int>& out) {
    switch (r.state) {
        case KeyState::mouse:  // the report's bytes are binary: any value
            if (--r.mouse_left == 0) r.state = KeyState::ground;
            return;
        case KeyState::multibyte:
            return multibyte(r, b, l, out);
        case KeyState::text:
            return string_byte(r, b, l, out);
        case KeyState::text_esc:
            r.state = KeyState::ground;
            if (b == '\\' || b == kCan || b == kSub) return;  // ST, or cancelled
            r.state = KeyState::esc;  // the string ended at its Esc, which goes on
            return after_esc(r, b, l, out);
        default:
            break;
    }
    // In sequences as between keys: CAN and SUB cancel, Esc and the C1
    // controls start afresh.
    if (r.state != KeyState::ground) {
        if (b == kCan || b == kSub) {
            r.state = KeyState::ground;
            return;
        }
        if (b == kEsc && r.state != KeyState::esc) {
            r.state = KeyState::esc;
            r.esc_since = r.since;
            return;
        }
        if (l.c1 && b >= 0x80 && b < 0xA0) return c1_control(r, b);
    }
    switch (r.state) {
        case KeyState::esc:
            return after_esc(r, b, l, out);
        case KeyState::csi:
            return csi(r, b, out);
        case KeyState::csi_ignore:
            if (b >= 0x40 && b <= 0x7E) r.state = KeyState::ground;
            if (b < 0x20) put_key(out, control_key(b), 0);
            return;
        case KeyState::linux_fkey:  // ESC [ [ A .. E
            r.state = KeyState::ground;
            if (b >= 'A' && b <= 'E') return put_key(out, 0, 59 + b - 'A');
            if (b < 0x20 || b > 0x7E) return ground(r, b, l, out);
            return;
        case KeyState::ss3:
            return ss3(r, b, out);
        default:
            return ground(r, b, l, out);
    }
}

}  // namespace

// Adds `n` bytes that the terminal sent at time `t`.
void keys_add(KeyReader& r, const unsigned char* p, size_t n, int64_t t) {
    if (r.in.empty()) r.since = t;
    r.in.append(reinterpret_cast<const char*>(p), n);
}

// Turns the bytes read by time `t` into key codes; then a lone Esc that has
// waited long enough is Esc.
void keys_decode(KeyReader& r, int64_t t, std::vector<int>& out) {
    if (!r.in.empty()) {
        const Locale l = locale_now();
        for (char c : r.in) step(r, static_cast<unsigned char>(c), l, out);
        r.in.clear();
    }
    bool lone = r.state == KeyState::esc || r.state == KeyState::text_esc;
    if (lone && t - r.esc_since >= kEscWait) {
        put_key(out, 27, 0);
        r.state = KeyState::ground;
    }
    if (r.state == KeyState::text && t - r.esc_since >= kEscWait) string_cut(r, out);
}

// The time at which what waits in `r` is decoded without more bytes, or -1.
int64_t keys_due(const KeyReader& r) {
    if (!r.in.empty()) return r.since;
    bool waits =
        r.state == KeyState::esc || r.state == KeyState::text_esc || r.state == KeyState::text;
    return waits ? r.esc_since + kEscWait : -1;
}

}  // namespace con
