/*
 * Signals of the terminal backend, and the terminal given back.
 *
 * The handlers only set flags and write a byte to a pipe that the wait polls
 * beside the terminal, so every signal is acted upon at once, however long
 * the program was going to sleep: SIGINT, SIGTERM, SIGHUP and SIGQUIT give
 * the terminal back through the console's teardown and then end the program
 * by the same signal, SIGTSTP suspends with the terminal given back, SIGCONT
 * and SIGWINCH redraw. A crash (SIGSEGV, SIGABRT and kin) cannot wait for a
 * flag: its handler writes a precomputed sequence that leaves the screen
 * session, puts back the terminal modes we found, and hands the signal on to
 * whatever handled it before.
 */
#include "console/term_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "console/run.h"

namespace con {

volatile sig_atomic_t sig_end = 0;
volatile sig_atomic_t sig_stop = 0;
volatile sig_atomic_t sig_cont = 0;
volatile sig_atomic_t sig_winch = 0;

namespace {

volatile sig_atomic_t screen_taken = 0;   // curses owns the terminal now
volatile sig_atomic_t shape_changed = 0;  // the cursor's style is ours now

int wake_pipe[2] = {-1, -1};
struct termios found_modes;  // the terminal's modes as we found them
char leave_seq[256];         // attributes off, cursor on, screen session left
size_t leave_len = 0;
char shape_reset[32];  // the terminal's own cursor style back
size_t shape_reset_len = 0;

const int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
const int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction crash_before[std::size(kCrashSignals)];

// Notes a signal for the wait and wakes it.
void on_signal(int sig) {
    int saved = errno;
    if (sig == SIGTSTP)
        sig_stop = 1;
    else if (sig == SIGCONT)
        sig_cont = 1;
    else if (sig == SIGWINCH)
        sig_winch = 1;
    else
        sig_end = sig;
    char b = 0;
    if (write(wake_pipe[1], &b, 1) < 0) {
        // The pipe is full: the wait has a wake-up pending already.
    }
    errno = saved;
}

// Gives the terminal back from a crash, then lets the signal take its course.
void on_crash(int sig, siginfo_t* info, void*) {
    if (screen_taken) {
        screen_taken = 0;
        raw_write(leave_seq, leave_len);
        if (shape_changed) raw_write(shape_reset, shape_reset_len);
        tcsetattr(STDOUT_FILENO, TCSANOW, &found_modes);
    }
    for (size_t i = 0; i < std::size(kCrashSignals); ++i)
        if (kCrashSignals[i] == sig) sigaction(sig, &crash_before[i], nullptr);
    // A fault comes back by itself when the instruction runs again; a signal
    // that was sent (kill, raise, abort) is sent again.
    if (!info || info->si_code <= 0) raise(sig);
}

// Routes `sig` to on_signal, unless it was ignored when we started (nohup,
// a background job) and `keep_ignored` says to leave it so.
void catch_signal(int sig, bool keep_ignored) {
    struct sigaction sa {};
    struct sigaction before {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: the wait must see the interruption
    sigaction(sig, &sa, &before);
    if (keep_ignored && before.sa_handler == SIG_IGN) sigaction(sig, &before, nullptr);
}

}  // namespace

// Writes `n` bytes to the terminal from a signal handler, ignoring failure.
void raw_write(const char* s, size_t n) {
    if (n > 0 && write(STDOUT_FILENO, s, n) < 0) {
        // Nothing more can be done for the terminal.
    }
}

// Notes the terminal's modes as we find them; false when they cannot be read.
bool note_found_modes() { return tcgetattr(STDOUT_FILENO, &found_modes) == 0; }

// Puts the terminal's modes back as we found them, once its output is sent.
void give_modes_back() { tcsetattr(STDOUT_FILENO, TCSADRAIN, &found_modes); }

// Creates the wake-up pipe; false when it cannot.
bool open_wake_pipe() { return pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) == 0; }

// The end of the wake-up pipe that the wait polls.
int wake_fd() { return wake_pipe[0]; }

// Empties the wake-up pipe.
void drain_wake() {
    char drain[64];
    while (read(wake_pipe[0], drain, sizeof drain) > 0) {
    }
}

// Keeps at most what fits of `s` in `buf` of `size` bytes, for the crash.
void keep(const std::string& s, char* buf, size_t size, size_t& len) {
    len = std::min(s.size(), size - 1);
    s.copy(buf, len);
}

// Notes what a crash must write to leave the screen session and to put the
// terminal's own cursor style back.
void set_leave_sequence(const std::string& leave, const std::string& reset) {
    keep(leave, leave_seq, sizeof leave_seq, leave_len);
    keep(reset, shape_reset, sizeof shape_reset, shape_reset_len);
}

// Notes whether curses owns the terminal now.
void set_screen_taken(bool on) { screen_taken = on ? 1 : 0; }

// Puts the terminal's own cursor style back.
void write_shape_reset() { raw_write(shape_reset, shape_reset_len); }

// Notes that the cursor's style is ours now.
void set_shape_changed(bool on) { shape_changed = on ? 1 : 0; }

// Installs every handler of the backend.
void install_handlers() {
    for (int sig : kEndSignals) catch_signal(sig, true);
    catch_signal(SIGTSTP, true);
    catch_signal(SIGCONT, false);
    catch_signal(SIGWINCH, false);
    for (size_t i = 0; i < std::size(kCrashSignals); ++i) {
        struct sigaction sa {};
        sa.sa_sigaction = on_crash;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_SIGINFO;
        sigaction(kCrashSignals[i], &sa, &crash_before[i]);
    }
}

// Stops the process as SIGTSTP does by default, until it is continued.
void stop_until_continued() {
    give_modes_back();
    struct sigaction dfl {};
    struct sigaction mine {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &mine);
    raise(SIGTSTP);  // stops here (unless no shell can continue us); SIGCONT goes on
    sigaction(SIGTSTP, &mine, nullptr);
    sig_cont = 0;
}

// Gives the terminal back through the console's teardown, then ends the
// program by `sig`, so that whoever started it learns how it ended.
[[noreturn]] void end_by_signal(int sig) {
    teardown();
    std::fflush(stdout);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    raise(sig);
    std::_Exit(128 + sig);
}

}  // namespace con
