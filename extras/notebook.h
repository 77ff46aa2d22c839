/*
 * The notebook: everything the player was told, in the order it was told,
 * with where it came from (a line's name, "Odkaz" for the answering machine,
 * "Informacie", a record desk's name). It is no part of the original game:
 * the original's screens never show it, and it is kept with the saved story.
 *
 * The texts are kept as they were shown (in the console's code page, lines
 * parted by "\n\r" as the game writes them); the places are kept as the
 * game names them and shown in the player's language. Each new entry also
 * goes to the transcript (transcript.h), when the player asked for one,
 * and is told to a screen reader, where the host has one.
 */
#pragma once

#include <string>
#include <vector>

#include "game/seam.h"

namespace kalmir {

struct Entry {
    std::string place;  // where it came from
    std::string text;   // what was shown, as shown
};

// The entries, oldest first.
extern std::vector<Entry> notebook;

// note(), note_reply() and note_window(), which the original calls, are
// declared in the seam. An entry is added unless the newest one is the same
// text from the same place; rows copied off the screen leave out trailing
// blanks and blank rows. A full notebook drops its oldest entries, and its
// first entry then says so.

// True when an entry holds `text`, in the original or in the language in force.
bool notebook_holds(const char* text);

// The newest entry in one line, its place and its first row ("" for none),
// for the line mode to say where a resumed story stands.
std::string newest_entry();

// The rows of a text as the game writes it: parted at line feeds, carriage
// returns dropped.
std::vector<std::string> split_rows(const std::string& text);

// F2: the notebook's window, until Esc or F2; everything as it was after it.
int show_notebook();

}  // namespace kalmir
