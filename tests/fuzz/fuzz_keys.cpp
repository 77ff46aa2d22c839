/*
 * The fuzz target of the terminal's key decoder: arbitrary bytes from a
 * terminal, read in arbitrary pieces.
 *
 * Input: one byte of options, then the terminal's bytes. Bit 0 of the
 * options reads them in a UTF-8 locale instead of C; bits 1-4 (with the
 * input's length) seed the lengths of the pieces they are read in; bits 5-7 choose the control
 * string of the third check.
 *
 * Checked for every input, with abort() on a violation:
 * 1. Only well-formed key codes come out: printable ASCII, Enter, Backspace,
 *    Tab, Esc, a code page 437 byte above 127, or 0 and then one of the scan
 *    codes of the key table; never more than two codes for a byte read.
 * 2. The split does not change the result: read whole, a byte a read, and in
 *    pieces of the lengths the options choose, the codes are the same.
 * 3. No byte of a control string becomes a key: after the bytes, four CANs
 *    (which end every sequence, string and mouse report), then "x", a control
 *    string whose contents are the bytes less what cannot be inside one (its
 *    terminators, the control keys), and "y" add
 *    exactly the keys x and y. A control sequence made of the bytes'
 *    parameter and intermediate bytes adds between x and y at most one
 *    extended key.
 */
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/term_keys.h"

namespace {

using Codes = std::vector<int>;

// The scan codes of the key table: F1-F10, the cursor and editing keys, F11, F12.
bool known_scan(int s) {
    static const int kScans[] = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68,  71,
                                 72, 73, 75, 77, 79, 80, 81, 82, 83, 133, 134};
    for (int k : kScans)
        if (k == s) return true;
    return false;
}

// Aborts unless `c` is a sequence of well-formed key codes.
void check_codes(const Codes& c) {
    for (size_t i = 0; i < c.size(); ++i) {
        int k = c[i];
        if (k == 0) {
            if (++i >= c.size() || !known_scan(c[i])) std::abort();
            continue;
        }
        bool ok = (k >= 0x20 && k < 0x7F) || k == 13 || k == 8 || k == 9 || k == 27 ||
                  (k >= 0x80 && k <= 0xFF);
        if (!ok) std::abort();
    }
}

// The codes of `s` read in pieces of the lengths in `cuts` (the rest in one),
// all at one moment, and then after the Esc wait.
Codes decode(const std::string& s, const std::vector<size_t>& cuts) {
    con::KeyReader r;
    Codes out;
    size_t pos = 0;
    auto feed = [&](size_t n) {
        con::keys_add(r, reinterpret_cast<const unsigned char*>(s.data()) + pos, n, 0);
        con::keys_decode(r, 0, out);
        pos += n;
    };
    for (size_t n : cuts) {
        if (pos >= s.size()) break;
        feed(std::min(n, s.size() - pos));
    }
    if (pos < s.size()) feed(s.size() - pos);
    con::keys_decode(r, con::kEscWait, out);
    return out;
}

// Piece lengths from 1 to 64, drawn from `seed`, to cover `n` bytes.
std::vector<size_t> pieces(unsigned seed, size_t n) {
    std::vector<size_t> cuts;
    uint32_t x = seed * 2654435761u + 1;
    for (size_t covered = 0; covered < n;) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        size_t len = 1 + (x >> 8) % 64;
        cuts.push_back(len);
        covered += len;
    }
    return cuts;
}

// The control string of choice `k` (0-7) around `body`, with what cannot be
// inside one taken out: its terminators and the control keys, which end it;
// `single` when 0x9C ends a string too (a one-byte locale). A string that
// comes whole gives no key.
std::string control_string(int k, const std::string& body, bool single) {
    static const char* const kOpen[] = {"\x1b]", "\x1bP", "\x1b_", "\x1b^",
                                        "\x1bX", "\x9d",  "\x90",  "\x9f"};
    static const char* const kEnd[] = {"\x07", "\x1b\\"};
    std::string s = kOpen[k];
    for (char c : body) {
        unsigned char b = static_cast<unsigned char>(c);
        bool ends = b < 0x20 || b == 0x7F || (b == 0x9C && single);
        if (!ends) s += c;
    }
    return s + kEnd[k & 1];
}

// Checks 1 to 3 on `bytes`.
void check(const std::string& bytes, unsigned options, bool single) {
    const Codes whole = decode(bytes, {});
    check_codes(whole);
    if (whole.size() > 2 * bytes.size() + 2) std::abort();
    if (decode(bytes, std::vector<size_t>(bytes.size(), 1)) != whole) std::abort();
    if (decode(bytes, pieces(((options >> 1) & 15) + 16 * static_cast<unsigned>(bytes.size()),
                             bytes.size())) != whole)
        std::abort();

    // Check 3, on the decoder's state before the timeout: what the bytes
    // gave up to the CANs, and then x and y.
    const std::string ground = bytes + "\x18\x18\x18\x18";
    Codes before;
    {
        con::KeyReader r;
        con::keys_add(r, reinterpret_cast<const unsigned char*>(ground.data()), ground.size(), 0);
        con::keys_decode(r, 0, before);
    }
    Codes want = before;
    want.push_back('x');
    want.push_back('y');
    std::string text = ground + "x" + control_string((options >> 5) & 7, bytes, single) + "y";
    if (decode(text, {}) != want) std::abort();

    std::string params;
    for (char c : bytes)
        if (c >= 0x20 && c <= 0x3F) params += c;
    char final = static_cast<char>(0x40 + options % 0x3F);         // 0x40-0x7E
    if (params.empty() && (final == 'M' || final == '[')) return;  // mouse, Linux keys
    Codes got = decode(ground + "x\x1b[" + params + final + "y", {});
    Codes head(got.begin(), got.begin() + static_cast<long>(std::min(got.size(), before.size())));
    size_t middle = got.size() - before.size();
    bool ok = head == before && (middle == 2 || middle == 4) && got[before.size()] == 'x' &&
              got.back() == 'y' && (middle == 2 || got[before.size() + 1] == 0);
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    unsigned options = data[0];
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    bool utf8 = (options & 1) != 0;
    if (utf8 && !std::setlocale(LC_CTYPE, "C.UTF-8")) std::abort();
    check(bytes, options, !utf8);
    if (utf8) std::setlocale(LC_CTYPE, "C");
    return 0;
}
