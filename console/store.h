/*
 * The host's store for one named blob: a program that keeps something
 * across runs reads it once and writes it whole, and the host keeps it where
 * it keeps such things. The console knows nothing of what the bytes mean.
 *
 * - The terminal keeps it in a file, $XDG_STATE_HOME/kalmir/NAME (without
 *   XDG_STATE_HOME, ~/.local/state/kalmir/NAME), folders made 0700, the file
 *   0600; the program may name another file instead.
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
    off,      // nothing is to be kept (a headless run without a file named)
    ready,    // open, and the lock is ours
    busy,     // another program holds the lock
    no_home,  // no place to keep it: neither XDG_STATE_HOME nor HOME
    failed,   // the folder cannot be made or written (read-only, no room, ...)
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
// words in `why`, when it could not be written (the old one then stands).
bool store_write(const std::string& blob, std::string* why = nullptr);
// Puts what lies under suffix `from` aside under `to`, never over something
// already put aside there (".bad", then ".bad.2", ...); `got` gets the name
// it now has (its last path part). False when it could not be moved.
bool store_move(const char* from, const char* to, std::string* got = nullptr);
// Removes the blob kept under `suffix`; true when none is there any more.
bool store_remove(const char* suffix);

// For tests: the write in progress dies with SIGKILL at its step `step`
// (1 temporary file made, 2 half written, 3 written, 4 flushed, 5 renamed,
// 6 folder flushed); 0, as at start, never.
void store_kill_at(int step);

}  // namespace con
