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
 *     notebook      2          entries, then per entry: 1 + place, 2 + text
 *   checksum        4          CRC-32 of everything before it
 *
 * Loading checks every field and refuses what does not fit, never clamps.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "extras/hints.h"
#include "extras/notebook.h"

namespace kalmir {

constexpr int kSaveVersion = 1;
// Bounds of the notebook in a save.
constexpr size_t kMaxEntries = 4096;
constexpr size_t kMaxPlace = 64;
constexpr size_t kMaxText = 4096;

// The story at a menu wait, as a save holds it.
struct SavedStory {
    int ending = 0;                // 0 running; 1 or 2: that ending followed
    short sprava[20] = {};         // the counters
    short odkaz = 0;               // waiting messages
    unsigned char slots[10] = {};  // slot i (1..odkaz): its story text
    char cislo[8] = {};
    uint32_t random_state = 1;  // the random source's state
    unsigned char hints_seen[kSteps] = {};
    std::vector<Entry> notebook;
};

// The story texts that are ever recorded on the answering machine.
constexpr unsigned char kRecordable[] = {0, 3, 12, 13, 14, 24, 26, 29, 30};

// The CRC-32 (the polynomial of zip and PNG) of `n` bytes.
uint32_t crc32(const unsigned char* p, size_t n);

// The bytes of a save of `u`.
std::string pack_save(const SavedStory& u);
// Reads a save: nullptr with `u` filled, or why it is refused (a message
// id, shown through _()).
const char* unpack_save(const std::string& b, SavedStory* u);

}  // namespace kalmir
