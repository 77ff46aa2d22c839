/*
 * Letters with diacritics to their base letters (see fold.h): a table for
 * each block of Latin letters that carry them, one base letter per code
 * point, '.' where the character is no letter with a base (×, ß, æ, ĳ).
 */
#include "console/fold.h"

#include <iterator>

namespace con {

namespace {

bool folding = false;

// U+00C0 to U+00FF.
constexpr char kLatin1[] =
    "AAAAAA.CEEEEIIII"
    "DNOOOOO.OUUUUY.."
    "aaaaaa.ceeeeiiii"
    "dnooooo.ouuuuy.y";
// U+0100 to U+017F.
constexpr char kExtendedA[] =
    "AaAaAaCcCcCcCcDd"
    "DdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIi"
    "Ii..JjKk.LlLlLlL"
    "lLlNnNnNnn..OoOo"
    "Oo..RrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUu"
    "UuUuWwYyYZzZzZzs";
static_assert(std::size(kLatin1) - 1 == 0x40 && std::size(kExtendedA) - 1 == 0x80,
              "one base letter per code point of each block");

// The base letter of `u` in the table `t` of the block from `first`, or 0.
template <size_t N>
char32_t base_in(const char (&t)[N], char32_t first, char32_t u) {
    if (u < first || u >= first + N - 1) return 0;
    const char b = t[u - first];
    return b == '.' ? 0 : static_cast<char32_t>(b);
}

}  // namespace

void set_folding(bool on) { folding = on; }

char32_t typed_letter(char32_t u) {
    if (!folding) return u;
    if (char32_t b = base_in(kLatin1, 0xC0, u)) return b;
    if (char32_t b = base_in(kExtendedA, 0x100, u)) return b;
    return u;
}

}  // namespace con
