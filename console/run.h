/*
 * The program's start: options, the choice of backend, the program, and the
 * one teardown path that every way out takes.
 *
 * The console knows its own options only, and no program by name. A
 * program hands run() what it adds (a Program): its name, its state
 * folder's name and the name people read, the options of its own, taken
 * one at a time from what the console does not know, their lines for
 * --help, a step before the screen starts and the play itself. Both sides
 * read their options through one table-driven parser: a const table of
 * Option rows, each its name, the name of its value (none for a switch),
 * what it sets and its line of help; `--name VALUE` and `--name=VALUE` are
 * the same.
 */
#pragma once

#include <cstddef>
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
};

// The options in force, and setting them (run() does, from the command line).
const Options& options();
void set_options(const Options& o);

// One row of a table of options of the settings `O`.
template <class O>
struct Option {
    const char* name;   // "--speed"
    const char* value;  // the value's name in the help ("N"), nullptr for a switch
    // Sets the option (a switch gets an empty value); what is wrong with the
    // value, in words that follow the option's name ("needs ..."), or "".
    std::string (*set)(O& o, const std::string& value);
    const char* help;  // its line in the usage
};

// What the console runs (see the top of this file).
struct Program {
    // The program's name, as its messages, its usage and its version say it.
    const char* name;
    // The name of its folder among the host's state folders, where its store
    // keeps its blobs (in the browser, the prefix of their keys).
    const char* folder;
    // Its name as people read it: a sound mixer lists the program by it.
    const char* title;
    // Takes argv[i], an argument the console does not know, with the value
    // after it when it has one: how many arguments it took, 0 when it does
    // not know it either. A bad value ends the program (bad_option).
    int (*option)(int argc, char** argv, int i);
    // The lines of its options in the usage, each ending in a line feed.
    std::string (*usage)();
    // Before the screen starts: may still report a bad option and exit.
    int (*prepare)();
    // The play, on the backend the options chose.
    int (*play)();
};

// The program that runs, as run() or set_program() made it known: its name
// and its state folder's name ("program" for both before either).
const char* program_name();
const char* program_folder();
// Makes `p` the program that runs, without running it (run() does it too);
// the one that runs, nullptr before.
void set_program(const Program& p);
const Program* running_program();

// Ends the program before its screen starts: `msg` as one line on standard
// error (in the browser, on the page as well), status 2.
[[noreturn]] void refuse(const std::string& msg);
// Ends the program for a bad command line: refuse(), with a pointer to --help.
[[noreturn]] void bad_option(const std::string& msg);

// How argv[i] names the option `name`: 0 when it does not; else 1 for `name`
// alone or `name=VALUE`, 2 for `name VALUE`, with the value in `value` when
// the option takes one. An option that takes a value and has none is refused
// (bad_option), and so is a switch given one (`--mute=1`).
int match_option(int argc, char** argv, int i, const char* name, bool takes_value,
                 std::string* value);

// Reads `v` as a whole number from `lo` to `hi` into `n`: decimal digits
// alone (leading zeros are digits too), no sign, no blank before or after;
// false, and `n` untouched, for anything else. Every option whose value is
// a number reads it so.
bool whole_number(const std::string& v, int lo, int hi, int* n);

// One line of the usage: the option and its value's name, then its help.
std::string usage_line(const char* name, const char* value, const char* help);

// The `set` of a switch's row: the switch is on.
template <class O, bool O::*flag>
std::string set_switch(O& o, const std::string&) {
    o.*flag = true;
    return "";
}

// The `set` of a row whose value is any text, the empty one too.
template <class O, std::string O::*text>
std::string set_text(O& o, const std::string& value) {
    o.*text = value;
    return "";
}

// Takes argv[i] when it is an option of `table`: sets it in `o` and gives
// how many arguments it took; 0 when it is none of them. A wrong value ends
// the program (bad_option).
template <class O, std::size_t N>
int take_option(const Option<O> (&table)[N], O& o, int argc, char** argv, int i) {
    for (const Option<O>& row : table) {
        std::string value;
        const int n = match_option(argc, argv, i, row.name, row.value != nullptr, &value);
        if (n == 0) continue;
        const std::string wrong = row.set(o, value);
        if (!wrong.empty()) bad_option(std::string(row.name) + " " + wrong);
        return n;
    }
    return 0;
}

// The usage lines of every option of `table`, in its order.
template <class O, std::size_t N>
std::string usage_of(const Option<O> (&table)[N]) {
    std::string u;
    for (const Option<O>& row : table) u += usage_line(row.name, row.value, row.help);
    return u;
}

// Reads a command line of the console's options alone into fresh options,
// as run() does, and gives them; ends the program for --help, --version, a
// bad value and an option it does not know.
const Options& read_options(int argc, char** argv);

// Reads the console's options and hands every other argument to the
// program's; calls its prepare() before the screen starts, then plays it on
// the chosen backend and ends the program.
int run(int argc, char** argv, const Program& program);

// The notice that a host shows while its screen is smaller than the game's:
// two formats in the console's code page, for what is needed and for what
// there is, each with %d, %lc and %d for the width, the sign between (a
// wint_t) and the height. False, and the notice in force kept, when one of
// them has other conversions.
bool set_size_notice(const std::string& needed, const std::string& now);
// The formats in force: needed (first) and now (second).
const std::string& size_notice_needed();
const std::string& size_notice_now();

// Gives the host back (terminal, audio); safe to call more than once.
void teardown();

}  // namespace con
