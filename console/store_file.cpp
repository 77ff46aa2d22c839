/*
 * The store of one blob in a file (see store.h), for the terminal and the
 * headless run.
 *
 * The blob's file is never opened for writing: a write makes a temporary
 * file beside it (mkstemp, so 0600 and a name no one else has), writes it
 * whole, flushes it, renames it over the blob and flushes the folder, so
 * that after a crash or a kill the name holds either the old blob or the new
 * one. Reading never follows a symbolic link and reads only a plain file.
 * The lock is an flock on NAME.lock beside the blob, held while the store is
 * open; the lock file stays (it is empty), the blob's own file is replaced
 * at every write and could not carry a lock. A folder that cannot be written
 * is found when the store opens, not at its first write.
 *
 * The files of a store are its blob NAME, NAME.lock, the temporary files
 * NAME.tmp-XXXXXX and those put aside (NAME.previous, NAME.bad, NAME.bad.2,
 * ...): store_owns tells whether a file named elsewhere is one of them.
 *
 * A folder that can be read but not written (a read-only file system) is
 * opened read-only: the blob and those put aside can be read, nothing is
 * written, moved or removed, and the lock is taken only when an earlier
 * program left its file there.
 */
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/run.h"
#include "console/store.h"
#include "console/test_hooks.h"

namespace con {

namespace {

std::string path;        // the blob's file; empty while closed
int lock_fd = -1;        // the lock's file, held; -1 when there is none
bool read_only = false;  // the store's folder cannot be written
int kill_step = 0;

// Dies at the write's step `step` when a test asked for it.
void step_done(int step) {
    if (kill_step == step) ::kill(::getpid(), SIGKILL);
}

// The folder part of a file's path ("." for none).
std::string folder_of(const std::string& p) {
    size_t slash = p.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return p.substr(0, slash);
}

// The host's words for the last error.
std::string error_text(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Makes `dir` and the folders above it that are missing, each 0700.
bool make_folders(const std::string& dir) {
    struct stat st;
    if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    size_t slash = dir.rfind('/');
    if (slash != std::string::npos && slash > 0 && !make_folders(dir.substr(0, slash)))
        return false;
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

// The default place of blob `name`: $XDG_STATE_HOME/PROGRAM/NAME, or
// $HOME/.local/state/PROGRAM/NAME, PROGRAM the program's state folder;
// empty without either (a relative XDG_STATE_HOME counts as none, as the
// convention says).
std::string default_path(const std::string& name) {
    const std::string mine = std::string("/") + program_folder() + "/" + name;
    const char* xdg = std::getenv("XDG_STATE_HOME");
    if (xdg && xdg[0] == '/') return xdg + mine;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home + std::string("/.local/state") + mine;
    return "";
}

// Flushes the folder that holds the blob, so that a rename in it lasts.
bool flush_folder() {
    int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

// Writes all of `n` bytes to `fd`; false with errno set when it cannot.
bool write_all(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w == 0) errno = EIO;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// The last part of a path.
std::string name_of(const std::string& p) { return p.substr(p.rfind('/') + 1); }

// True when `n` is the name of a temporary file of the blob `base`
// (base.tmp-XXXXXX, six letters or digits).
bool is_temporary(const std::string& base, const std::string& n) {
    const std::string t = base + ".tmp-";
    if (n.size() != t.size() + 6 || n.compare(0, t.size(), t) != 0) return false;
    for (size_t i = t.size(); i < n.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(n[i]))) return false;
    return true;
}

// True when `n` names one of the files of the blob `base`: the blob, its
// lock, a temporary file, one put aside.
bool is_family(const std::string& base, const std::string& n) {
    if (n == base || n == base + ".lock" || n == base + ".previous" || n == base + ".bad")
        return true;
    const std::string bad = base + ".bad.";
    if (n.size() > bad.size() && n.compare(0, bad.size(), bad) == 0 &&
        n.find_first_not_of("0123456789", bad.size()) == std::string::npos)
        return true;
    return is_temporary(base, n);
}

// True when `n` names a file that a store keeps beside some blob: the blob's
// name with one of the suffixes of is_family.
bool is_beside_any(const std::string& n) {
    for (const char* suffix : {".lock", ".previous", ".bad", ".bad.", ".tmp-"}) {
        for (size_t at = n.find(suffix, 1); at != std::string::npos; at = n.find(suffix, at + 1))
            if (is_family(n.substr(0, at), n)) return true;
    }
    return false;
}

// True when the folders that hold `a` and `b` are one folder.
bool same_folder(const std::string& a, const std::string& b) {
    struct stat x, y;
    return ::stat(folder_of(a).c_str(), &x) == 0 && ::stat(folder_of(b).c_str(), &y) == 0 &&
           x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// Removes the temporary files that a write killed midway left beside the
// blob: the lock is ours, so no other program is writing one.
void remove_leftovers() {
    const std::string base = name_of(path);
    DIR* d = ::opendir(folder_of(path).c_str());
    if (!d) return;
    while (const dirent* e = ::readdir(d))
        if (is_temporary(base, e->d_name)) ::unlinkat(::dirfd(d), e->d_name, 0);
    ::closedir(d);
}

// What lies at `p`, never following a symbolic link; of a plain file, its
// bytes go to `blob`, at most `most` of them.
StoreRead look_at(const std::string& p, size_t most, std::string* blob) {
    blob->clear();
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0)
        return errno == ENOENT ? StoreRead::none : StoreRead::unreadable;
    if (S_ISLNK(st.st_mode)) return StoreRead::link;
    if (S_ISDIR(st.st_mode)) return StoreRead::directory;
    if (!S_ISREG(st.st_mode)) return StoreRead::special;
    int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return StoreRead::unreadable;
    char buf[65536];
    while (blob->size() < most) {
        ssize_t n = ::read(fd, buf, std::min(sizeof buf, most - blob->size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return StoreRead::unreadable;
        }
        if (n == 0) break;
        blob->append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return StoreRead::blob;
}

// True when the folder `dir` can be read and looked into, but not written
// (a read-only file system, or a folder that is not ours to write).
bool read_only_folder(const std::string& dir) {
    struct stat st;
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::access(dir.c_str(), R_OK | X_OK) == 0 && ::access(dir.c_str(), W_OK) != 0 &&
           (errno == EROFS || errno == EACCES || errno == EPERM);
}

// Opens the store of a folder that cannot be written: the lock, when an
// earlier program left one, is taken as it stands (another program that
// holds it keeps the store busy); without one there is nothing to lock.
StoreOpen open_read_only(const std::string& p, std::string* why) {
    const std::string lock = p + ".lock";
    const int fd = ::open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ELOOP) {
        if (why) *why = error_text(lock.c_str());
        return StoreOpen::lock_link;
    }
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        if (why) *why = error_text(lock.c_str());
        ::close(fd);
        return busy ? StoreOpen::busy : StoreOpen::failed;
    }
    lock_fd = fd;
    path = p;
    read_only = true;
    if (why) *why = folder_of(p) + ": " + std::strerror(EROFS);
    return StoreOpen::read_only;
}

}  // namespace

StoreOpen store_open(const std::string& name, const std::string& file, std::string* why) {
    store_close();
    if (options().headless && file.empty()) return StoreOpen::off;
    std::string p = store_place(name, file);
    if (p.empty()) return StoreOpen::no_home;
    const bool made = !file.empty() || make_folders(folder_of(p));
    if (made && read_only_folder(folder_of(p))) return open_read_only(p, why);
    if (!made || ::access(folder_of(p).c_str(), W_OK | X_OK) != 0) {
        if (why) *why = error_text(folder_of(p).c_str());
        return StoreOpen::failed;
    }
    std::string lock = p + ".lock";
    int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const bool link = errno == ELOOP;
        if (why) *why = error_text(lock.c_str());
        return link ? StoreOpen::lock_link : StoreOpen::failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        bool busy = errno == EWOULDBLOCK;
        if (why) *why = error_text(lock.c_str());
        ::close(fd);
        return busy ? StoreOpen::busy : StoreOpen::failed;
    }
    lock_fd = fd;
    path = p;
    remove_leftovers();
    return StoreOpen::ready;
}

void store_close() {
    if (lock_fd >= 0) ::close(lock_fd);  // closing gives the lock back
    lock_fd = -1;
    path.clear();
    read_only = false;
}

bool store_ready() { return !path.empty(); }

std::string store_where(const char* suffix) { return path.empty() ? "" : path + suffix; }

StoreRead store_read(const char* suffix, std::string* blob) {
    blob->clear();
    if (path.empty()) return StoreRead::none;
    StoreRead r = look_at(path + suffix, kStoreMax + 1, blob);
    if (r == StoreRead::blob && blob->size() > kStoreMax) {
        blob->clear();
        return StoreRead::too_large;
    }
    return r;
}

bool store_write(const std::string& blob, std::string* why) {
    if (path.empty() || read_only) {
        errno = path.empty() ? EBADF : EROFS;
        if (why) *why = path.empty() ? "no store open" : error_text(folder_of(path).c_str());
        return false;
    }
    std::string tmp = path + ".tmp-XXXXXX";
    int fd = ::mkostemp(&tmp[0], O_CLOEXEC);
    if (fd < 0) {
        if (why) *why = error_text(folder_of(path).c_str());
        return false;
    }
    step_done(1);
    const size_t half = blob.size() / 2;
    bool ok = write_all(fd, blob.data(), half);
    step_done(2);
    ok = ok && write_all(fd, blob.data() + half, blob.size() - half);
    step_done(3);
    ok = ok && ::fchmod(fd, 0600) == 0 && ::fsync(fd) == 0;
    step_done(4);
    int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) ok = false, err = errno;
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false, err = errno;
    if (!ok) {
        if (why) *why = std::string(path) + ": " + std::strerror(err);
        ::unlink(tmp.c_str());
        errno = err;
        return false;
    }
    step_done(5);
    flush_folder();
    step_done(6);
    return true;
}

bool store_move(const char* from, const char* to, std::string* got) {
    if (path.empty() || read_only) return false;
    std::string src = path + from;
    const std::string base = path + to;
    for (int n = 1; n <= 999; ++n) {
        std::string dst = n == 1 ? base : base + "." + std::to_string(n);
        if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) {
            flush_folder();
            if (got) *got = dst.substr(dst.rfind('/') + 1);
            return true;
        }
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return false;
        // A file system without the no-replace rename: look first.
        struct stat st;
        if (::lstat(dst.c_str(), &st) == 0) continue;
        if (::rename(src.c_str(), dst.c_str()) != 0) return false;
        flush_folder();
        if (got) *got = dst.substr(dst.rfind('/') + 1);
        return true;
    }
    return false;
}

bool store_remove(const char* suffix) {
    if (path.empty() || read_only) return false;
    std::string p = path + suffix;
    if (::unlink(p.c_str()) != 0 && errno != ENOENT) return false;
    flush_folder();
    return true;
}

std::string store_place(const std::string& name, const std::string& file, bool* own) {
    const std::string mine = default_path(name);
    if (own) *own = file.empty() ? !mine.empty() : !mine.empty() && same_folder(file, mine);
    return file.empty() ? mine : file;
}

StoreRead store_peek(const std::string& file, size_t most, std::string* head) {
    return look_at(file, most, head);
}

bool store_owns(const std::string& place, const std::string& file) {
    if (place.empty() || file.empty()) return false;
    const std::string base = name_of(place);
    if (same_folder(place, file) && is_family(base, name_of(file))) return true;
    struct stat f;
    if (::stat(file.c_str(), &f) != 0) return false;  // what a write to it would reach
    DIR* d = ::opendir(folder_of(place).c_str());
    if (!d) return false;
    bool owned = false;
    while (const dirent* e = ::readdir(d)) {
        struct stat st;
        if (is_family(base, e->d_name) &&
            ::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            st.st_dev == f.st_dev && st.st_ino == f.st_ino)
            owned = true;
    }
    ::closedir(d);
    return owned;
}

bool store_beside(const std::string& place, const std::string& file) {
    if (file.empty()) return false;
    if (is_beside_any(name_of(file))) return true;
    if (!store_owns(place, file)) return false;
    return !(same_folder(place, file) && name_of(place) == name_of(file));
}

void store_kill_at(int step) { kill_step = step; }  // (console/test_hooks.h)

}  // namespace con
