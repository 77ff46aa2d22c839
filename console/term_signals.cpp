/*
 * Signals of the terminal backend, and the terminal given back.
 *
 * Every signal whose default action ends the process ends it here too, but
 * with the terminal given back first, and by that same signal, so that
 * whoever started the program learns how it ended. Those a program is told
 * to end by (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, the user's, the
 * timers' and limits' and the real-time ones) only set a flag and write a
 * byte to a pipe that the wait polls beside the terminal, so each is acted
 * upon at once, however long the program was going to sleep: the console's
 * teardown gives the terminal back, then the signal ends the program.
 * SIGTSTP suspends with the terminal given back, SIGCONT and SIGWINCH redraw.
 *
 * A terminal that stops reading (a stalled connection, a terminal not read)
 * would hold the teardown in a write for ever, or the game in the middle of
 * a refresh that never returns. So the first of those signals also starts a
 * short timer: once it runs out, its handler gives the terminal back itself,
 * as a crash does, and ends the program by the signal, wherever the main
 * thread stands.
 *
 * A crash (SIGSEGV, SIGABRT, SIGTRAP, SIGSYS and kin) cannot wait for a
 * flag: its handler gives the terminal back at once and hands the signal on
 * to whatever handled it before.
 *
 * Given back from a handler means: the terminal modes we found put back at
 * once (the kernel takes them without a byte written), then a precomputed
 * sequence that leaves the screen session, written without blocking, with a
 * bounded wait for a terminal that takes it slowly; a terminal that takes
 * nothing does not get it. A process that no longer owns the terminal (a
 * stopped job whose shell has it now) leaves it alone.
 */
#include "console/term_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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
volatile sig_atomic_t overdue_armed = 0;  // the timer of an ending runs

int wake_pipe[2] = {-1, -1};
int modes_fd = STDOUT_FILENO;  // the terminal whose modes we change
struct termios found_modes;    // the terminal's modes as we found them
char leave_seq[256];           // attributes off, cursor on, screen session left
size_t leave_len = 0;
char shape_reset[32];  // the terminal's own cursor style back
size_t shape_reset_len = 0;

// The signals that end the program through the flag (besides the real-time
// ones, which have no fixed numbers), and those of a crash.
const int kEndSignals[] = {
    SIGINT,    SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE,   SIGUSR1,
    SIGUSR2,   SIGALRM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,
#ifdef __linux__
    SIGIO,  // ends a process here; the BSDs ignore it
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
const int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
struct sigaction crash_before[std::size(kCrashSignals)];

// How long the main thread has to give the terminal back after a signal
// that ends the program, before the timer's handler does it; how often and
// how long a handler waits for a terminal that takes its bytes slowly.
constexpr long kOverdueNs = 30L * 1000 * 1000;
constexpr int kWriteTries = 2;
constexpr int kWriteWaitMs = 5;

timer_t overdue_timer;
bool has_overdue_timer = false;
int overdue_signal = 0;  // SIGRTMIN, known only at run time

// Writes `n` bytes to the terminal without blocking, waiting at most
// kWriteTries times kWriteWaitMs for room; gives up on a terminal that takes
// nothing. Safe in a signal handler.
void write_bounded(const char* s, size_t n) {
    int flags = fcntl(STDOUT_FILENO, F_GETFL);
    if (flags < 0) return;
    if (!(flags & O_NONBLOCK) && fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK) != 0) return;
    for (int tries = 0; n > 0 && tries < kWriteTries;) {
        ssize_t w = write(STDOUT_FILENO, s, n);
        if (w > 0) {
            s += w;
            n -= static_cast<size_t>(w);
            continue;
        }
        if (w < 0 && errno != EAGAIN && errno != EINTR) break;
        ++tries;
        pollfd p{STDOUT_FILENO, POLLOUT, 0};
        poll(&p, 1, kWriteWaitMs);
    }
    fcntl(STDOUT_FILENO, F_SETFL, flags);
}

// Gives the terminal back from a signal handler, if we still hold it: the
// modes we found, then the way out of the screen session.
void give_back_now() {
    if (!screen_taken) return;
    screen_taken = 0;
    if (tcgetpgrp(modes_fd) != getpgrp()) return;  // not ours to touch now
    tcsetattr(modes_fd, TCSANOW, &found_modes);
    write_bounded(leave_seq, leave_len);
    if (shape_changed) write_bounded(shape_reset, shape_reset_len);
}

// Ends the process by `sig` from a signal handler, by its default action.
[[noreturn]] void die_by(int sig) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    _exit(128 + sig);
}

// Starts the timer of an ending, once.
void arm_overdue() {
    if (!has_overdue_timer || overdue_armed) return;
    overdue_armed = 1;
    struct itimerspec its {};
    its.it_value.tv_nsec = kOverdueNs;
    timer_settime(overdue_timer, 0, &its, nullptr);
}

// Notes a signal for the wait and wakes it; the timer of an ending that ran
// out ends the program at once.
void on_signal(int sig, siginfo_t* info, void*) {
    int saved = errno;
    if (sig == overdue_signal && info && info->si_code == SI_TIMER) {
        give_back_now();
        die_by(sig_end ? sig_end : sig);
    }
    if (sig == SIGTSTP) {
        sig_stop = 1;
    } else if (sig == SIGCONT) {
        sig_cont = 1;
    } else if (sig == SIGWINCH) {
        sig_winch = 1;
    } else {
        if (!sig_end) sig_end = sig;
        arm_overdue();
    }
    char b = 0;
    if (write(wake_pipe[1], &b, 1) < 0) {
        // The pipe is full: the wait has a wake-up pending already.
    }
    errno = saved;
}

// Gives the terminal back from a crash, then lets the signal take its course.
void on_crash(int sig, siginfo_t* info, void*) {
    give_back_now();
    for (size_t i = 0; i < std::size(kCrashSignals); ++i)
        if (kCrashSignals[i] == sig) sigaction(sig, &crash_before[i], nullptr);
    // A fault comes back by itself when the instruction runs again; a signal
    // that was sent (kill, raise, abort) is sent again, and so is a trap or a
    // refused system call, after which the program would go on.
    bool recurs = info && info->si_code > 0 && sig != SIGTRAP && sig != SIGSYS;
    if (!recurs) raise(sig);
}

// Routes `sig` to on_signal, unless it was ignored when we started (nohup,
// a background job) and `keep_ignored` says to leave it so.
void catch_signal(int sig, bool keep_ignored) {
    struct sigaction sa {};
    struct sigaction before {};
    sa.sa_sigaction = on_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_SIGINFO;  // no SA_RESTART: the wait must see the interruption
    sigaction(sig, &sa, &before);
    if (keep_ignored && before.sa_handler == SIG_IGN) sigaction(sig, &before, nullptr);
}

// Creates the timer of an ending, which signals the first real-time signal.
void make_overdue_timer() {
    overdue_signal = SIGRTMIN;
    struct sigevent ev {};
    ev.sigev_notify = SIGEV_SIGNAL;
    ev.sigev_signo = overdue_signal;
    has_overdue_timer = timer_create(CLOCK_MONOTONIC, &ev, &overdue_timer) == 0;
    sigset_t set;  // a mask inherited from whoever started us must not hold it back
    sigemptyset(&set);
    sigaddset(&set, overdue_signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace

// Writes `n` bytes to the terminal, ignoring failure (from the main thread).
void raw_write(const char* s, size_t n) {
    if (n > 0 && write(STDOUT_FILENO, s, n) < 0) {
        // Nothing more can be done for the terminal.
    }
}

// Notes the terminal's modes as we find them; false when they cannot be read.
bool note_found_modes(int fd) {
    modes_fd = fd;
    return tcgetattr(modes_fd, &found_modes) == 0;
}

// Puts the terminal's modes back as we found them, once its output is sent.
void give_modes_back() { tcsetattr(modes_fd, TCSADRAIN, &found_modes); }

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

// Whether curses owns the terminal now.
bool screen_is_taken() { return screen_taken != 0; }

// Puts the terminal's own cursor style back.
void write_shape_reset() { raw_write(shape_reset, shape_reset_len); }

// Notes that the cursor's style is ours now.
void set_shape_changed(bool on) { shape_changed = on ? 1 : 0; }

// Installs every handler of the backend.
void install_handlers() {
    make_overdue_timer();
    for (int sig : kEndSignals) catch_signal(sig, true);
    catch_signal(overdue_signal, false);  // the timer's, which must come through
    for (int sig = overdue_signal + 1; sig <= SIGRTMAX; ++sig) catch_signal(sig, true);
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
