/*
 * Code page 437, the PC's character set, against Unicode.
 *
 * Cells of the screen model hold code page 437 bytes; hosts that speak
 * Unicode show them through this full 256-entry table, and translate typed
 * Unicode characters back to the byte that shows them.
 */
#pragma once

#include <string>

namespace con {

// The Unicode code point that shows byte c (0 shows as a blank).
char32_t cp437_unicode(unsigned char c);
// The byte whose glyph is code point u, or -1 when code page 437 has none.
int cp437_from_unicode(char32_t u);
// Byte c as UTF-8 text.
std::string cp437_utf8(unsigned char c);
// Byte c on a host without Unicode: frames as + - | =, other non-ASCII as '?'.
char cp437_ascii(unsigned char c);
// A text in code page 437 as UTF-8, or as ASCII when `utf8` is false; line
// feeds and ASCII stay as they are.
std::string cp437_text(const std::string& text, bool utf8);

}  // namespace con
