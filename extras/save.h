/*
 * The saved story: what the story is at a menu wait, kept across runs in the
 * console's store, and offered again after the introduction.
 *
 * At the menu the whole story is the counters, the answering machine, the
 * random source's state, the notebook and the hints shown (the number
 * dialled last is kept too, though nothing reads it before the next number
 * overwrites it). A resumed story therefore goes on exactly as the same
 * story would have gone on without quitting: the same ringing lengths, the
 * same ministry codes, the same random replies.
 */
#pragma once

#include "extras/save_format.h"
#include "game/seam.h"

namespace kalmir {

// The name of the saved story's blob in the console's store.
constexpr char kSaveName[] = "save";

// Takes the story as it stands; false when the answering machine holds
// something that is no story text (which the game never records).
bool take_story(SavedStory* u);
// Puts the story `u` in place of the one that stands.
int put_story(const SavedStory& u);
// Before the screen starts: ends the program (one line on standard error,
// status 2) when --save names something that is no save of ours outside the
// state folder: a file that does not begin as a save, or no plain file.
int check_save_target();
// Before the game starts: opens the store, reads the save, moves a bad one
// aside; what the player must be told waits for the introduction's end.
int load_save();
// After the introduction: tells what there is to tell, asks whether to go on
// with the saved story (unless --continue or --new answered already), and
// puts it in place.
int offer_saved_story();  // (declared in the seam too)
// save_point(), at every menu wait, is declared in the seam.
// When the hints' window closes: saves the hints read, if nothing else of
// the story moved since the last save (the story stands at a menu wait).
int save_hints();
// After an ending: the save of the last menu, marked with the ending.
int save_ending();

// Shows a message in a pop-up in the colours of the quit question, on as
// many rows as it needs, broken at blanks, and returns the key that closed it.
int tell(const char* text);

}  // namespace kalmir
