/*
 * The roads through the story, for every suite that plays them: the
 * end-to-end tests, the English tests, the in-process suites, the fuzzer's
 * seeds (through tests/support/road_keys.cpp) and the benchmarks.
 *
 * A road is built call by call as a player makes it: the keys typed in the
 * headless run's notation, and beside them every pause the game must make,
 * the random ones drawn from a copy of the game's own generator in the order
 * the calls draw them (the ringing first, then the line's own draws). The
 * ministry's entry codes are drawn the same way and typed as the player
 * reads them, so a road only gets through when the game draws exactly as
 * expected. On the way the road notes its stops: where it has got to and
 * what must stand on the screen there (a story text, the waiting messages, a
 * row of a window), for each suite to check in its own way; its steps, the
 * points where a call or a playback is over and the menu waits again; and
 * the places where the game waits for typing.
 *
 * The winning and the losing road each exist in the original (its keys, its
 * texts) and in English (the English keys, the English texts, and the
 * English hint to the doorman's password, which takes a road of its own).
 */
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace test {

// The game's random source, never seeded: every run draws the same numbers.
struct Draws {
    unsigned state = 1;
    // The next number, 0 to 32767.
    int next() {
        state = state * 22695477u + 1u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
    // r * m / 32767 + base with the next number r, as the game forms it.
    int value(int m, int base) { return next() * m / 32767 + base; }
    // Takes the draws of one ringing and returns its pauses in the order the
    // log shows them: the silence first, then per ring its tone and the
    // pause after it.
    std::vector<int> ring();
};

// The pauses of dialling the digits: 1 ms each, then 70 and 60 ms per pulse.
std::vector<int> dial(const std::string& digits);

// A window's text area on the screen (1-based, both corners included).
struct Area {
    int x0, y0, x1, y1;
};

// The text areas of the windows that show story texts, and the answering
// machine's.
constexpr Area kMilanW = {10, 8, 50, 19}, kRupertW = {25, 6, 65, 20}, kRosaW = {39, 5, 79, 19},
               kFredW = {39, 5, 79, 15}, kKipW = {10, 8, 50, 19}, kLucasW = {10, 8, 52, 19},
               kMinistryW = {20, 3, 60, 15}, kJonesW = {10, 10, 50, 20}, kEndingW = {20, 4, 65, 16},
               kMessageW = {6, 6, 51, 14};

// The language a road is played in.
enum class Language { slovak, english };

// The language's name, as the cases played in it are named.
inline const char* name_of(Language language) {
    return language == Language::slovak ? "slovak" : "english";
}
// Prints the language's name, in the names of parameterised cases.
inline void PrintTo(Language language, std::ostream* os) { *os << name_of(language); }

// A place on the road and what must stand on the screen there.
struct Stop {
    enum Kind {
        story,     // story text texts[0] on a cleared `area`
        messages,  // the messages waiting, texts newest first, and no more
        row,       // `text` at (x, y)
        code,      // the ministry's entry code `text` shown
        all_heard  // no message waiting
    } kind = story;
    std::string keys;  // the keys that lead there
    Area area{};
    std::vector<int> texts;
    int x = 0, y = 0;
    std::string text;
};

// A road: its keys, its pauses, its stops and its steps.
struct Road {
    Language language = Language::slovak;
    std::string keys = " ";  // the introduction's key
    std::vector<int> pauses;
    Draws draws;
    std::vector<Stop> stops;
    // Where each step ends, as a length of `keys`: the menu waits there; the
    // last step, the bank's transfer, ends with the story's end decided.
    std::vector<size_t> steps = {1};
    // Where the game waits for typing (the number box, a question), as a
    // length of `keys`.
    std::vector<size_t> asks;

    // "t" and the six digits, with their dial pulses; then the ringing.
    void call(const std::string& number);
    // Keys typed; those that end in Enter answer a question asked here.
    void type(const std::string& k);
    void wait(int ms) { pauses.push_back(ms); }
    // The " Moment !" pop-up's pause, drawn.
    void moment() { pauses.push_back(draws.value(1000, 2000)); }
    // The key that closes a call's last screen: back at the menu, a step done.
    void close();
    // A stop of `kind` where the road has got to, for the caller to fill in.
    Stop& stop(Stop::Kind kind);
    // A stop: story text n on the cleared area `a`.
    void story(const Area& a, int n);
    // A stop: the row at (x, y) as the original shows it and as English does.
    void row(int x, int y, const char* original, const char* english);
    // The keys of the step that ends at steps[i] (from the end of the one before).
    std::string step_keys(size_t i) const;
};

// Directory assistance asked for `query`; `row` is the directory row the
// query finds (0: none), which sets its pause. The call is closed.
void inform(Road& r, const std::string& query, int row);
// The ministry: reads the entry code as the player does, then asks for
// `record`; with `wrong` the code is mistyped, and the call ends there with
// the code still shown. The key that closes the call is left to the caller.
void ministry(Road& r, const std::string& record, bool wrong = false);

// The road to the friends' money up to the bank, every clue found in the
// story itself; `detours` (the original only) adds the wrong turns a player
// may take on it.
Road to_the_bank(Language language, bool detours);
// The bank: the thief's account, its password, and the transfer to `target`.
void transfer(Road& r, const std::string& target, const std::string& password);
// The ending: story text n shown, then its key, which ends the program.
void finish(Road& r, int n);

// The road to the friends' thanks, straight, to the program's end.
Road winning_road(Language language);
// The road to the friends' reproach (in the original with every detour): the
// money moved to the wrong account, to the program's end.
Road losing_road(Language language);

}  // namespace test
