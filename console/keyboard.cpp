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
#include "console/narration.h"

namespace con {

namespace {

std::deque<int> keys;
constexpr size_t kKeysMax = 1 << 20;
bool (*key_hook)(int scan) = nullptr;
bool in_hook = false;
// kbhit told the program that a key waits: the getch that follows takes it
// as it is, without the hook, so that a program that empties the buffer
// with kbhit and getch loses every key, the hook's too. A key that kbhit
// reported and the program leaves for a later getch (leave_key) goes to the
// hook there as any other.
bool reported = false;

// Waits until the buffer holds a code and takes it.
int next_code() {
    backend().present(screen());
    if (keys.empty()) pause_chain_break();  // keys typed ahead keep the chain
    while (keys.empty()) backend().wait(Wait::key, 0);
    int c = keys.front();
    keys.pop_front();
    return c;
}

// Offers the extended key whose scan code heads the buffer to the hook; true
// when the hook took it (and the scan code is gone from the buffer). Every
// host delivers both codes of an extended key at once; a 0 alone is no key
// to offer.
bool hook_took() {
    if (!key_hook || in_hook || keys.empty()) return false;
    int scan = keys.front();
    keys.pop_front();
    in_hook = true;
    bool took = false;
    try {
        took = key_hook(scan);
    } catch (...) {
        in_hook = false;
        throw;
    }
    in_hook = false;
    if (!took) keys.push_front(scan);
    return took;
}

}  // namespace

// Adds one code at the end of the buffer.
void key_push(int code) {
    if (keys.size() < kKeysMax) keys.push_back(code & 0xFF);
}

// True while a code waits.
bool key_waiting() { return !keys.empty(); }

// Throws away every waiting code.
void key_clear() {
    keys.clear();
    reported = false;
}

// Installs the hook for extended keys met in getch (nullptr: none).
void set_key_hook(bool (*hook)(int scan)) { key_hook = hook; }

// Leaves the key that kbhit reported for the hook of a later getch.
void leave_key() { reported = false; }

// Shows the screen, waits for a key and returns its code without echo; an
// extended key that the hook takes is not returned, and the wait goes on.
// A key that kbhit has reported is returned as it is.
int getch() {
    for (;;) {
        const bool drained = reported;
        reported = false;
        if (!drained) narration_waits();  // the program waits for this key
        int c = next_code();
        if (c != 0 || drained || !hook_took()) {
            narration_key(c);
            return c;
        }
    }
}

// Shows the screen and tells whether a key waits, without reading it.
int kbhit() {
    backend().present(screen());
    backend().wait(Wait::poll, 0);
    reported = !keys.empty();
    return reported ? 1 : 0;
}

}  // namespace con
