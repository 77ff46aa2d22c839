/*
 * The line mode's backend: the same game, clock, keys and tones as the
 * terminal's, but what it shows is the narration (narration.h), written to
 * standard output as it comes, in UTF-8 under a UTF-8 locale and in ASCII
 * otherwise. Nothing but text and line feeds goes out: no cursor movement,
 * no colour, no escape sequence of any kind, so TERM does not matter and
 * the output may go to a pipe or a file that a speech or braille program
 * reads.
 *
 * Keys come from the terminal on standard input, raw, one at a time, through
 * the terminal backend's decoder (term_keys.cpp): Esc at once, the arrows
 * and F1 to F12. Its modes are noted first and given back on every way out,
 * signals included, by the terminal backend's signal handling
 * (term_signals.cpp), told to work on standard input. Ctrl-Z suspends with
 * the modes given back and takes them again on resume.
 */
#include "console/plain.h"

#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/narration.h"
#include "console/speaker.h"
#include "console/term_info.h"
#include "console/term_keys.h"
#include "console/term_signals.h"

namespace con {

namespace {

constexpr int64_t kRestAfter = 1000000;  // microseconds of waiting before the speaker rests

class PlainBackend : public Backend {
   public:
    explicit PlainBackend(const Options& opt);
    int64_t now() override;
    void present(const Screen& s) override;
    void wait(Wait how, int64_t deadline) override;
    void tone(unsigned hz) override;
    void finish() override;

   private:
    void take_keyboard();
    void tell(const std::string& cp437);
    void service();
    void block(int64_t timeout);

    bool utf8_;
    bool mute_;
    bool rested_;
    bool finished_ = false;
    unsigned tone_hz_ = 0;
    KeyReader keys_;
    std::vector<int> codes_;
    bool eof_ = false;
};

PlainBackend::PlainBackend(const Options& opt)
    : utf8_(!opt.ascii && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0),
      mute_(opt.mute),
      rested_(opt.mute) {
    set_leave_sequence("", "");  // nothing to leave: no screen session
    install_handlers();
    take_keyboard();
}

// Monotonic time in microseconds.
int64_t PlainBackend::now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// Puts the keyboard's terminal into raw keys: one at a time, no echo, Enter
// as a carriage return, no flow control; Ctrl-C and Ctrl-Z stay signals.
void PlainBackend::take_keyboard() {
    struct termios t;
    if (tcgetattr(STDIN_FILENO, &t) != 0) return;
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    t.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IXON);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &t);
    set_screen_taken(true);
}

// Writes narration to standard output at once.
void PlainBackend::tell(const std::string& cp437) {
    if (cp437.empty()) return;
    const std::string text = cp437_text(cp437, utf8_);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// Tells what the narration makes of the model.
void PlainBackend::present(const Screen& s) { tell(narrate(s)); }

// Acts on the signals that came since the last look.
void PlainBackend::service() {
    drain_wake();
    if (sig_end) end_by_signal(sig_end);
    if (sig_stop) {
        sig_stop = 0;
        if (tone_hz_) speaker_tone(0);
        set_screen_taken(false);
        stop_until_continued();
        if (sig_end) end_by_signal(sig_end);
        sig_cont = 1;
    }
    if (sig_cont) {
        sig_cont = 0;
        take_keyboard();  // whoever had the terminal meanwhile may have changed it
        if (tone_hz_) speaker_tone(tone_hz_);
    }
    sig_winch = 0;  // lines need no size
}

// Sleeps until a key, a signal or `timeout` microseconds (never, when
// negative), then reads what the keyboard sent.
void PlainBackend::block(int64_t timeout) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_fd(), POLLIN, 0}};
    timespec ts{};
    if (timeout >= 0) {
        ts.tv_sec = static_cast<time_t>(timeout / 1000000);
        ts.tv_nsec = static_cast<long>(timeout % 1000000) * 1000;
    }
    if (ppoll(fds, std::size(fds), timeout >= 0 ? &ts : nullptr, nullptr) <= 0) return;
    if (!fds[0].revents) return;
    unsigned char buf[4096];
    ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n > 0)
        keys_add(keys_, buf, static_cast<size_t>(n), now());
    else if (n == 0 || (errno != EINTR && errno != EAGAIN))
        eof_ = true;
}

// Waits as `how` says, reading keys into the keyboard buffer meanwhile.
void PlainBackend::wait(Wait how, int64_t deadline) {
    for (bool once = false;; once = true) {
        service();
        if (eof_) throw NoMoreKeys{};
        codes_.clear();
        keys_decode(keys_, now(), codes_);
        for (int code : codes_) key_push(code);
        const int64_t t = now();
        if (how == Wait::key && key_waiting()) return;
        if (how == Wait::pause && t >= deadline) return;
        if (how == Wait::poll && once) return;
        int64_t timeout = how == Wait::pause ? deadline - t : how == Wait::poll ? 0 : -1;
        const int64_t due = keys_due(keys_);
        const bool rest = timeout < 0 && due < 0 && tone_hz_ == 0 && !rested_;
        if (rest) timeout = kRestAfter;
        if (due >= 0)
            timeout = timeout < 0 ? std::max<int64_t>(0, due - t)
                                  : std::min(timeout, std::max<int64_t>(0, due - t));
        block(timeout);
        if (rest && !key_waiting() && keys_due(keys_) < 0 && now() - t >= kRestAfter) {
            speaker_rest();
            rested_ = true;
        }
    }
}

// Sounds `hz` (0: silence).
void PlainBackend::tone(unsigned hz) {
    tone_hz_ = hz;
    if (hz != 0 && !mute_) rested_ = false;
    speaker_tone(hz);
}

// Ends the last line, closes the speaker and gives the keyboard's modes back.
void PlainBackend::finish() {
    if (finished_) return;
    finished_ = true;
    tell(narration_end());
    speaker_close();
    if (screen_is_taken()) {
        set_screen_taken(false);
        give_modes_back();
    }
}

// Ends the program with status 2 and `msg` on standard error.
[[noreturn]] void refuse(const char* msg) {
    std::fprintf(stderr, "%s: %s\n", program_name(), msg);
    std::exit(2);
}

}  // namespace

Backend* make_plain_backend(const Options& opt) {
    if (!isatty(STDIN_FILENO))
        refuse("standard input is not a terminal (the line mode reads its keys from one)");
    take_ctype_locale();
    if (!note_found_modes(STDIN_FILENO)) refuse("cannot read the terminal's modes");
    if (!open_wake_pipe()) refuse("cannot create a pipe");
    if (!opt.mute) speaker_start();
    return new PlainBackend(opt);
}

}  // namespace con
