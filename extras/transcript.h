/*
 * The transcript (--transcript FILE): every notebook entry appended to a
 * file of the player's, in UTF-8, each with the date and time, its place in
 * the player's language, its rows and a blank line. It is kept under
 * --classic too, where the player asked for it: it changes nothing on the
 * screen.
 */
#pragma once

#include <string>

namespace kalmir {

// Opens `file` to append the transcript to ("" for none; the one before is
// closed); 0, or -1 when it cannot be opened.
int open_transcript(const char* file);

// True while a transcript is open.
bool transcribing();

// Appends one entry and flushes it, so that a game that is killed loses none.
void transcribe(const char* place, const std::string& text);

}  // namespace kalmir
