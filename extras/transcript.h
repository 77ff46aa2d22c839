/*
 * The transcript (--transcript FILE): every notebook entry appended to a
 * file of the player's, in UTF-8, each with the date and time, its place in
 * the player's language, its rows and a blank line. It is kept under
 * --classic too, where the player asked for it: it changes nothing on the
 * screen.
 *
 * The file is the player's: never one of the files of a saved story (the
 * one in use, nor the state folder's own when --save names another), opened
 * without waiting (a pipe with no reader is refused at once), and made, when
 * it is not there yet, only with the first entry, so that a program that
 * refuses to start leaves none. A write that fails ends the transcript: the
 * player is told once and plays on.
 */
#pragma once

#include <string>

namespace kalmir {

// Opens `file` to append the transcript to ("" for none; the one before is
// closed); 0, or -1 with the reason in `why` when it cannot be opened or is
// one of the saved story's files.
int open_transcript(const char* file, std::string* why = nullptr);

// True while a transcript is kept.
bool transcribing();

// Appends one entry whole, so that a game that is killed loses none.
void transcribe(const char* place, const std::string& text);

}  // namespace kalmir
