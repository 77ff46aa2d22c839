/*
 * The terminal backend's signals and the way the terminal is given back:
 * flags that the handlers set and the backend's wait acts upon, the wake-up
 * pipe that the wait polls, and what a crash writes on its way out.
 */
#pragma once

#include <csignal>
#include <cstddef>
#include <string>

namespace con {

extern volatile sig_atomic_t sig_end;    // a signal that ends the program, or 0
extern volatile sig_atomic_t sig_stop;   // SIGTSTP: suspend
extern volatile sig_atomic_t sig_cont;   // SIGCONT: we have been resumed
extern volatile sig_atomic_t sig_winch;  // the terminal's size changed

// Notes the modes of the terminal `fd` as we find them (standard output for
// the full screen, standard input for the line mode, whose output may be a
// pipe); false when they cannot be read.
bool note_found_modes(int fd = 1);
// Puts the terminal's modes back as we found them, once its output is sent.
void give_modes_back();

// Creates the wake-up pipe; false when it cannot.
bool open_wake_pipe();
// The end of the wake-up pipe that the wait polls.
int wake_fd();
// Empties the wake-up pipe.
void drain_wake();

// Notes what a crash must write to leave the screen session (attributes off,
// cursor on, screen left) and to put the terminal's own cursor style back.
void set_leave_sequence(const std::string& leave, const std::string& shape_reset);
// Notes whether curses owns the terminal now.
void set_screen_taken(bool on);
// Whether curses owns the terminal now (not while we are suspended, nor once
// it was given back).
bool screen_is_taken();
// Puts the terminal's own cursor style back.
void write_shape_reset();
// Notes that the cursor's style is ours now.
void set_shape_changed(bool on);

// Installs every handler of the backend.
void install_handlers();

// Writes `n` bytes to the terminal, ignoring failure (from the main thread).
void raw_write(const char* s, size_t n);

// Stops the process as SIGTSTP does by default, until it is continued.
void stop_until_continued();

// Gives the terminal back through the console's teardown, then ends the
// program by `sig`, so that whoever started it learns how it ended.
[[noreturn]] void end_by_signal(int sig);

}  // namespace con
