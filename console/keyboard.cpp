/*
 * The keyboard buffer: codes the backends have read, in the order they were
 * typed, waiting for getch. An extended key sits in the buffer as two codes,
 * 0 and then its scan code, just as the PC delivers it.
 *
 * Keys typed while the program is busy (a pause, a tone) wait here, so
 * type-ahead works as it did on the PC. The buffer is bounded only by a
 * generous limit that no typist reaches; a paste beyond it drops the excess
 * rather than grow without end.
 */
#include <cstddef>
#include <deque>

#include "console/backend.h"
#include "console/console.h"

namespace con {

namespace {

std::deque<int> keys;
constexpr size_t kKeysMax = 1 << 20;

}  // namespace

// Adds one code at the end of the buffer.
void key_push(int code) {
    if (keys.size() < kKeysMax) keys.push_back(code & 0xFF);
}

// True while a code waits.
bool key_waiting() { return !keys.empty(); }

// Throws away every waiting code.
void key_clear() { keys.clear(); }

// Shows the screen, waits for a key and returns its code without echo.
int getch() {
    backend().present(screen());
    if (keys.empty()) pause_chain_break();  // keys typed ahead keep the chain
    while (keys.empty()) backend().wait(Wait::key, 0);
    int c = keys.front();
    keys.pop_front();
    return c;
}

// Shows the screen and tells whether a key waits, without reading it.
int kbhit() {
    backend().present(screen());
    backend().wait(Wait::poll, 0);
    return keys.empty() ? 0 : 1;
}

}  // namespace con
