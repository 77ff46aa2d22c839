/*
 * Key scripts in the notation of the headless run ("t243815<Enter>",
 * "<Esc>", "<wait 500>x", ...) turned into what a terminal sends for each
 * key, so the same script can be played on the real program in a terminal.
 */
#pragma once

#include <string>
#include <vector>

namespace bench {

struct Key {
    std::string bytes;  // what the terminal sends (xterm in normal cursor mode)
    int wait_ms = -1;   // <wait N> before it: typed N ms after the key before
    std::string name;   // as written in the script
};

// The keys of `script`; throws std::runtime_error on a notation error.
std::vector<Key> parse_script(const std::string& script);

// The script in file `path`, its lines joined (a line's end is not a key).
std::string read_script(const std::string& path);

}  // namespace bench
