/*
 * A snapshot of the original's story: its seven state variables (the
 * counters, the answering machine's count and slots, the ending, the number
 * dialled last), which are the whole state of a game (game/kalmir.h). Taken
 * to see that something left the story alone (the hints, the help, a test
 * that plays in-process), and put back to leave it as it was found.
 */
#pragma once

#include <iterator>

#include "game/kalmir.h"

namespace test {

struct StoryState {
    short sprava[std::size(kalmir::sprava)];
    short odkaz;
    char textodk[std::size(kalmir::textodk)][std::size(kalmir::textodk[0])];
    short koniec;
    char cislo[std::size(kalmir::cislo)];
    bool operator==(const StoryState& o) const;
    bool operator!=(const StoryState& o) const { return !(*this == o); }
};

// The story as it stands.
StoryState take_state();
// Puts the story `s` in place of the one that stands.
void put_state(const StoryState& s);

}  // namespace test
