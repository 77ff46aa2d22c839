/*
 * The seam: everything the original game calls of what today adds around it.
 *
 * The original (the files of game/) knows nothing else of the additions in
 * extras/, which define what is declared here, each function in the file
 * named above its group; a program that links game/ without extras/ gives its own
 * definitions (the tests' stub in tests/seam/ does). Each call from the
 * original is one plain line, so that
 *
 *   grep -rnE --include=*.cpp game -e '\b(note\w*|question|save_point|offer_saved_story)\(' \
 *       -e '\b(is_yes|menu_key|clear_for_reply|_)\('
 *
 * shows every place where the two meet (classic() and translate() are
 * reached from game/ only through these). Under --classic each of these
 * does what the original did at that place: the texts stay the original's,
 * the yes key is "a", the menu's keys are t, z and o, and nothing is noted
 * or saved.
 */
#pragma once

namespace kalmir {

// --- extras/start.cpp

// True when the player asked for the original alone (--classic): the one
// gate that every addition asks.
bool classic();

// Before a reply that must stand alone: clears the console's window, and
// with it the question the window still shows. Under --classic it does
// nothing: the original writes the reply over the question.
int clear_for_reply();

// --- extras/language.cpp

// The translation of `msgid` in the language in force, or `msgid` itself.
// (A format's translation is checked against the format where it is used.)
const char* translate(const char* msgid) __attribute__((format_arg(1)));

// True when key `a` answers yes: the original's "a" (ano) always, and the
// yes key of the language in force as well (y in English).
bool is_yes(int a);

// True when key `a` stands for menu command `i` (0 telephone, 1 phone book,
// 2 answering machine): the original's lower-case letter, or the letter that
// the language in force gives the command.
bool menu_key(int a, int i);

// --- extras/notebook.cpp

// The notebook: `text` as shown, from `place` (a line's name, "Odkaz", a
// desk's name), as one entry.
int note(const char* place, const char* text);
// The notebook: the rows of the console's window that the game wrote since
// it last selected the window (a line's reply after its prompt or its
// " Moment !"), as they stand on the screen.
int note_reply(const char* place);
// The notebook: every row of the console's window, as it stands.
int note_window(const char* place);

// --- extras/story.cpp

// Inside a call, around every question a line asks (a prompt, the post
// office's yes or no, a number read): `waits` true before the player
// answers, false once he has. The hints read where he stands.
int question(bool waits);

// --- extras/save.cpp

// After the introduction: offers the saved story, and puts it in place when
// the player goes on with it.
int offer_saved_story();
// At a menu wait: saves the story when it changed since the last save.
int save_point();

}  // namespace kalmir

// Texts are written in the original Slovak and shown through _(); those that
// sit in tables are marked N_() where they are defined.
#define _(s) ::kalmir::translate(s)
#define N_(s) s
