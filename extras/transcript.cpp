/*
 * The transcript's file (see transcript.h).
 *
 * The file is opened for appending without O_CREAT and without blocking
 * (O_NONBLOCK only for the open: a FIFO without a reader fails at once
 * rather than hanging the start; the writes then wait as any program's
 * writes to a pipe do). A file that is not there yet is only checked for:
 * its folder must take it; it is made with the first entry. Each entry is
 * one write of its whole text, with SIGPIPE held back for its length, so
 * that a reader that went away is a write error like any other and never a
 * signal that ends the game; such a SIGPIPE is taken off again, unless one
 * was waiting before.
 */
#include "extras/transcript.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "console/cp437.h"
#include "console/store.h"
#include "extras/language.h"
#include "extras/notebook.h"
#include "extras/options.h"
#include "extras/save.h"

namespace kalmir {

namespace {

int transcript_fd = -1;
std::string to_make;  // the file, not made yet, that the first entry makes

constexpr int kAppend = O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC;
const char kStopped[] = N_("Prepis sa neda zapisat: dalsie zapisy v nom nebudu.");

// The folder part of a path, with its slash ("./" for none).
std::string folder_part(const std::string& p) {
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? "./" : p.substr(0, slash + 1);
}

// The host's words on why `file` cannot be opened, after a failure.
std::string cannot_open(const std::string& file) {
    return "cannot open '" + file + "': " + std::strerror(errno);
}

// Says on standard error, at the end, that the transcript stopped (under
// --classic, whose screen shows nothing of the additions).
void told_at_exit() {
    std::fputs("kalmir: --transcript: a write failed; it stops there\n", stderr);
}

// Ends the transcript after a write failed, and tells the player once.
void stop() {
    if (transcript_fd >= 0) ::close(transcript_fd);
    transcript_fd = -1;
    to_make.clear();
    if (classic())
        std::atexit(told_at_exit);
    else
        tell(_(kStopped));
}

// True when `file` is, or would be, one of the files of a saved story of
// ours: the one in use (--save's) or the state folder's own, in use or not.
bool of_a_save(const std::string& file) {
    return con::store_owns(con::store_place(kSaveName, game_options().save), file) ||
           con::store_owns(con::store_place(kSaveName, ""), file);
}

// Opens `file`, which is there, without waiting for a pipe's reader; the
// writes then wait as usual.
int open_there(const std::string& file) {
    const int fd = ::open(file.c_str(), kAppend | O_NONBLOCK);
    if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Makes the file that was not there at the start, now that an entry comes.
bool make_file() {
    const std::string f = to_make;
    to_make.clear();
    transcript_fd = ::open(f.c_str(), kAppend | O_CREAT | O_EXCL, 0666);
    if (transcript_fd < 0 && errno == EEXIST && !of_a_save(f)) transcript_fd = open_there(f);
    return transcript_fd >= 0;
}

// Writes all of `s` with SIGPIPE held back; false when it could not.
bool write_entry(const std::string& s) {
    sigset_t pipe_signal, before, waiting;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
    sigpending(&waiting);
    const bool was_waiting = sigismember(&waiting, SIGPIPE) == 1;
    bool ok = true;
    for (size_t at = 0; ok && at < s.size();) {
        const ssize_t n = ::write(transcript_fd, s.data() + at, s.size() - at);
        if (n > 0) at += static_cast<size_t>(n);
        ok = n > 0 || (n < 0 && errno == EINTR);
    }
    sigpending(&waiting);
    if (!was_waiting && sigismember(&waiting, SIGPIPE) == 1) {
        const timespec now{0, 0};
        sigtimedwait(&pipe_signal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return ok;
}

}  // namespace

int open_transcript(const char* file, std::string* why) {
    if (transcript_fd >= 0) ::close(transcript_fd);
    transcript_fd = -1;
    to_make.clear();
    if (!*file) return 0;
    const std::string f = file;
    // What a write reaches: the file, or the file that a symbolic link to
    // nothing yet names (the one to make).
    std::string target = f;
    char link[4096];
    const ssize_t n = ::readlink(file, link, sizeof link);
    if (n > 0) target.assign(link, static_cast<size_t>(n));
    if (n > 0 && target[0] != '/') target = folder_part(f) + target;
    if (of_a_save(f) || of_a_save(target)) {
        if (why) *why = "'" + f + "' is a file of the saved story";
        return -1;
    }
    transcript_fd = open_there(f);
    if (transcript_fd >= 0) return 0;
    if (errno == ENOENT && ::access(folder_part(target).c_str(), W_OK | X_OK) == 0) {
        to_make = target;
        return 0;
    }
    if (why) *why = cannot_open(f);
    return -1;
}

bool transcribing() { return transcript_fd >= 0 || !to_make.empty(); }

void transcribe(const char* place, const std::string& text) {
    if (!transcribing()) return;
    if (transcript_fd < 0 && !make_file()) return stop();
    char when[32];
    const std::time_t t = std::time(nullptr);
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", std::localtime(&t));
    std::string s = std::string("[") + when + "] " + _(place) + "\n";
    for (const std::string& r : split_rows(text)) {
        for (char c : r) s += con::cp437_utf8(static_cast<unsigned char>(c));
        s += "\n";
    }
    s += "\n";
    if (!write_entry(s)) stop();
}

}  // namespace kalmir
