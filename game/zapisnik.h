/*
 * The notebook: everything the player was told, in the order it was told,
 * with where it came from (a line's name, "Odkaz" for the answering machine,
 * "Informacie", a record desk's name). It is no part of the original game:
 * the original's screens never show it, and it is kept with the saved story.
 */
#pragma once

#include <string>
#include <vector>

namespace kalmir {

struct Zapis {
    std::string odkial;  // where it came from
    std::string text;    // what was shown, as shown
};

// The entries, oldest first.
extern std::vector<Zapis> zapisnik;

// Adds an entry, unless the newest one is the same text from the same place.
int zapis(const char* odkial, const char* text);

}  // namespace kalmir
