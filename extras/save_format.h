/*
 * The bytes of a saved story.
 *
 * The blob, every number little-endian:
 *
 *   "KALMIR\x1a\n"  8 bytes    what the file is
 *   version         2 bytes    kSaveVersion; a newer one is refused as such
 *   length          4 bytes    of the body
 *   body            length bytes:
 *     ending mark   1          0 running; 1 or 2 the ending that followed
 *     sprava        20 x 2     each within its counter's range
 *     odkaz         2          0 to 9
 *     slots         odkaz x 1  slot 1 up: the story text it holds
 *     cislo         8          "ddd-ddd", digits and the hyphen or NUL
 *     random state  4
 *     hint steps    1          kSteps, then kSteps counts, each <= hint_count(k)
 *     seen          4 + 1      the story texts shown (bit n: text n), the clues shown
 *     notebook      2          entries, then per entry: 1 + place, 2 + text
 *   checksum        4          CRC-32 of everything before it
 *
 * Loading checks every field and refuses what does not fit, never clamps.
 * A save of format 1 has no record of what was seen and kSteps1 hint rows
 * of the steps of then: it loads, its rows go to the steps they became, and
 * what was seen is rebuilt from its counters (story.h).
 *
 * A save is at most kMaxSave bytes, the most that the store reads back: the
 * writer keeps the newest entries of the notebook that fit in it (and the
 * notebook keeps no more than a save holds), so a save that the game writes
 * is always one that it reads.
 */
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "console/store.h"
#include "extras/hints.h"
#include "extras/notebook.h"
#include "extras/story.h"

namespace kalmir {

constexpr int kSaveVersion = 2;
// The most bytes a save has: the most the store reads back.
constexpr size_t kMaxSave = con::kStoreMax;
// Bounds of the notebook in a save.
constexpr size_t kMaxEntries = 4096;
constexpr size_t kMaxPlace = 64;
constexpr size_t kMaxText = 4096;
// The bytes of a save besides its notebook's entries, at most.
constexpr size_t kSaveFrame = 8 + 2 + 4 + 1 + 20 * 2 + 2 + 9 + 8 + 4 + 1 + kSteps + 5 + 2 + 4;
// The bytes that a save has for the notebook's entries.
constexpr size_t kNotebookRoom = kMaxSave - kSaveFrame;
static_assert(kNotebookRoom >= 16 * (1 + kMaxPlace + 2 + kMaxText),
              "a save holds many entries of the largest size");

// The story at a menu wait, as a save holds it.
struct SavedStory {
    int ending = 0;                                // 0 running; 1 or 2: that ending followed
    short sprava[std::size(kalmir::sprava)] = {};  // the counters
    short odkaz = 0;                               // waiting messages
    unsigned char slots[10] = {};                  // slot i (1..odkaz): its story text
    char cislo[8] = {};
    uint32_t random_state = 1;  // the random source's state
    unsigned char hints_seen[kSteps] = {};
    Seen seen;  // what the player was shown
    std::vector<Entry> notebook;
};

// The bytes that entry `z` takes in a save.
size_t saved_size(const Entry& z);
// The first of the newest `entries` of a notebook that a save holds: 0
// when it holds them all.
size_t first_kept(const std::vector<Entry>& entries);

// True when bytes begin as a save does (whatever follows).
bool looks_like_save(const std::string& head);

// The CRC-32 (the polynomial of zip and PNG) of `n` bytes.
uint32_t crc32(const unsigned char* p, size_t n);

// The bytes of a save of `u` (of its notebook, the newest entries that fit).
std::string pack_save(const SavedStory& u);
// Reads a save: nullptr with `u` filled, or why it is refused (a message
// id, shown through _()).
const char* unpack_save(const std::string& b, SavedStory* u);

}  // namespace kalmir
