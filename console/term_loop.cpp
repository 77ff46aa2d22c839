/*
 * The terminal backends' wait (see term_loop.h).
 *
 * A wait sleeps in ppoll on the terminal and the wake-up pipe, so a signal
 * is acted upon at once, however long the wait was going to be. Keys read
 * are decoded as they come; an Esc or a sequence broken off is decided by
 * the decoder's own deadline (keys_due), which bounds the sleep. A long
 * pause sleeps to shortly before its deadline and ends the last stretch on
 * time. A wait for a key that lasts a second lets the speaker rest, once,
 * until the next tone. The end of input (the terminal closed, a hang-up)
 * ends the program as cleanly as a normal end.
 */
#include "console/term_loop.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <iterator>

#include "console/speaker.h"
#include "console/term_signals.h"

namespace con {

namespace {

constexpr int64_t kRestAfter = 1000000;  // microseconds of waiting before the speaker rests
constexpr int64_t kLastStretch = 50000;  // microseconds of a pause slept on their own

}  // namespace

TermLoop::TermLoop(const Options& opt, bool defer_speaker)
    : mute_(opt.mute), rested_(opt.mute), unloaded_(defer_speaker) {}

// Microseconds on the monotonic clock.
int64_t TermLoop::now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// Hands a key to the program's keyboard buffer.
void TermLoop::deliver(int code, int scan) {
    if (code < 0) return;
    key_push(code);
    if (code == 0) key_push(scan);
}

// Gives the terminal back, stops the process until it is continued, then
// takes the terminal again.
void TermLoop::suspend() {
    if (tone_hz_) {
        // The sound card fades the tone out over its next buffers; a process
        // stopped before then would leave the last buffer sounding as a click.
        speaker_tone(0);
        timespec fade{0, 15 * 1000 * 1000};
        nanosleep(&fade, nullptr);
    }
    set_screen_taken(false);
    release();
    stop_until_continued();
    // Told to end while stopped (the shell's kill %1 sends SIGTERM, then
    // SIGCONT): the terminal is the shell's now and stays so.
    if (sig_end) end_by_signal(sig_end);
    continued();
}

// Takes the terminal again after the process was stopped and continued:
// whoever had it meanwhile may have changed its modes.
void TermLoop::continued() {
    set_screen_taken(true);
    retake();
    if (tone_hz_) speaker_tone(tone_hz_);
}

// Acts on the signals that came since the last look.
void TermLoop::service() {
    drain_wake();
    if (sig_end) end_by_signal(sig_end);
    if (sig_stop) {
        sig_stop = 0;
        suspend();
    }
    if (sig_cont) {
        sig_cont = 0;
        continued();
    }
    if (sig_winch) {
        sig_winch = 0;
        resized();
    }
}

// Reads what the terminal has sent, after poll reported `revents` for it;
// notes the end of input (a hang-up gives end of file or EIO).
void TermLoop::read_input(short revents) {
    unsigned char buf[4096];
    ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n > 0) {
        keys_add(keys_, buf, static_cast<size_t>(n), now());
        return;
    }
    bool retry = n < 0 && (errno == EINTR || errno == EAGAIN);
    if (!retry || (revents & (POLLHUP | POLLERR | POLLNVAL))) eof_ = true;
}

// Sleeps until the terminal sends something, a signal comes, or `timeout`
// microseconds pass (never, for a negative timeout); then reads.
void TermLoop::block(int64_t timeout) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_fd(), POLLIN, 0}};
    timespec ts{};
    timespec* tp = nullptr;
    if (timeout >= 0) {
        ts.tv_sec = static_cast<time_t>(timeout / 1000000);
        ts.tv_nsec = static_cast<long>(timeout % 1000000) * 1000;
        tp = &ts;
    }
    if (ppoll(fds, std::size(fds), tp, nullptr) <= 0) return;  // timed out or a signal
    if (fds[0].revents) read_input(fds[0].revents);
}

// Turns the bytes read into keys for the program.
void TermLoop::decode(int64_t t) {
    codes_.clear();
    keys_decode(keys_, t, codes_);
    for (size_t i = 0; i < codes_.size(); ++i) {
        int code = codes_[i];
        int scan = code == 0 && i + 1 < codes_.size() ? codes_[++i] : 0;
        deliver(code, scan);
    }
}

// Waits as `how` says, reading keys into the keyboard buffer meanwhile and
// acting on signals; a pause ends at `deadline` on the monotonic clock.
void TermLoop::wait(Wait how, int64_t deadline) {
    for (;;) {
        service();
        if (eof_) throw NoMoreKeys{};
        int64_t t = now();
        decode(t);
        if (how == Wait::key && key_waiting()) {
            // The player has answered the first screen: the speaker's library
            // loads now, on a thread, not before (so that a start stays light)
            // and not in the first tone (which would then sound late).
            if (unloaded_ && !mute_) {
                unloaded_ = false;
                rested_ = false;  // the device opens: the next long wait lets it rest
                speaker_start();
            }
            return;
        }
        if (how == Wait::pause && t >= deadline) return;
        int64_t timeout = how == Wait::pause ? deadline - t : how == Wait::poll ? 0 : -1;
        // The kernel lets a poll's timeout run late by a thousandth of its
        // length (3.6 ms on 3.6 s): a long pause first sleeps to shortly
        // before its deadline, and only the short last stretch ends on time.
        if (how == Wait::pause && timeout > kLastStretch) timeout -= kLastStretch;
        // A wait for a key that lasts lets the speaker rest: once, after a second.
        int64_t due = keys_due(keys_);
        bool rest = how == Wait::key && timeout < 0 && due < 0 && tone_hz_ == 0 && !rested_;
        if (rest) timeout = kRestAfter;
        if (due >= 0) {
            int64_t left = std::max<int64_t>(0, due - t);
            timeout = timeout < 0 ? left : std::min(timeout, left);
        }
        block(timeout);
        if (rest && keys_due(keys_) < 0 && now() - t >= kRestAfter) {
            speaker_rest();
            rested_ = true;
        }
        if (how == Wait::poll) {
            service();
            decode(now());
            if (eof_) throw NoMoreKeys{};
            polled();
            return;
        }
    }
}

// Sounds `hz` through the speaker (0: silence).
void TermLoop::tone(unsigned hz) {
    tone_hz_ = hz;
    if (hz != 0 && !mute_) rested_ = false;  // the next long wait lets it rest again
    speaker_tone(hz);
}

}  // namespace con
