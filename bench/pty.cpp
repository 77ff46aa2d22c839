/*
 * The pseudo-terminal under the benchmarks and what /proc tells about the
 * program in it (see pty.h for the model).
 */
#include "bench/pty.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bench {

// Runs a program in a pseudo-terminal and measures it from outside through the terminal's master
// side and /proc. The constructor forks the child, type() sends keys and pump() is the one place
// that reads output, stamping each piece; settle() and reap() call pump() in their loops so that
// the child never stalls on a full terminal. settle() joins that output with the system call and
// switch count parsed from /proc to tell when an answer is complete. Once a reap has collected the
// child, its pid must not be signalled again, which reaped_ records.
int64_t now_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

Scratch::Scratch() {
    // mkdtemp overwrites the X's in place, so this must be a writable array.
    char dir[] = "/tmp/kalmir-bench-XXXXXX";
    if (!mkdtemp(dir)) throw std::runtime_error("cannot make a folder under /tmp");
    path_ = dir;
}

Scratch::~Scratch() {
    // With an error code remove_all reports a failed removal instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void Scratch::enter() const {
    setenv("HOME", path_.c_str(), 1);
    setenv("XDG_STATE_HOME", (path_ + "/state").c_str(), 1);
}

Pty::Pty(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    std::vector<char*> args;
    // The pointers borrow the strings of argv, which outlive the execv below.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    started_ = now_ns();
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the benchmark
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        // LC_ALL and LC_CTYPE would override the LANG just set.
        unsetenv("LC_ALL");
        unsetenv("LC_CTYPE");
        home_.enter();
        // Applied last, so an entry of env can replace any setting above. putenv keeps the pointer
        // itself, which is fine as env lives until the exec.
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        // execv does not search PATH, so argv[0] must be a path.
        execv(args[0], args.data());
        // The child's stderr is the terminal, so this message arrives in the parent as ordinary
        // output.
        std::fprintf(stderr, "cannot run %s: %s\n", args[0], std::strerror(errno));
        _exit(127);
    }
    // Non-blocking, so that pump() can read until nothing is left and type() gets EAGAIN on a full
    // queue instead of hanging.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

Pty::~Pty() {
    // The child is killed and collected here, before home_ is destroyed and its folder removed, so
    // it cannot write there during the removal.
    if (!reaped_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
}

int64_t Pty::type(const std::string& bytes) {
    int64_t t = now_ns();
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            pump(1000);  // the program is not reading: keep its output flowing
        } else if (n < 0 && errno != EINTR) {
            break;
        }
    }
    return t;
}

bool Pty::pump(int64_t timeout_us) {
    bool got = false;
    pollfd fd{master_, POLLIN, 0};
    // Splits microseconds into seconds and nanoseconds: 1500 becomes 0 s and 1500000 ns.
    timespec ts{static_cast<time_t>(timeout_us / 1000000),
                static_cast<long>(timeout_us % 1000000) * 1000};
    if (ppoll(&fd, 1, &ts, nullptr) <= 0) return false;
    for (;;) {
        char buf[65536];
        ssize_t n = read(master_, buf, sizeof buf);
        if (n > 0) {
            int64_t t = now_ns();
            chunks_.push_back({t, std::string(buf, static_cast<size_t>(n))});
            total_ += static_cast<size_t>(n);
            last_at_ = t;
            got = true;
            continue;
        }
        // Linux gives EIO on the master once no process holds the other side open; EAGAIN only
        // means that all has been read.
        if (n == 0 || (n < 0 && errno == EIO)) ended_ = true;
        break;
    }
    return got;
}

bool Pty::settle(long before, int limit_ms) {
    int64_t limit = now_ns() + static_cast<int64_t>(limit_ms) * 1000000;
    for (;;) {
        if (pump(500)) continue;
        if (ended_) return false;
        // Both tests are needed: just after a key the program may still sit in its old wait, and
        // only a count above `before` shows that it has run and slept since.
        if (switches(pid_) > before && waiting_for_key(pid_)) {
            if (pump(300)) continue;  // the last of its output may still be on the way
            return true;
        }
        if (now_ns() > limit) return false;
    }
}

long Pty::reap(int limit_ms) {
    if (reaped_) return maxrss_;
    int64_t limit = now_ns() + static_cast<int64_t>(limit_ms) * 1000000;
    rusage ru{};
    int status = 0;
    for (;;) {
        // Output is drained while waiting, as a child blocked on a full terminal could not exit.
        pump(0);
        pid_t r = wait4(pid_, &status, WNOHANG, &ru);
        if (r == pid_ || r < 0) break;
        if (now_ns() > limit) {
            kill(pid_, SIGKILL);
            wait4(pid_, &status, 0, &ru);
            break;
        }
        if (ended_)
            usleep(1000);  // the terminal is closed: nothing more to read
        else
            pump(2000);
    }
    reaped_ = true;
    ended_ = true;
    maxrss_ = ru.ru_maxrss;
    return maxrss_;
}

// When the limit passes, `at` keeps the moment that was noticed, taken before the kill.
int Pty::reap_unread(int limit_ms, int64_t* at) {
    int64_t limit = now_ns() + static_cast<int64_t>(limit_ms) * 1000000;
    int status = 0;
    for (;;) {
        pid_t r = waitpid(pid_, &status, WNOHANG);
        *at = now_ns();
        if (r == pid_ || r < 0) break;
        if (*at > limit) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        usleep(200);
    }
    reaped_ = true;
    return status;
}

namespace {

// The words of /proc/PID/syscall: number, six arguments, stack, pc.
std::vector<unsigned long long> syscall_words(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/syscall");
    std::string line;
    std::getline(f, line);
    std::vector<unsigned long long> w;
    std::istringstream in(line);
    std::string tok;
    while (in >> tok) {
        // A thread on the CPU has no call to show; the empty list fails the size checks of the
        // callers.
        if (tok == "running") return {};
        // Base 0 takes both the decimal call number and the 0x arguments.
        w.push_back(std::strtoull(tok.c_str(), nullptr, 0));
    }
    return w;
}

// A "Name:  value" line of a status file, or -1.
long status_field(const std::string& path, const char* field) {
    std::ifstream f(path);
    std::string line;
    size_t n = std::strlen(field);
    // The name must start the line and be followed at once by the colon, so
    // "voluntary_ctxt_switches" does not match the "nonvoluntary" line, nor "Pss" a "Pss_Anon"
    // one. strtol stops before the unit.
    while (std::getline(f, line))
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
            return std::strtol(line.c_str() + n + 1, nullptr, 10);
    return -1;
}

}  // namespace

bool writing_out(pid_t pid) {
    std::vector<unsigned long long> w = syscall_words(pid);
    return w.size() >= 7 && static_cast<long>(w[0]) == SYS_write && w[1] == 1;
}

bool waiting_for_key(pid_t pid) {
    std::vector<unsigned long long> w = syscall_words(pid);
    // A thread blocked outside a system call shows only -1, stack and pc, three words without
    // arguments.
    if (w.size() < 7) return false;
    long nr = static_cast<long>(w[0]);
    const unsigned long long* a = &w[1];
#ifdef SYS_ppoll
    if (nr == SYS_ppoll) return a[2] == 0;
#endif
#ifdef SYS_poll
    // The timeout is a C int, so only the low 32 bits count: 0xffffffff must read as -1.
    if (nr == SYS_poll) return static_cast<int>(a[2]) < 0;
#endif
#ifdef SYS_select
    if (nr == SYS_select) return a[4] == 0;
#endif
#ifdef SYS_pselect6
    if (nr == SYS_pselect6) return a[4] == 0;
#endif
#ifdef SYS_epoll_wait
    if (nr == SYS_epoll_wait) return static_cast<int>(a[3]) < 0;
#endif
#ifdef SYS_epoll_pwait
    if (nr == SYS_epoll_pwait) return static_cast<int>(a[3]) < 0;
#endif
    if (nr == SYS_read) return a[0] == 0;
    return false;
}

long switches(pid_t pid) {
    return status_field("/proc/" + std::to_string(pid) + "/status", "voluntary_ctxt_switches");
}

long status_kb(pid_t pid, const char* field) {
    return status_field("/proc/" + std::to_string(pid) + "/status", field);
}

Usage usage(pid_t pid) {
    Usage u;
    std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(dir.c_str());
    if (!d) return u;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        std::string task = dir + "/" + e->d_name;
        std::ifstream s(task + "/schedstat");
        // The first number of schedstat is the time spent on the CPU in ns.
        long long run = 0;
        s >> run;
        Usage::Task t{std::atol(e->d_name), run,
                      status_field(task + "/status", "voluntary_ctxt_switches"),
                      status_field(task + "/status", "nonvoluntary_ctxt_switches")};
        u.tasks.push_back(t);
        u.cpu_ns += t.cpu_ns;
        u.voluntary += t.voluntary;
        u.involuntary += t.involuntary;
    }
    closedir(d);
    return u;
}

Usage Usage::since(const Usage& a) const {
    Usage d;
    for (const Task& t : tasks) {
        // Stays zero for a thread that `a` lacks. With one thread going from 5 to 8 ms and a new
        // one at 2 ms, the sum is 3 + 2 = 5 ms.
        Task was{t.tid, 0, 0, 0};
        for (const Task& o : a.tasks)
            if (o.tid == t.tid) was = o;
        Task diff{t.tid, t.cpu_ns - was.cpu_ns, t.voluntary - was.voluntary,
                  t.involuntary - was.involuntary};
        d.tasks.push_back(diff);
        d.cpu_ns += diff.cpu_ns;
        d.voluntary += diff.voluntary;
        d.involuntary += diff.involuntary;
    }
    return d;
}

long smaps_kb(pid_t pid, const char* field) {
    return status_field("/proc/" + std::to_string(pid) + "/smaps_rollup", field);
}

}  // namespace bench
