/*
 * Prints the keys of one of the shared roads (tests/support/road.h) in the
 * headless run's notation, for what is no C++ test: the fuzzer's seeds
 * (tests/fuzz/make_corpus.sh) and the benchmarks' road.
 *
 *   road_keys NAME [FILE]
 *
 * NAME is winning or losing (the original's roads), winning-en or losing-en
 * (the English ones), or to-the-bank (the winning road up to the menu before
 * the bank's call). The keys go to FILE, else to standard output, without a
 * line feed after them. Status 2 for a name that is no road.
 */
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "tests/support/road.h"

namespace {

// The keys of the road called `name`; false when there is none.
bool keys_of(const std::string& name, std::string* keys) {
    using test::Language;
    if (name == "winning")
        *keys = test::winning_road(Language::slovak).keys;
    else if (name == "losing")
        *keys = test::losing_road(Language::slovak).keys;
    else if (name == "winning-en")
        *keys = test::winning_road(Language::english).keys;
    else if (name == "losing-en")
        *keys = test::losing_road(Language::english).keys;
    else if (name == "to-the-bank")
        *keys = test::to_the_bank(Language::slovak, false).keys;
    else
        return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string keys;
    if (argc < 2 || argc > 3 || !keys_of(argv[1], &keys)) {
        std::fprintf(stderr,
                     "usage: road_keys winning|losing|winning-en|losing-en|to-the-bank [FILE]\n");
        return 2;
    }
    if (argc == 2) {
        std::cout << keys;
        return std::cout.flush() ? 0 : 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << keys;
    return out.flush() ? 0 : 1;
}
