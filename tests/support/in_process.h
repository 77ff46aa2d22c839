/*
 * The game played in this process, on a virtual backend of the caller's, as
 * the in-process suites and the fuzzers play it.
 *
 * An InProcess is one game from a fresh start: made, it puts the console
 * and the story back to their start, presents the console on the caller's
 * backend and gives getch's extended keys to the program's own hook (F1,
 * F2, F3 to the additions) or to the caller's; its play() runs the game,
 * or any part of it, until that returns or waits for a key that the script
 * no longer has. What the game left (the screen, the windows, the story,
 * the notebook) stays to be read until the InProcess goes, which takes the
 * hook and the backend away and puts everything back to a fresh start.
 */
#pragma once

#include <string>
#include <vector>

#include "console/backend.h"
#include "console/virtual.h"
#include "extras/start.h"
#include "game/kalmir.h"

namespace test {

// Runs `f` until it returns (true) or waits for a key that the backend's
// script no longer has (false).
template <class F>
bool returns(F&& f) {
    try {
        f();
        return true;
    } catch (const con::NoMoreKeys&) {
        return false;
    }
}

// Queues key codes on `vb`, each typed when the game asks for a key; a code
// from 256 up is an extended key: 0, then the code less 256.
void add_codes(con::VirtualBackend& vb, const std::vector<int>& codes);

class InProcess {
   public:
    // A fresh start, presented on `vb`, extended keys offered to `hook`.
    explicit InProcess(con::VirtualBackend& vb, bool (*hook)(int scan) = kalmir::extra_key);
    ~InProcess();
    InProcess(const InProcess&) = delete;
    InProcess& operator=(const InProcess&) = delete;

    // Queues the keys of `script` in the headless run's notation; false,
    // with why in `err`, when it cannot be read.
    bool keys(const std::string& script, std::string* err);
    // Runs `f` (the original game by default) until it returns (true) or
    // the keys run out (false).
    template <class F>
    bool play(F&& f) {
        return returns(f);
    }
    bool play() { return play(kalmir::main); }

   private:
    con::VirtualBackend& vb_;
};

}  // namespace test
