/*
 * The host's store for one named blob: a program that keeps something
 * across runs reads it once and writes it whole, and the host keeps it where
 * it keeps such things. The console knows nothing of what the bytes mean.
 *
 * - The terminal keeps it in a file, $XDG_STATE_HOME/PROGRAM/NAME (without
 *   XDG_STATE_HOME, ~/.local/state/PROGRAM/NAME; PROGRAM the folder that
 *   the program's con::Program names), folders made 0700, the file 0600;
 *   the program may name another file instead.
 *   A write goes to a temporary file
 *   in the same folder, is flushed to the disk, renamed over the blob, and
 *   the folder is flushed: a kill at any moment leaves the old blob or the
 *   new one, whole. A lock (flock on NAME.lock beside it) keeps a second
 *   program off a blob that one already uses.
 * - The headless run keeps it only in a file that the program names.
 * - The browser keeps it in the page's storage (store_browser.cpp).
 * - A program that is to keep nothing (the player's --no-save) opens none.
 *
 * Besides the blob, a store keeps blobs put aside under the same name with a
 * suffix (".previous", ".bad"); one put aside is never written over: a
 * second ".bad" becomes ".bad.2", and so on.
 */
#pragma once

#include <string>

namespace con {

// What opening a store found.
enum class StoreOpen {
    off,        // nothing is to be kept (a headless run without a file named)
    ready,      // open, and the lock is ours
    busy,       // another program holds the lock
    no_home,    // no place to keep it: neither XDG_STATE_HOME nor HOME
    failed,     // the folder cannot be made or written (no room, not a folder, ...)
    read_only,  // the folder can be read and not written: the blob can be read, not written
    lock_link,  // the lock is a symbolic link, which is never followed
};

// What reading found.
enum class StoreRead {
    none,        // nothing there
    blob,        // the bytes
    link,        // a symbolic link, not followed
    directory,   // a directory
    special,     // a device, a pipe or a socket
    unreadable,  // a file that cannot be read
    too_large,   // more than a blob can be
};

// The most bytes a blob may have.
constexpr size_t kStoreMax = 1 << 20;

// Opens the store of the blob `name` and takes its lock: in `file`, when the
// program names one, else in the host's own place; `why` gets the host's own
// words on a failure.
StoreOpen store_open(const std::string& name, const std::string& file, std::string* why = nullptr);
// Gives the lock back and closes the store.
void store_close();
// True while the store is open.
bool store_ready();
// Where the blob under `suffix` is kept, for people to read ("" when closed).
std::string store_where(const char* suffix = "");
// Reads the blob kept under `suffix` ("" for the blob itself).
StoreRead store_read(const char* suffix, std::string* blob);
// Writes the blob whole, replacing the one there; false, with the host's
// words in `why` and errno telling why, when it could not be written (the
// old one then stands).
bool store_write(const std::string& blob, std::string* why = nullptr);
// Puts what lies under suffix `from` aside under `to`, never over something
// already put aside there (".bad", then ".bad.2", ...); `got` gets the name
// it now has (its last path part). False when it could not be moved.
bool store_move(const char* from, const char* to, std::string* got = nullptr);
// Removes the blob kept under `suffix`; true when none is there any more.
bool store_remove(const char* suffix);

// Where the store of `name` keeps its blob, looked up without opening it:
// `file` when the program names one, else the host's own place ("" when it
// has none); `own` tells whether that place lies in the host's own state
// folder (as the host's place does, and a file named in that folder).
std::string store_place(const std::string& name, const std::string& file, bool* own = nullptr);
// What lies at `file`, looked at as store_read looks (a symbolic link is not
// followed); for a plain file, at most `most` of its first bytes in `head`.
StoreRead store_peek(const std::string& file, size_t most, std::string* head);
// True when `file` is, or would be, one of the files that the store keeps
// for the blob at `place`: the blob, its lock, its temporary files and those
// put aside; by its name in the same folder, or by device and inode.
bool store_owns(const std::string& place, const std::string& file);
// True when `file` is, or would be, one of the files that a store keeps
// beside a blob rather than the blob at `place` itself: one that
// store_owns(place, file) finds under another name than the blob's (its
// lock, a temporary file, one put aside, a hard link to any of them, the
// blob's own included), or any file named as a store names those beside a
// blob (NAME.lock, NAME.previous, NAME.bad, NAME.bad.N, NAME.tmp-XXXXXX),
// wherever it lies. A store kept there would take another store's files.
bool store_beside(const std::string& place, const std::string& file);

}  // namespace con
