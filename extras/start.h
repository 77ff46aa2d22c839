/*
 * The program's start beyond the original: the checks that run before the
 * screen starts, then the additions set up around the original's main, and
 * the hook through which F1, F2 and F3 reach them.
 */
#pragma once

#include "console/run.h"

namespace kalmir {

// The program as the console runs it: its name ("kalmir", which also names
// its state folder; "KALMIR" in a mixer's list), its options and its play.
extern const con::Program kProgram;

// Before the screen starts: the language, the transcript and the save's
// options; a bad value ends the program with one line on standard error,
// status 2.
int prepare();

// Sets up the additions (none under --classic), plays the original game,
// and saves its ending; after an ending the player may play again, which
// starts as a new start of the program does (--classic ends the program).
int play();

// The hook of getch: F1, F2 and F3 open their windows (true); every other
// key goes on to the game (false).
bool extra_key(int scan);

}  // namespace kalmir
