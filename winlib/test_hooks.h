/*
 * What the tests and the fuzzer reach in the window library beyond the
 * game's own calls: the stack emptied as at start, for a process that plays
 * the game from a fresh start many times over, and the prompt box's two
 * private steps, the box alone and the line editor with its class of keys
 * and first character, of which the game uses only what wgets and wgetns
 * ask for. The game never calls these.
 */
#pragma once

namespace win {

// Frees every saved block and empties the stack as at start; draws nothing.
int wreset();

// The prompt box's steps: `box` opens the box at the cursor and puts the
// cursor at the line's start; `edit` reads a line of at most `lng`
// characters of class `typ` ('X', '9', 'A') into `buf`, the line begun with
// the character `zn0` (0 for none): its length on Enter, 0 on Esc.
struct PromptSteps {
    int (*box)(char* buf, int l, const char* msg);
    int (*edit)(char* buf, int lng, int typ, int zn0);
};
PromptSteps prompt_steps();

}  // namespace win
