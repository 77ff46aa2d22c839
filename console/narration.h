/*
 * The narration: the screen told as lines of text in reading order, for the
 * line mode (--plain), the headless run with --plain and the page's live
 * region. One stream, the same on every host.
 *
 * It is a function of what the console is told (the window library's
 * tell_window, tell_closed and tell_prompt of console.h, the keys getch
 * hands out) and of the screen model at each present. It reads and never
 * writes: no counter, pause, tone or random draw depends on it.
 *
 * The text is in code page 437 with line feeds; the host turns the glyphs
 * into its own characters. The last line may be left open (no line feed
 * yet) while the player types into it, as a shell leaves its prompt open.
 */
#pragma once

#include <string>

#include "console/screen.h"

namespace con {

// Turns the narration on (from a fresh start) or off; off, every call below
// is idle and narrate() gives "".
void narration_on(bool on);
bool narrating();

// The text told since the last call, for the model `s` about to be shown.
std::string narrate(const Screen& s);

// Ends the narration's open line, if one is open: "\n" or "".
std::string narration_end();

// Notes that getch handed the program key code `c` (the top window took it).
void narration_key(int c);

// Notes that the console cleared the screen rectangle left, top - right, bottom.
void narration_cleared(int left, int top, int right, int bottom);

// Tells the window on top whole and what now waits, once, at the next
// present: after the program was continued, or a reader was turned on.
void narrate_resume();

// Back to the state of a fresh start, on or off as it was.
void narration_reset();

}  // namespace con
