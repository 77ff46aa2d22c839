/*
 * The line mode heard as a reader hears it: a road played headless with
 * --plain, its narration checked against what the road shows. A road notes
 * as it is built every clue that it shows (the rows of a story text, a
 * message, a line's reply) and every place where the game waits for typing
 * (the number box, a question); told_of() gathers them, and expect_told()
 * then plays the road once in lines.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/support/road.h"

namespace e2e {

// What a road shows and asks, as it notes it while it is built.
struct Told {
    std::vector<std::vector<std::string>> clues;  // each the rows it stands in, in order
    std::vector<size_t> asks;  // key counts after which the game waits for typing

    // Notes a clue from the rows of the screen that show it.
    void clue(const std::vector<std::string>& rows) {
        std::vector<std::string> c;
        for (const std::string& r : rows) {
            const size_t a = r.find_first_not_of(' ');
            if (a != std::string::npos) c.push_back(r.substr(a, r.find_last_not_of(' ') - a + 1));
        }
        if (!c.empty()) clues.push_back(c);
    }
};

// What a road (tests/support/road.h) shows and asks: its stories, messages
// and rows in the order of its stops, a story text or a message as the rows
// that `text(n, area)` gives.
template <class Text>
Told told_of(const test::Road& r, Text text) {
    Told t;
    t.asks = r.asks;
    for (const test::Stop& s : r.stops) {
        if (s.kind == test::Stop::story) t.clue(text(s.texts[0], s.area));
        if (s.kind == test::Stop::messages)
            for (int n : s.texts) t.clue(text(n, test::kMessageW));
        if (s.kind == test::Stop::row) t.clue({s.text});
    }
    return t;
}

// The line mode's cues of a wait for typing (digits, an answer, yes or no),
// in both languages.
const std::string kTypingCues[] = {"(cislice)", "(odpoved a Enter)",     "(a alebo n)",
                                   "(digits)",  "(an answer and Enter)", "(y or n)"};

// The narration's lines and the log of a headless run with --plain.
struct Heard {
    std::string out;
    std::vector<std::string> lines, log;
};

// Plays `keys` headless with --plain (and the log), and splits what it told.
inline Heard heard(const std::string& keys, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--headless", "--plain", "--log", "--keys", keys};
    args.insert(args.end(), extra.begin(), extra.end());
    Heard h;
    h.out = exec_kalmir(args).out;
    std::istringstream in(h.out);
    bool log = false;
    for (std::string line; std::getline(in, line);) {
        log = log || line == "-- log";
        (log ? h.log : h.lines).push_back(line);
    }
    return h;
}

// The log of the same keys on the full screen.
inline std::vector<std::string> full_screen_log(const std::string& keys,
                                                const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--headless", "--log", "--keys", keys};
    args.insert(args.end(), extra.begin(), extra.end());
    std::istringstream in(exec_kalmir(args).out);
    std::vector<std::string> log;
    bool on = false;
    for (std::string line; std::getline(in, line);) {
        on = on || line == "-- log";
        if (on) log.push_back(line);
    }
    return log;
}

// The whole road in lines: every clue in order, each time it is shown; what
// the game asks told last before each wait for typing; no escape byte and no
// frame or shade glyph; no line told twice in a row; the log the full
// screen's.
inline void expect_told(const std::string& keys, const Told& t,
                        const std::vector<std::string>& extra = {}) {
    const Heard h = heard(keys, extra);
    EXPECT_EQ(h.out.find('\x1b'), std::string::npos) << "an escape byte";
    // Box drawing, blocks and shades are U+2500 to U+259F: E2 94 80 to E2 96 9F.
    for (size_t i = 0; i + 1 < h.out.size(); ++i) {
        const bool frame = static_cast<unsigned char>(h.out[i]) == 0xE2 &&
                           (static_cast<unsigned char>(h.out[i + 1]) >= 0x94 &&
                            static_cast<unsigned char>(h.out[i + 1]) <= 0x96);
        ASSERT_FALSE(frame) << "a frame or shade glyph at byte " << i;
    }
    for (size_t i = 1; i < h.lines.size(); ++i)
        EXPECT_TRUE(h.lines[i].empty() || h.lines[i] != h.lines[i - 1])
            << "told twice in a row: " << h.lines[i];
    // Every clue, row by row on consecutive lines, after the one before it.
    size_t at = 0;
    for (const std::vector<std::string>& c : t.clues) {
        size_t found = std::string::npos;
        for (size_t i = at; i + c.size() <= h.lines.size() && found == std::string::npos; ++i) {
            size_t k = 0, j = i;
            for (; k < c.size() && j < h.lines.size(); ++j) {
                if (h.lines[j].empty() && k > 0) continue;  // a blank row between paragraphs
                if (h.lines[j] != c[k]) break;
                ++k;
            }
            if (k == c.size()) found = j;
        }
        ASSERT_NE(found, std::string::npos) << "the clue \"" << c[0] << "\" after line " << at;
        at = found;
    }
    EXPECT_EQ(h.log, full_screen_log(keys, extra)) << "the story's pauses and tones";
    // Before each wait for typing, the last line told is the cue for typing,
    // and the line before it stands by the cursor, where the game asks: the
    // box's title, or the question above it.
    for (size_t cut : t.asks) {
        const std::string part = keys.substr(0, cut);
        const Heard p = heard(part, extra);
        std::string last, cue;
        for (const std::string& l : p.lines)
            if (!l.empty()) last = cue, cue = l;
        EXPECT_NE(std::find(std::begin(kTypingCues), std::end(kTypingCues), cue),
                  std::end(kTypingCues))
            << "no cue for typing after " << part << ": " << cue;
        const Run screen = play(part, true, false, extra);
        const int row = std::atoi(screen.cursor.substr(screen.cursor.find(' ') + 1).c_str());
        bool near = false;
        for (int y = std::max(1, row - 5); y <= row && !near; ++y)
            near = !last.empty() && screen.row(y).find(last) != std::string::npos;
        EXPECT_TRUE(near) << "told last before the wait after " << part << ": " << last;
    }
}

}  // namespace e2e
