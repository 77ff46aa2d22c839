/*
 * The terminal backend: the screen model shown on a real terminal through
 * ncursesw, keys read from it, tones through the speaker.
 *
 * The key decoder (term_keys.h) is plain byte work and is offered on its
 * own as well, so that it can be checked without a terminal.
 */
#pragma once

#include "console/backend.h"
#include "console/run.h"
#include "console/term_keys.h"

namespace con {

// Takes over the terminal (checks, curses, signal handlers). A host that
// cannot run it (standard input or output not a terminal, TERM unset or
// naming a terminal without a full screen) gets one line on standard error
// and exit status 2, with the terminal left untouched.
Backend* make_terminal_backend(const Options& opt);

}  // namespace con
