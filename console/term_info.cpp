/*
 * The terminal's type, from its terminfo entry.
 *
 * Before curses takes the terminal, the entry that TERM names is set up on
 * its own, looked at and let go again: a terminal that the machine does not
 * know, or that cannot move its cursor, is refused before anything is sent
 * to it. Then the environment may prove the terminal richer in
 * colours than its TERM: xterm itself sets TERM=xterm, whose entry has eight
 * colours, but announces itself in XTERM_VERSION, as VTE's and Konsole's
 * terminals do in VTE_VERSION and KONSOLE_VERSION; all three show 256
 * colours. COLORTERM=truecolor (or 24bit) says the terminal takes RGB
 * colours. A plain xterm type of such a terminal is then replaced by
 * xterm-256color, or by xterm-direct for RGB, where the machine has that
 * entry. Other types (the Linux console, whose palette already is the PC's,
 * screen and tmux, which may run in any terminal, and the types of
 * particular terminals) stay as TERM says. Once curses runs, the strings the backend sends itself
 * (leaving the screen session from a crash, the cursor's style) come from the same entry, without
 * the padding that only curses' own output knows how to wait out.
 */
#include "console/term_info.h"

#include <unistd.h>

#include <cctype>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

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
                      : term + " is unknown here or too vague for a full screen;" +
                            " Debian's package ncurses-term has more terminal types";
        return why.c_str();
    }
    bool full_screen = cap_string("cup") != nullptr && !tigetflag("hc");
    del_curterm(cur_term);
    if (full_screen) return nullptr;
    why = term + " cannot show a full screen: it cannot move the cursor; --plain plays in lines";
    return why.c_str();
}

namespace {

// Whether this machine has a terminfo entry for terminal type `name`.
bool known_type(const char* name) {
    int err = 0;
    if (setupterm(name, STDOUT_FILENO, &err) != OK) return false;
    del_curterm(cur_term);
    return true;
}

// Whether environment variable `name` is set and not empty.
bool has_env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

// The terminal type to draw with for TERM `term`.
std::string richer_terminal(const std::string& term) {
    static const char* const kPlainXterms[] = {"xterm",         "xterm-color",   "xterm-8color",
                                               "xterm-16color", "xterm-88color", "xterm-256color"};
    bool plain = false;
    for (const char* t : kPlainXterms) plain = plain || term == t;
    if (!plain) return term;
    const char* ct = std::getenv("COLORTERM");
    bool rgb = ct && (std::strcmp(ct, "truecolor") == 0 || std::strcmp(ct, "24bit") == 0);
    bool rich =
        rgb || has_env("XTERM_VERSION") || has_env("VTE_VERSION") || has_env("KONSOLE_VERSION");
    if (rgb && known_type("xterm-direct")) return "xterm-direct";
    if (rich && term != "xterm-256color" && known_type("xterm-256color")) return "xterm-256color";
    return term;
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

// Takes the character type from the environment's locale. Where the machine
// never generated that locale (a fresh Debian has only C, C.UTF-8 and POSIX)
// but its name says UTF-8, the terminal speaks UTF-8 all the same: C.UTF-8.
void take_ctype_locale() {
    if (std::setlocale(LC_CTYPE, "") != nullptr) return;
    std::string name;
    for (const char* v : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* s = std::getenv(v);
        if (s != nullptr && *s != '\0') {
            name = s;
            break;
        }
    }
    // The codeset, between "." and "@", without case or hyphens.
    const size_t dot = name.find('.');
    if (dot == std::string::npos) return;
    std::string set;
    for (size_t i = dot + 1; i < name.size() && name[i] != '@'; ++i)
        if (name[i] != '-')
            set += static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    if (set == "utf8") std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace con
