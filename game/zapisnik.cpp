// The notebook's entries (see zapisnik.h).
#include "game/zapisnik.h"

#include "game/doplnky.h"

namespace kalmir {

std::vector<Zapis> zapisnik;

int zapis(const char* odkial, const char* text) {
    // Compares characters, not pointers: A, A, B, A is kept as A, B, A.
    if (!zapisnik.empty() && zapisnik.back().odkial == odkial && zapisnik.back().text == text)
        return 0;
    // Copies both texts, so callers may reuse their buffers.
    zapisnik.push_back({odkial, text});
    return 0;
}

int zalistuj() { return 0; }

}  // namespace kalmir
