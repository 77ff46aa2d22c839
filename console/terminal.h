/*
 * The terminal backend: the screen model shown on a real terminal through
 * ncursesw, keys read from it, tones through the speaker.
 *
 * The key decoder is plain byte work and is offered on its own as well, so
 * that it can be checked without a terminal.
 */
#pragma once

#include <cstddef>

#include "console/backend.h"
#include "console/run.h"

namespace con {

// Takes over the terminal (checks, curses, signal handlers). A host that
// cannot run it (standard input or output not a terminal, TERM unset or
// naming a terminal without a full screen) gets one line on standard error
// and exit status 2, with the terminal left untouched.
Backend* make_terminal_backend(const Options& opt);

// One key at the start of what the terminal sent: `len` bytes (0 while the
// bytes may still grow into a longer key), giving `code` (-1: nothing for the
// game; 0: an extended key whose scan code is `scan`; else the key's code).
struct TermKey {
    size_t len;
    int code;
    int scan;
};

// Decodes the first key of `p` (n > 0 bytes) as the PC would deliver it.
TermKey read_term_key(const unsigned char* p, size_t n);

}  // namespace con
