/*
 * The wait that both backends on a terminal share, the full screen's and the
 * line mode's: one loop that polls the terminal and the signals' wake-up pipe
 * together, reads the bytes that came into keys, lets the speaker rest in a
 * long wait for a key, and acts on the signals (term_signals.h): an ending
 * signal ends the program, Ctrl-Z stops it with the terminal given back and
 * takes the terminal again when it is continued.
 *
 * What a backend does to its terminal it says through the hooks below; all
 * else about waiting, time, keys and tones is here, once.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "console/backend.h"
#include "console/run.h"
#include "console/term_keys.h"

namespace con {

class TermLoop : public Backend {
   public:
    int64_t now() override;
    void wait(Wait how, int64_t deadline) override;
    void tone(unsigned hz) override;

   protected:
    // `defer_speaker`: the speaker's library loads at the first key, not before.
    TermLoop(const Options& opt, bool defer_speaker);

    // Gives the terminal back before the process stops (Ctrl-Z).
    virtual void release() = 0;
    // Takes the terminal again once the process is continued.
    virtual void retake() = 0;
    // The terminal's size changed.
    virtual void resized() {}
    // Hands key `code` (and for an extended key its `scan`) to the program.
    virtual void deliver(int code, int scan);
    // A look for keys (kbhit) ends: whatever a backend held back goes now.
    virtual void polled() {}

    unsigned tone_hz() const { return tone_hz_; }

   private:
    void service();
    void suspend();
    void continued();
    void block(int64_t timeout);
    void read_input(short revents);
    void decode(int64_t t);

    unsigned tone_hz_ = 0;
    bool mute_;
    bool rested_;    // the speaker rests until the next tone
    bool unloaded_;  // the speaker's library is not loaded yet
    KeyReader keys_;
    std::vector<int> codes_;
    bool eof_ = false;
};

}  // namespace con
