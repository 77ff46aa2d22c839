/*
 * The story's snapshot (see story_state.h): the variables copied in and out
 * byte for byte, compared field by field (no padding counts).
 */
#include "tests/support/story_state.h"

#include <cstring>

namespace test {

bool StoryState::operator==(const StoryState& o) const {
    return std::memcmp(sprava, o.sprava, sizeof sprava) == 0 && odkaz == o.odkaz &&
           std::memcmp(textodk, o.textodk, sizeof textodk) == 0 && koniec == o.koniec &&
           std::memcmp(cislo, o.cislo, sizeof cislo) == 0;
}

StoryState take_state() {
    StoryState s;
    std::memcpy(s.sprava, kalmir::sprava, sizeof s.sprava);
    s.odkaz = kalmir::odkaz;
    std::memcpy(s.textodk, kalmir::textodk, sizeof s.textodk);
    s.koniec = kalmir::koniec;
    std::memcpy(s.cislo, kalmir::cislo, sizeof s.cislo);
    return s;
}

void put_state(const StoryState& s) {
    std::memcpy(kalmir::sprava, s.sprava, sizeof s.sprava);
    kalmir::odkaz = s.odkaz;
    std::memcpy(kalmir::textodk, s.textodk, sizeof s.textodk);
    kalmir::koniec = s.koniec;
    std::memcpy(kalmir::cislo, s.cislo, sizeof s.cislo);
}

}  // namespace test
