/*
 * The terminal backend: the screen model shown on a real terminal through
 * ncursesw, keys read from it, tones through the speaker.
 */
#pragma once

#include "console/backend.h"
#include "console/run.h"

namespace con {

// Takes over the terminal (checks, curses, signal handlers); on a host that
// cannot run it prints one line on standard error and exits with status 2.
Backend* make_terminal_backend(const Options& opt);

}  // namespace con
