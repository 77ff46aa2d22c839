/*
 * The host under the console: what a backend must do, and nothing more.
 *
 * A backend shows the screen model, waits (for a key, for a deadline, or just
 * polls), starts and stops a tone, tells the time and restores the host.
 * Keys it reads go into the console's keyboard buffer through key_push(), in
 * the order they were typed, already translated to the PC's codes (an
 * extended key is pushed as 0 and then its scan code).
 *
 * Times are microseconds on the backend's own monotonic clock.
 */
#pragma once

#include <cstdint>

#include "console/screen.h"

namespace con {

enum class Wait {
    key,    // getch: return once the keyboard buffer holds a key
    poll,   // kbhit: look for keys that are there now, do not block
    pause,  // delay or a tone: return at the deadline, reading keys meanwhile
};

class Backend {
   public:
    virtual ~Backend() = default;
    // Monotonic time in microseconds.
    virtual int64_t now() = 0;
    // Shows the model; a backend sends only what changed.
    virtual void present(const Screen& s) = 0;
    // Waits as `how` says; for Wait::pause until `deadline`.
    virtual void wait(Wait how, int64_t deadline) = 0;
    // Starts a square tone of `hz`, or silence for 0.
    virtual void tone(unsigned hz) = 0;
    // Gives the host back (terminal restored, audio closed); may run twice.
    virtual void finish() = 0;
    // Tells a screen reader a short text, or offers it a longer one for as
    // long as it stands (nullptr: no more); code page 437. Most hosts have
    // no reader to tell, and ignore both.
    virtual void announce(const char*) {}
    virtual void show_text(const char*) {}
};

// The backend in use; the console calls nothing else of the host.
Backend& backend();
void set_backend(Backend* b);

// Keyboard buffer (keyboard.cpp), fed by the backends.
void key_push(int code);
bool key_waiting();
void key_clear();

// Ends the pause chain (clock.cpp): the next pause counts from its own start.
void pause_chain_break();

// Thrown by a backend that can never deliver another key (a script used up,
// the end of input); the run catches it and ends the program cleanly.
struct NoMoreKeys {};

}  // namespace con
