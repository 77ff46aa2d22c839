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
 */
#pragma once

namespace kalmir {

// The translation of `msgid` in the language in force, or `msgid` itself.
const char* preloz(const char* msgid);

}  // namespace kalmir

#define _(s) ::kalmir::preloz(s)
#define N_(s) s
