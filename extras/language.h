/*
 * The game's texts in the player's language.
 *
 * Every text the player sees is written in the sources in the original
 * Slovak and passed through _() where it is shown; the Slovak text is the
 * key under which a catalogue holds its translation. Texts that sit in
 * tables are marked with N_() where they are defined (so that the tools
 * that gather the texts find them) and go through _() where they are shown.
 * Without a catalogue for the language in force, _() gives the text as it
 * stands.
 *
 * The language is chosen once, before the screen starts (choose_language): --lang
 * outright, else gettext's own order of LANGUAGE, LC_ALL, LC_MESSAGES and
 * LANG; C, POSIX and Slovak give the original, and so does --classic
 * without --lang. This header never brings in libintl's names, so that the
 * console's gettext (a screen copy) stays the only one where the game uses
 * `namespace con`.
 */
#pragma once

// translate(), is_yes() and menu_key(), which the original calls, and the
// macros _() and N_() are declared in the seam.
#include "game/seam.h"

namespace kalmir {

// Chooses the language from the options and the environment and loads its
// catalogue; false when --lang asks for a language without a catalogue.
bool choose_language();

// The language in force: "" for the original Slovak, else the catalogue's
// name ("en").
const char* language_name();

}  // namespace kalmir
