/*
 * The program's start: options, the choice of backend, the game, and the one
 * teardown path that every way out takes.
 */
#pragma once

#include <string>

namespace con {

struct Options {
    bool mute = false;      // --mute: the sound device is never opened
    bool ascii = false;     // --ascii: frames drawn with + - | =
    int speed = 1;          // --speed N: every pause and tone N times shorter
    bool headless = false;  // --headless: virtual backend, screen printed at the end
    std::string keys;       // --keys SCRIPT: the headless run's keys
    bool attrs = false;     // --attrs: the headless run prints attributes too
    bool log = false;       // --log: the headless run prints its log of pauses and tones
    bool plain = false;     // --plain: the line mode; the headless run prints the narration
    // Beyond the original (none of them under --classic):
    bool classic = false;    // --classic: the original alone, no additions at all
    bool fresh = false;      // --new: begin a new story even when one is saved
    bool resume = false;     // --continue: go on with the saved story without asking
    std::string save;        // --save FILE: the save file (default under XDG_STATE_HOME)
    bool no_save = false;    // --no-save: read and write no save
    std::string transcript;  // --transcript FILE: every notebook entry appended there
    std::string lang;        // --lang LL: the language, instead of the locale's
};

// The options in force, and setting them (run() does, from the command line).
const Options& options();
void set_options(const Options& o);

// Reads a command line into fresh options, as run() does, and gives them;
// ends the program for --help, --version and a bad value.
const Options& read_options(int argc, char** argv);

// Parses the options, calls `prepare` (when given) before the screen starts,
// so that it can still report a bad option on standard error and exit, then
// runs `game` on the chosen backend and ends the program.
int run(int argc, char** argv, int (*game)(), int (*prepare)() = nullptr);

// Gives the host back (terminal, audio); safe to call more than once.
void teardown();

}  // namespace con
