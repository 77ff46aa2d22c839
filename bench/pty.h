/*
 * A program under test in a pseudo-terminal of 80 x 25 cells, seen from
 * outside: what it writes (with the monotonic time each piece arrived), the
 * keys we type, and its state as the kernel reports it.
 *
 * "Waiting for a key" is read from /proc/PID/syscall: the main thread sits
 * in a system call that waits for input without a deadline (ppoll or select
 * without a timeout, poll with a negative one, a read of standard input).
 * A pause of the program is a wait with a deadline and does not count, nor
 * does the wait of a lone Esc for its sequence. Together with the thread's
 * count of voluntary context switches (it has slept again since the key)
 * this tells without any help from the program when its answer to a key is
 * complete.
 *
 * Every program started here gets a folder of its own under /tmp as its HOME
 * and XDG_STATE_HOME, removed when it is done, so that nothing it writes
 * (a saved story, a sound server's cookie) lands among the caller's files,
 * and no saved story of the caller's changes what it shows.
 */
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// Monotonic time in nanoseconds.
int64_t now_ns();

// One read from the terminal: the bytes and when they arrived.
struct Chunk {
    int64_t at;
    std::string bytes;
};

// A folder of its own for a program: made at once, removed with everything
// in it when this ends.
class Scratch {
   public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const std::string& path() const { return path_; }
    // Sets HOME and XDG_STATE_HOME to the folder (in a child before exec).
    void enter() const;

   private:
    std::string path_;
};

class Pty {
   public:
    // Starts argv[0] with its arguments in a fresh 80 x 25 terminal, with
    // TERM=xterm-256color, LANG=C.UTF-8, a folder of its own (Scratch) and
    // the extra environment `env` ("NAME=value").
    Pty(const std::vector<std::string>& argv, const std::vector<std::string>& env);
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    pid_t pid() const { return pid_; }
    // When the program was started (just before exec).
    int64_t started() const { return started_; }

    // Types `bytes`; returns the time just before the write.
    int64_t type(const std::string& bytes);
    // Reads what has arrived, waiting at most `timeout_us` for the first
    // byte (0: only what is there now); true when something came.
    bool pump(int64_t timeout_us);
    // Reads until the program has answered the key typed when its switch
    // count was `switches` (see above), or `limit_ms` pass; false on the
    // limit or when the program has ended.
    bool settle(long switches, int limit_ms);
    // Waits until the program has ended (or kills it after `limit_ms`);
    // returns its peak resident size in kB from wait4 (again on later calls).
    long reap(int limit_ms);
    // Waits, without reading the terminal, until the program has ended (or
    // kills it after `limit_ms`); returns its wait status and notes in `at`
    // when its end was seen (within a fifth of a millisecond).
    int reap_unread(int limit_ms, int64_t* at);

    // Everything read so far, piece by piece.
    const std::vector<Chunk>& chunks() const { return chunks_; }
    size_t bytes_read() const { return total_; }
    // Arrival time of the last byte read.
    int64_t last_at() const { return last_at_; }
    bool ended() const { return ended_; }

   private:
    Scratch home_;
    pid_t pid_ = -1;
    int master_ = -1;
    int64_t started_ = 0;
    std::vector<Chunk> chunks_;
    size_t total_ = 0;
    int64_t last_at_ = 0;
    bool ended_ = false;
    bool reaped_ = false;
    long maxrss_ = 0;
};

// The main thread of `pid` waits for input without a deadline.
bool waiting_for_key(pid_t pid);
// The main thread of `pid` sits in a write to its standard output.
bool writing_out(pid_t pid);
// Voluntary context switches of the main thread of `pid` (-1: gone).
long switches(pid_t pid);
// CPU time in ns and context switches of every thread of `pid`, thread by
// thread; since(a) sums what the threads did after snapshot `a` (a thread
// that ended meanwhile is left out, one that began counts whole).
struct Usage {
    struct Task {
        long tid;
        int64_t cpu_ns;
        long voluntary, involuntary;
    };
    std::vector<Task> tasks;
    int threads() const { return static_cast<int>(tasks.size()); }
    Usage since(const Usage& a) const;
    int64_t cpu_ns = 0;
    long voluntary = 0, involuntary = 0;
};
Usage usage(pid_t pid);
// A field of /proc/PID/status in kB ("VmHWM", "VmRSS"), -1 when absent.
long status_kb(pid_t pid, const char* field);
// A field of /proc/PID/smaps_rollup in kB ("Pss", "Private_Dirty"), -1 when absent.
long smaps_kb(pid_t pid, const char* field);

}  // namespace bench
