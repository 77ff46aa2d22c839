/*
 * Letters typed with diacritics, taken as their base letter: š as s, ä as
 * a, é as e, ô as o. A program whose texts are written without diacritics
 * turns this on, so that a player who types with them is understood; off
 * (the PC's way, and the start), a typed letter stays the character it is.
 */
#pragma once

namespace con {

// Turns the folding of typed letters on or off.
void set_folding(bool on);

// The character that typed code point `u` stands for: its base letter while
// folding is on and `u` is a Latin letter with diacritics, else `u`.
char32_t typed_letter(char32_t u);

}  // namespace con
