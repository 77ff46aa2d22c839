/*
 * The story by name (see story.h): the one look-up that the names need, the
 * line that the number dialled reaches.
 */
#include "extras/story.h"

#include <cstring>
#include <iterator>

#include "game/kalmir.h"

namespace kalmir {

Line dialled_line() {
    int c = kNoLine;
    for (int i = 0; i < static_cast<int>(std::size(info)); ++i)
        if (std::strncmp(cislo, info[i].telef, 7) == 0) c = i;
    return c >= kMilanLine && c <= kTervonaLine ? static_cast<Line>(c) : kNoLine;
}

}  // namespace kalmir
