/*
 * The game's options (see options.h): one table, which the console's parser
 * reads and which gives the usage its lines. Each row says what its option
 * sets and refuses a value that cannot be one: a file named by nothing, a
 * language that is not a code (a path, a locale with its codeset). A
 * language code may be written in letters of either case.
 */
#include "extras/options.h"

#include <cctype>
#include <iterator>
#include <string>

#include "console/run.h"

namespace kalmir {

namespace {

GameOptions opts;

// Sets a file that the player names; the empty name names none.
template <std::string GameOptions::*file>
std::string set_file(GameOptions& o, const std::string& v) {
    if (v.empty()) return "needs a file name";
    o.*file = v;
    return "";
}

// Sets the language, a language code in letters of any case, as the
// catalogues name it: the language in lower case, the country in upper
// ("EN", "En" and "en" are en; "en_gb" is en_GB).
std::string set_lang(GameOptions& o, const std::string& v) {
    if (!is_language_code(v)) return "needs a language code such as en or en_GB, not '" + v + "'";
    o.lang = v;
    if (v == "C" || v == "POSIX") return "";  // the locales of no language, as they are written
    const std::size_t country = v.find('_');  // npos: none
    for (std::size_t i = 0; i < v.size(); ++i) {
        const bool upper = country != std::string::npos && i > country;
        const unsigned char c = static_cast<unsigned char>(v[i]);
        o.lang[i] = static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
    }
    return "";
}

// Sets the width of a braille display, in cells (10 to 400).
std::string set_braille(GameOptions& o, const std::string& v) {
    if (!con::whole_number(v, 10, 400, &o.braille))
        return "needs a number of cells from 10 to 400, not '" + v + "'";
    return "";
}

// A switch of the game's options.
template <bool GameOptions::*flag>
constexpr auto set_switch = con::set_switch<GameOptions, flag>;

// The game's options, in the order of the usage.
const con::Option<GameOptions> kOptions[] = {
    {"--classic", nullptr, set_switch<&GameOptions::classic>,
     "the original game alone: no help, notebook, hints or save"},
    {"--new", nullptr, set_switch<&GameOptions::fresh>,
     "begin a new story, even when one is saved"},
    {"--continue", nullptr, set_switch<&GameOptions::resume>,
     "go on with the saved story without asking"},
    {"--save", "FILE", set_file<&GameOptions::save>, "keep the story in FILE"},
    {"--no-save", nullptr, set_switch<&GameOptions::no_save>, "read and write no saved story"},
    {"--transcript", "FILE", set_file<&GameOptions::transcript>,
     "append everything the notebook takes down to FILE"},
    {"--lang", "LL", set_lang, "play in language LL (sk, en; en_GB as en)"},
    {"--braille", "N", set_braille, "wrap the lines of --plain at N cells (braille: often 40)"},
};
static_assert(std::size(kOptions) == 8,
              "classic, the save's four, transcript, language and braille");

}  // namespace

const GameOptions& game_options() { return opts; }

void set_game_options(const GameOptions& o) { opts = o; }

int take_game_option(int argc, char** argv, int i) {
    return con::take_option(kOptions, opts, argc, argv, i);
}

std::string game_usage() { return con::usage_of(kOptions); }

std::string options_clash(const GameOptions& o) {
    if (o.no_save && o.resume) return "--continue needs a save, and --no-save reads none";
    if (o.no_save && !o.save.empty()) return "--save and --no-save cannot go together";
    if (o.fresh && o.resume) return "--new and --continue cannot go together";
    return "";
}

bool is_language_code(const std::string& s) {
    // The letters of s from `from` on, up to the first other character.
    auto letters = [&s](std::size_t from) {
        std::size_t n = 0;
        while (from + n < s.size() && ((s[from + n] | 0x20) >= 'a' && (s[from + n] | 0x20) <= 'z'))
            ++n;
        return n;
    };
    const std::size_t ll = letters(0);
    if (ll == 0) return false;
    if (ll == s.size()) return true;
    return s[ll] == '_' && letters(ll + 1) == 2 && ll + 3 == s.size();
}

}  // namespace kalmir
