/*
 * The line mode's backend (--plain): the game's narration as lines of text on
 * standard output, keys read raw from the terminal on standard input.
 */
#pragma once

#include "console/backend.h"
#include "console/run.h"

namespace con {

// Takes the keyboard of the terminal on standard input; standard output may
// be a terminal of any type, a pipe or a file. Where it cannot run it prints
// one line on standard error and exits with status 2.
Backend* make_plain_backend(const Options& opt);

}  // namespace con
