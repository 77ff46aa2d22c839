/*
 * A preloaded shim that marks, in the byte stream a program sends to its
 * terminal, where each write and each curses refresh ends, without changing
 * anything the program does. To the file that KALMIR_BENCH_WRITES names it
 * appends one line per event:
 *
 *   W <monotonic ns> <bytes>    a write(2) to standard output
 *   P <monotonic ns> <total>    a refresh (wrefresh, doupdate) has returned;
 *                               <total> bytes had been written by then
 *
 * so the benchmark can cut what it read from the terminal into presents,
 * however curses splits a refresh into writes. Load it with LD_PRELOAD.
 */
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

using WriteFn = ssize_t (*)(int, const void*, size_t);
using RefreshFn = int (*)(void*);
using UpdateFn = int (*)();

int log_fd = -2;        // -2: not opened yet, -1: no log
long long written = 0;  // bytes written to standard output so far
int depth = 0;          // refresh calls under way (one may call the other)

// The libc write that this shim stands in front of.
WriteFn real_write() {
    static WriteFn fn = reinterpret_cast<WriteFn>(dlsym(RTLD_NEXT, "write"));
    return fn;
}

// Appends the event `kind` with `value` to the log.
void note(char kind, long long value) {
    int saved = errno;
    if (log_fd == -2) {
        const char* path = std::getenv("KALMIR_BENCH_WRITES");
        log_fd = path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }
    if (log_fd >= 0) {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        char line[80];
        int len =
            std::snprintf(line, sizeof line, "%c %lld %lld\n", kind,
                          static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec, value);
        if (len > 0) real_write()(log_fd, line, static_cast<size_t>(len));
    }
    errno = saved;
}

}  // namespace

// write(2), noted when it goes to standard output.
extern "C" ssize_t write(int fd, const void* buf, size_t count) {
    ssize_t n = real_write()(fd, buf, count);
    if (fd == STDOUT_FILENO && n > 0) {
        written += n;
        note('W', n);
    }
    return n;
}

// curses' wrefresh, its end noted.
extern "C" int wrefresh(void* win) {
    static RefreshFn fn = reinterpret_cast<RefreshFn>(dlsym(RTLD_NEXT, "wrefresh"));
    ++depth;
    int r = fn(win);
    if (--depth == 0) note('P', written);
    return r;
}

// curses' doupdate, its end noted.
extern "C" int doupdate() {
    static UpdateFn fn = reinterpret_cast<UpdateFn>(dlsym(RTLD_NEXT, "doupdate"));
    ++depth;
    int r = fn();
    if (--depth == 0) note('P', written);
    return r;
}
