/*
 * The headless run's key notation as terminal input (see keys.h). Special
 * keys become xterm's sequences; a raw code above 127 becomes the UTF-8 of
 * its code page 437 glyph, as a terminal would send that character.
 */
#include "bench/keys.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "console/cp437.h"

namespace bench {

namespace {

// Names match exactly, case included. "lt" is how a script types a literal "<", since a bare one
// opens a name.
const struct {
    const char* name;
    const char* bytes;
} kNamed[] = {
    {"Esc", "\x1b"},     {"Enter", "\r"},     {"Bksp", "\x7f"},    {"Tab", "\t"},
    {"Up", "\x1b[A"},    {"Down", "\x1b[B"},  {"Right", "\x1b[C"}, {"Left", "\x1b[D"},
    {"Home", "\x1b[H"},  {"End", "\x1b[F"},   {"PgUp", "\x1b[5~"}, {"PgDn", "\x1b[6~"},
    {"Ins", "\x1b[2~"},  {"Del", "\x1b[3~"},  {"F1", "\x1bOP"},    {"F2", "\x1bOQ"},
    {"F3", "\x1bOR"},    {"F4", "\x1bOS"},    {"F5", "\x1b[15~"},  {"F6", "\x1b[17~"},
    {"F7", "\x1b[18~"},  {"F8", "\x1b[19~"},  {"F9", "\x1b[20~"},  {"F10", "\x1b[21~"},
    {"F11", "\x1b[23~"}, {"F12", "\x1b[24~"}, {"lt", "<"},
};

// A whole number written in `s`, or -1.
long number(const std::string& s) {
    // Nine digits reach at most 999999999, so strtol cannot overflow and the callers' casts to int
    // lose nothing.
    if (s.empty() || s.size() > 9) return -1;
    // strtol would accept a sign or leading blanks; refusing them here leaves -1 to mean failure
    // alone.
    for (char c : s)
        if (c < '0' || c > '9') return -1;
    return std::strtol(s.c_str(), nullptr, 10);
}

// What the terminal sends for code `c` typed as a character.
std::string code_bytes(int c) {
    // Built by count, so code 0 still gives a one-byte string and not an empty one.
    if (c < 0x80) return std::string(1, static_cast<char>(c));
    return con::cp437_utf8(static_cast<unsigned char>(c));
}

}  // namespace

std::vector<Key> parse_script(const std::string& script) {
    std::vector<Key> keys;
    // Holds for the next key only: of two waits in a row the later wins, and one at the end of the
    // script is dropped.
    int wait = -1;
    for (size_t i = 0; i < script.size(); ++i) {
        Key k;
        k.wait_ms = wait;
        if (script[i] != '<') {
            // Without the cast, a byte above 127 could turn negative where char is signed and miss
            // the code page branch.
            k.bytes = code_bytes(static_cast<unsigned char>(script[i]));
            k.name = script.substr(i, 1);
        } else {
            size_t end = script.find('>', i + 1);
            if (end == std::string::npos) throw std::runtime_error("unclosed '<' in key script");
            std::string name = script.substr(i + 1, end - i - 1);
            // Leaves i on the ">", so the loop's own step moves past it, also after the continue
            // below.
            i = end;
            if (name.compare(0, 5, "wait ") == 0 && number(name.substr(5)) >= 0) {
                wait = static_cast<int>(number(name.substr(5)));
                continue;
            }
            // "<#65>" sends "A"; "<#256>" fails the range, finds no name in the table and throws.
            if (name.size() > 1 && name[0] == '#' && number(name.substr(1)) >= 0 &&
                number(name.substr(1)) <= 255) {
                k.bytes = code_bytes(static_cast<int>(number(name.substr(1))));
            } else {
                for (const auto& n : kNamed)
                    if (name == n.name) k.bytes = n.bytes;
                // No table entry has empty bytes, so empty means no match; a malformed wait such
                // as "<wait x>" ends here too.
                if (k.bytes.empty()) throw std::runtime_error("unknown key <" + name + ">");
            }
            k.name = "<" + name + ">";
        }
        keys.push_back(k);
        wait = -1;
    }
    return keys;
}

std::string read_script(const std::string& path) {
    std::ifstream f(path);
    if (!f) throw std::runtime_error("cannot read " + path);
    std::string out, line;
    while (std::getline(f, line)) out += line;
    return out;
}

}  // namespace bench
