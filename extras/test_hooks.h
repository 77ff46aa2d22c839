/*
 * What the tests and the fuzzer reach in the additions beyond the program's
 * own calls, so that one process can start the program many times over:
 * the saved story's state forgotten as a new process finds it. The program
 * calls forget_save only where load_save begins.
 */
#pragma once

namespace kalmir {

// Forgets what load_save found (the story read, what waits to be told, the
// last save written) and closes the store.
int forget_save();

}  // namespace kalmir
