/*
 * The game's own options, those beyond the original: read from what the
 * console does not know, through the console's table-driven parser, in the
 * terminal and in the browser alike (the console hands them over: see
 * con::Program). Checks that involve more than one option run before the
 * screen starts.
 */
#pragma once

#include <string>

namespace kalmir {

struct GameOptions {
    bool classic = false;    // --classic: the original alone, no additions at all
    bool fresh = false;      // --new: begin a new story even when one is saved
    bool resume = false;     // --continue: go on with the saved story without asking
    std::string save;        // --save FILE: the save file (default under XDG_STATE_HOME)
    bool no_save = false;    // --no-save: read and write no save
    std::string transcript;  // --transcript FILE: every notebook entry appended there
    std::string lang;        // --lang LL: the language, instead of the locale's
    int braille = 0;         // --braille N: the line mode's lines wrapped at N cells
};

// The game's options in force, and setting them (the command line does).
const GameOptions& game_options();
void set_game_options(const GameOptions& o);

// Takes argv[i] when it is one of the game's options (the console's
// hand-over): how many arguments it took, 0 when it is none of them; a bad
// value ends the program with status 2.
int take_game_option(int argc, char** argv, int i);

// The usage lines of the game's options.
std::string game_usage();

// What is wrong with options that cannot go together, "" when nothing is.
std::string options_clash(const GameOptions& o);

// True for a language code: letters, then optionally "_" and two letters
// ("en", "en_GB").
bool is_language_code(const std::string& s);

}  // namespace kalmir
