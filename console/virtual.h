/*
 * The virtual backend: scripted keys, a virtual clock that jumps instantly,
 * and a log of every present, pause and tone with its time.
 *
 * Tests, the headless run and the fuzzer use it, so nothing ever sleeps.
 *
 * When a scripted key arrives:
 * - a key with no time of its own is typed when the game waits for one: at
 *   once when it blocks in getch; when it only polls (kbhit), at the first
 *   poll that comes after an empty poll with time gone by in between, as a
 *   player answers a busy signal after hearing it;
 * - a key "after N ms" arrives N ms of virtual time after the key before it
 *   arrived (or after the start), whatever the game is doing then: during a
 *   ringing it lands in the keyboard buffer like a key typed on the PC.
 * When the script is used up and the game blocks for a key, wait() throws
 * NoMoreKeys.
 *
 * With the narration on (the headless run's --plain), each present adds to
 * told() what the narration tells of it.
 *
 * The log grows with every event, so a long run (a script that waits for
 * days of virtual time) would grow it without bound: it is kept only while
 * keep_log() says so (from the start, for the tests and the fuzzer; the
 * headless run only with --log).
 *
 * The headless run prints what the backend saw at its end (print_headless):
 * the screen, on request its attributes and the log.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/narration.h"

namespace con {

struct LogEntry {
    enum Kind { present, pause, tone } kind;
    int64_t at;     // virtual time in microseconds
    int64_t value;  // pause: its length in microseconds; tone: Hz (0 silence)
};

class VirtualBackend : public Backend {
   public:
    // Queues a key; `after_ms` < 0 means "typed when the game asks". A
    // `joined` code arrives together with the one before it, as the second
    // code of an extended key does on the PC.
    void add_key(int code, int64_t after_ms = -1, bool joined = false);
    // Number of scripted keys not yet delivered to the keyboard buffer.
    size_t keys_left() const { return keys_.size() - next_; }
    const std::vector<LogEntry>& log() const { return log_; }
    void clear_log() { log_.clear(); }
    // Whether events are noted in the log from now on; a log not kept stays empty.
    void keep_log(bool on) { keep_log_ = on; }
    // Count of presents that found the model unchanged.
    int idle_presents() const { return idle_presents_; }
    // The narration told at the presents so far (narration.h), code page 437;
    // kept while the narration is on. told_end() ends its open line.
    const std::string& told() const { return told_; }
    const std::string& told_end() { return told_ += narration_end(); }
    void clear_told() { told_.clear(); }

    int64_t now() override { return now_; }
    void present(const Screen& s) override;
    void wait(Wait how, int64_t deadline) override;
    void tone(unsigned hz) override;
    void finish() override {}

   private:
    struct Key {
        int code;
        int64_t after_ms;
        bool joined;
    };
    void arrive_timed(int64_t until);
    void arrive_next();
    int64_t due(const Key& k) const;

    std::vector<Key> keys_;
    size_t next_ = 0;
    int64_t now_ = 0;
    int64_t last_arrival_ = 0;  // when the last scripted key arrived
    int64_t empty_poll_ = -1;   // time of the last kbhit that found nothing
    void note(LogEntry::Kind kind, int64_t value);

    std::vector<LogEntry> log_;
    bool keep_log_ = true;
    Screen shown_{};
    bool shown_valid_ = false;
    int idle_presents_ = 0;
    std::string told_;
};

// Parses the key notation of the headless run into `vb`: characters as typed,
// special keys in angle brackets (<Esc>, <Enter>, <Bksp>, <Tab>, <Up>, <Down>,
// <Left>, <Right>, <Home>, <End>, <PgUp>, <PgDn>, <Ins>, <Del>, <F1>..<F12>),
// <lt> for "<", <#N> for the raw code N, and <wait N> to make the next key
// arrive N ms after the one before it arrived. False with a message in
// `err` when the script cannot be read.
bool parse_keys(const std::string& script, VirtualBackend& vb, std::string* err);

struct Options;
// Prints the headless run's result on standard output: the screen as text
// (UTF-8, or ASCII with o.ascii), or with o.plain the narration told; with
// o.attrs the attributes and the cursor, with o.log the log and the end time.
void print_headless(VirtualBackend& vb, const Options& o);

}  // namespace con
