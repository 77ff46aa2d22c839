/*
 * The narration: the screen told as lines of text in reading order, for the
 * line mode (--plain), the headless run with --plain and the page's live
 * region. One stream, the same on every host.
 *
 * It is a function of what the console is told (the window library's
 * tell_window, tell_closed and tell_prompt of console.h, the keys getch
 * hands out, the waits for a key) and of the screen model at each present.
 * It reads and never writes: no counter, pause, tone or random draw depends
 * on it.
 *
 * Every wait for a key ends on what waits: the text to answer, then a short
 * cue for the kind of wait (a key, an answer and Enter, yes or no, digits).
 * The cues and every other word of the narration's own are the program's,
 * in the player's language, handed over with set_narration_words; the
 * narration itself knows no text.
 *
 * The text is in code page 437 with line feeds; the host turns the glyphs
 * into its own characters. The last line may be left open (no line feed
 * yet) while the player types into it, as a shell leaves its prompt open.
 * With a width set, every line is wrapped at that many cells, at word
 * bounds where it can be, for a braille display.
 */
#pragma once

#include <string>
#include <vector>

#include "console/screen.h"

namespace con {

// The program's words for the narration, in code page 437.
struct NarrationWords {
    std::string key, answer, yes_no, digits;  // the cues of the kinds of wait
    std::string empty;                        // Esc at a question: an empty answer
    std::vector<std::string> yes_no_marks;    // a window whose text ends so asks yes or no
    std::vector<std::string> digit_titles;    // a window so titled takes digits
};

// Turns the narration on (from a fresh start) or off; off, every call below
// is idle and narrate() gives "".
void narration_on(bool on);
bool narrating();

// Hands the narration the program's words (kept over resets).
void set_narration_words(const NarrationWords& w);
// Wraps every told line at `cells` (0: never), at word bounds where it can.
void set_narration_width(int cells);

// The text told since the last call, for the model `s` about to be shown.
std::string narrate(const Screen& s);

// Ends the narration: the words still due, then the open line ended.
std::string narration_end();

// Notes that getch is about to wait for a key for the program (not one that
// kbhit reported): the present that follows ends on what waits, and its cue.
void narration_waits();

// Notes that getch handed the program key code `c` (the top window took it).
void narration_key(int c);

// Notes that the console cleared the screen rectangle left, top - right, bottom.
void narration_cleared(int left, int top, int right, int bottom);

// Notes that the console reads a line of its own (scanf) or no more: its
// waits are for an answer and Enter.
void narration_line_input(bool reading);

// The program's own words for the ear, told on lines of their own at the
// next wait for a key (or at the end), after what the screen tells.
void narration_say(const std::string& text);

// The top window speaks through narration_say alone: its rows are not told.
void narration_quiet();

// Tells the window on top whole and what now waits, once, at the next
// present: after the program was continued, or a reader was turned on.
void narrate_resume();

// Back to the state of a fresh start, on or off as it was.
void narration_reset();

}  // namespace con
