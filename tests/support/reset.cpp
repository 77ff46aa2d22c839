/*
 * Restoring the start of the program in-process (see reset.h): the story
 * as the program's own new round puts it (extras/reset.cpp), and besides it
 * what only a new process would have afresh. The window stack is emptied
 * (its saved blocks freed, nothing drawn), and the console's fresh screen,
 * keyboard buffer and clock are what remains.
 */
#include "tests/support/reset.h"

#include "console/test_hooks.h"
#include "extras/reset.h"
#include "extras/start.h"
#include "winlib/test_hooks.h"
#include "winlib/winlib.h"

namespace kalmir {

// Empties the window stack, resets the console and the story as at start.
int reset_game() {
    con::set_program(kProgram);  // its name and state folder, as main() gives them
    win::wreset();
    con::console_reset();
    reset_story();
    return 0;
}

}  // namespace kalmir
