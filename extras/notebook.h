/*
 * The notebook: everything the player was told, in the order it was told,
 * with where it came from (a line's name, "Odkaz" for the answering machine,
 * "Informacie", a record desk's name). It is no part of the original game:
 * the original's screens never show it, and it is kept with the saved story.
 *
 * The texts are kept as they were shown (in the console's code page, lines
 * parted by "\n\r" as the game writes them); the places are kept as the
 * game names them and shown in the player's language. Each new entry also
 * goes to the transcript, when the player asked for one, and is told to a
 * screen reader, where the host has one.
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

// Adds the n rows of the console's window that end at the cursor's row, as
// they stand on the screen (trailing blanks and blank rows left out).
int zapis_riadky(const char* odkial, int n);

// Opens FILE to append the transcript to ("" for none; the one before is
// closed); 0, or -1 when it cannot be opened.
int prepis(const char* subor);

}  // namespace kalmir
