/*
 * The terminal's type: what its terminfo entry says, read apart from the
 * drawing (term.h defines every capability's name as a macro, so it is seen
 * by this seam alone).
 */
#pragma once

#include <string>

namespace con {

// Whether the terminal named by TERM can show the game: 0 when it can, else
// the reason it cannot (probed without touching the terminal).
const char* terminal_unfit();

// The terminal type to draw with for TERM `term`: a richer one of the
// xterm family where the environment proves the terminal richer in colours
// than `term` says and this machine knows that type, else `term` itself.
std::string richer_terminal(const std::string& term);

// The terminfo string `cap` of the terminal in use without its padding, ""
// when the terminal has none.
std::string cap_text(const char* cap);

// Terminfo string `s` (may be null) without its padding ("$<5>" and the
// like), for sending it past curses.
std::string without_padding(const char* s);

// The cursor-style string for DECSCUSR style `n`, or "" where the terminal
// cannot set the style.
std::string cursor_style(int n);

// Takes the character type from the environment's locale; where the machine
// never generated it but its name says UTF-8, takes C.UTF-8.
void take_ctype_locale();

}  // namespace con
