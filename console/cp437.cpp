/*
 * Code page 437 against Unicode: one table of 256 code points, indexed by the
 * byte, and the translations built on it.
 *
 * Byte 0 shows as a blank (the PC shows an empty cell), 1 to 31 and 127 as
 * the PC's pictures (faces, suits, arrows, the house), 32 to 126 as ASCII,
 * 128 to 255 as the accented letters, the line and block graphics, Greek
 * letters and signs, ending in the no-break space at 255.
 *
 * Every byte but 0 has a glyph of its own, so the way back from Unicode is
 * the inverse of the table; U+0020 goes back to 32, never to 0.
 *
 * On a host without Unicode the single and double lines become ASCII: a
 * vertical line '|', a single horizontal '-', a double horizontal '=', and
 * every corner, tee and cross '+'. Other bytes outside ASCII show as '?',
 * except the two blanks (0 and 255), which stay blank.
 */
#include "console/cp437.h"

#include <iterator>

namespace con {

namespace {

// Eight codes a row, as a code page is usually printed.
// clang-format off
const char32_t kUnicode[] = {
    // 0x00: blank, then the PC's pictures for the control codes
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 0x20: ASCII
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    // 0x80: accented letters and currency
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 0xB0: shades, then lines and blocks
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0: Greek letters and mathematical signs
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on
static_assert(std::size(kUnicode) == 256, "one code point for every byte");

// The first and last byte of the line graphics, from the light vertical to
// the light down-and-right corner.
constexpr unsigned char kLinesFirst = 0xB3;
constexpr unsigned char kLinesLast = 0xDA;

}  // namespace

// The Unicode code point that shows byte c (0 shows as a blank).
char32_t cp437_unicode(unsigned char c) { return kUnicode[c]; }

// The byte whose glyph is code point u, or -1 when code page 437 has none.
int cp437_from_unicode(char32_t u) {
    if (u >= 0x20 && u < 0x7F) return static_cast<int>(u);
    for (int c = 1; c < static_cast<int>(std::size(kUnicode)); ++c)
        if (kUnicode[c] == u) return c;
    return -1;
}

// Byte c as UTF-8 text.
std::string cp437_utf8(unsigned char c) {
    char32_t u = kUnicode[c];
    std::string s;
    if (u < 0x80) {
        s += static_cast<char>(u);
    } else if (u < 0x800) {
        s += static_cast<char>(0xC0 | (u >> 6));
        s += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (u >> 12));
        s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (u & 0x3F));
    }
    return s;
}

// Byte c on a host without Unicode: frames as + - | =, other non-ASCII as '?'.
char cp437_ascii(unsigned char c) {
    if (c >= 0x20 && c < 0x7F) return static_cast<char>(c);
    if (c == 0x00 || c == 0xFF) return ' ';
    if (c < kLinesFirst || c > kLinesLast) return '?';
    switch (kUnicode[c]) {
        case 0x2502:  // light vertical
        case 0x2551:  // double vertical
            return '|';
        case 0x2500:  // light horizontal
            return '-';
        case 0x2550:  // double horizontal
            return '=';
        default:  // corners, tees and crosses
            return '+';
    }
}

// A text in code page 437 for the host: UTF-8, or ASCII.
std::string cp437_text(const std::string& text, bool utf8) {
    std::string s;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n' || (c >= 0x20 && c < 0x7F))
            s += ch;
        else
            s += utf8 ? cp437_utf8(c) : std::string(1, cp437_ascii(c));
    }
    return s;
}

}  // namespace con
