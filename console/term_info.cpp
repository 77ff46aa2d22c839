/*
 * The terminal's type, from its terminfo entry.
 *
 * Before curses takes the terminal, the entry that TERM names is set up on
 * its own, looked at and let go again: a terminal that the machine does not
 * know, or that cannot move its cursor, is refused before anything is sent
 * to it. Once curses runs, the strings the backend sends itself (leaving the
 * screen session from a crash, the cursor's style) come from the same entry,
 * without the padding that only curses' own output knows how to wait out.
 */
#include "console/term_info.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace con {

namespace {

// The terminfo string `cap`, or null when the terminal has none.
const char* cap_string(const char* cap) {
    const char* s = tigetstr(cap);
    if (s == reinterpret_cast<const char*>(static_cast<intptr_t>(-1))) return nullptr;
    return s;
}

}  // namespace

// Terminfo string `s` (may be null) without its padding.
std::string without_padding(const char* s) {
    std::string out;
    for (; s && *s; ++s) {
        if (s[0] == '$' && s[1] == '<') {  // padding: "$<5>" and the like
            const char* end = std::strchr(s, '>');
            if (end) {
                s = end;
                continue;
            }
        }
        out += *s;
    }
    return out;
}

// Sets up TERM's entry apart from curses, looks at it and lets it go again.
const char* terminal_unfit() {
    static std::string why;
    const std::string term = std::string("TERM=") + std::getenv("TERM");
    int err = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &err) != OK) {
        why = err < 0 ? "the terminal database (terminfo) cannot be found"
                      : term + " is unknown here or too vague for a full screen";
        return why.c_str();
    }
    bool full_screen = cap_string("cup") != nullptr && !tigetflag("hc");
    del_curterm(cur_term);
    if (full_screen) return nullptr;
    why = term + " cannot show a full screen: it cannot move the cursor";
    return why.c_str();
}

// The terminfo string `cap` of the terminal in use without its padding.
std::string cap_text(const char* cap) { return without_padding(cap_string(cap)); }

// The cursor-style string for DECSCUSR style `n`, or "".
std::string cursor_style(int n) {
    const char* ss = cap_string("Ss");
    if (!ss) return "";
    const char* s = tiparm(ss, n);
    return s ? s : "";
}

}  // namespace con
