/*
 * The largest save (see largest_save.h). The room for the notebook is what
 * a save of the same story with an empty notebook leaves of the store's
 * most bytes; entries of the largest size fill it from the newest back, and
 * the oldest takes what is left.
 */
#include "tests/support/largest_save.h"

#include <algorithm>
#include <string>

#include "console/store.h"
#include "extras/hints.h"
#include "extras/story.h"

namespace kalmir {

namespace {

// The text of entry `n`: rows of 60 characters parted as the game parts
// them, `size` bytes in all, numbered so that no two entries are alike.
std::string entry_text(size_t n, size_t size) {
    std::string t = "entry " + std::to_string(n) + " ";
    while (t.size() < size) t += t.size() % 62 == 60 ? "\n\r" : "x";
    t.resize(size);
    return t;
}

}  // namespace

SavedStory largest_story() {
    SavedStory u;
    u.sprava[kalmir::kInformCalls] =
        32767;  // directory assistance called as often as a counter counts
    u.sprava[kalmir::kRupertReport] = 2;
    u.sprava[kalmir::kMilanReport] = 2;
    const unsigned char slots[] = {14, 14, 14, 14, 14, 14, 24, 0, 3};
    u.odkaz = static_cast<short>(sizeof slots);
    for (int i = 1; i <= u.odkaz; ++i) u.slots[i] = slots[i - 1];
    std::string("999-999").copy(u.cislo, 7);
    u.random_state = 0xFFFFFFFFu;
    for (int k = 0; k < kSteps; ++k) u.hints_seen[k] = static_cast<unsigned char>(hint_count(k));
    size_t room = con::kStoreMax - pack_save(u).size();
    const std::string place(kMaxPlace, 'P');
    const size_t whole = 1 + place.size() + 2 + kMaxText;
    size_t n = room / whole;
    for (size_t i = 0; i < n; ++i) u.notebook.push_back({place, entry_text(i + 1, kMaxText)});
    room -= n * whole;
    if (room >= 3) {
        const size_t text = std::min(room - 3, kMaxText);
        u.notebook.insert(u.notebook.begin(),
                          {std::string(room - 3 - text, 'P'), entry_text(0, text)});
    }
    return u;
}

}  // namespace kalmir
