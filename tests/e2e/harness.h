/*
 * End-to-end test harness: every case is one headless run of the real
 * program, from a fresh start, exactly as a player begins the story.
 *
 * play() runs `kalmir --headless --keys SCRIPT` and reads back what it
 * printed: 25 screen rows as text (UTF-8, 80 glyphs each), on request the
 * attributes (25 rows of 80 two-digit hex values), the cursor, and the log of
 * pauses and tones. Screen positions in the helpers are 1-based, as on the
 * game's screen. The random source's model, the dial pulses and the text
 * areas are the roads' (tests/support/road.h), which every suite shares.
 */
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "game/kalmir.h"
#include "tests/support/po.h"
#include "tests/support/road.h"
#include "tests/support/written.h"

namespace e2e {

struct Event {
    double at;         // ms of virtual time
    std::string what;  // "pause", "sound", "nosound"
    double value;      // pause: ms; sound: Hz
};

struct Run {
    int status = -1;                 // exit status
    std::string out;                 // everything printed on standard output
    std::vector<std::string> rows;   // 25 rows of text
    std::vector<std::string> attrs;  // 25 rows of hex, with attrs
    std::string cursor;              // "x y hidden|shown", with attrs
    std::vector<Event> log;          // with log
    double end = 0;                  // virtual time at the end, with log

    // The glyphs of screen row y (1-based), columns x .. x+len-1.
    std::string at(int x, int y, int len) const;
    // Screen row y (1-based), trailing blanks removed.
    std::string row(int y) const;
    // The attribute of cell (x, y), 1-based.
    int attr(int x, int y) const;
    // True when some row contains the text.
    bool shows(const std::string& text) const;
    // The log entries of one kind.
    std::vector<Event> events(const std::string& what) const;
};

// Splits a UTF-8 row into its glyphs.
inline std::vector<std::string> glyphs(const std::string& s) {
    std::vector<std::string> g;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        g.push_back(s.substr(i, n));
        i += n;
    }
    return g;
}

inline std::string Run::at(int x, int y, int len) const {
    if (y < 1 || y > static_cast<int>(rows.size())) return "";
    std::vector<std::string> g = glyphs(rows[y - 1]);
    std::string r;
    for (int i = x; i < x + len && i >= 1 && i <= static_cast<int>(g.size()); ++i) r += g[i - 1];
    return r;
}

inline std::string Run::row(int y) const {
    if (y < 1 || y > static_cast<int>(rows.size())) return "";
    std::string r = rows[y - 1];
    while (!r.empty() && r.back() == ' ') r.pop_back();
    return r;
}

inline int Run::attr(int x, int y) const {
    if (y < 1 || y > static_cast<int>(attrs.size()) || x < 1 || x > 80) return -1;
    return std::stoi(attrs[y - 1].substr((x - 1) * 2, 2), nullptr, 16);
}

inline bool Run::shows(const std::string& text) const {
    for (const std::string& r : rows)
        if (r.find(text) != std::string::npos) return true;
    return false;
}

inline std::vector<Event> Run::events(const std::string& what) const {
    std::vector<Event> r;
    for (const Event& e : log)
        if (e.what == what) r.push_back(e);
    return r;
}

// In a forked child: becomes the program with the arguments (status 127 when
// it cannot be started).
[[noreturn]] inline void exec_child(const std::vector<std::string>& args) {
    std::string bin = KALMIR_BIN;
    std::vector<std::string> copy = args;
    // KALMIR_E2E_ARGS: arguments every run gets besides its own (the suite
    // is run once more with --classic, which must play the same).
    if (const char* more = std::getenv("KALMIR_E2E_ARGS")) {
        std::istringstream words(more);
        for (std::string w; words >> w;) copy.push_back(w);
    }
    std::vector<char*> argv = {&bin[0]};
    for (std::string& a : copy) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    execv(bin.c_str(), argv.data());
    _exit(127);
}

// True when every run of this suite gets --classic (KALMIR_E2E_ARGS): the
// original alone, which shows none of the additions' screens.
inline bool under_classic() {
    const char* more = std::getenv("KALMIR_E2E_ARGS");
    std::istringstream words(more ? more : "");
    for (std::string w; words >> w;)
        if (w == "--classic") return true;
    return false;
}

// Everything that can be read from `fd` until its end; closes it.
inline std::string read_all(int fd) {
    std::string all;
    char buf[65536];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) all.append(buf, static_cast<size_t>(n));
    close(fd);
    return all;
}

// A wait status as the shell tells it: the exit status, or 128 + the signal.
inline int status_of(int st) { return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st); }

// Runs the program with arguments and returns its exit status and output.
inline Run exec_kalmir(const std::vector<std::string>& args) {
    Run run;
    int fd[2];
    if (pipe(fd) != 0) return run;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fd[1], 1);
        close(fd[0]);
        close(fd[1]);
        exec_child(args);
    }
    close(fd[1]);
    run.out = read_all(fd[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    run.status = status_of(st);
    return run;
}

// Plays a headless game with the keys of `script` (and `extra` arguments).
inline Run play(const std::string& script, bool with_attrs = false, bool with_log = false,
                const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"--headless", "--keys", script};
    if (with_attrs) args.push_back("--attrs");
    if (with_log) args.push_back("--log");
    args.insert(args.end(), extra.begin(), extra.end());
    Run run = exec_kalmir(args);
    std::istringstream in(run.out);
    std::string line;
    int section = 0;  // 0 rows, 1 attributes, 2 log
    while (std::getline(in, line)) {
        if (line == "-- attributes") {
            section = 1;
        } else if (line.rfind("-- cursor ", 0) == 0) {
            run.cursor = line.substr(10);
        } else if (line == "-- log") {
            section = 2;
        } else if (line.rfind("-- end ", 0) == 0) {
            run.end = std::atof(line.c_str() + 7);
        } else if (section == 0 && run.rows.size() < 25) {
            run.rows.push_back(line);
        } else if (section == 1) {
            run.attrs.push_back(line);
        } else if (section == 2) {
            std::istringstream l(line);
            Event e{0, "", 0};
            l >> e.at >> e.what >> e.value;
            run.log.push_back(e);
        }
    }
    return run;
}

}  // namespace e2e

// ---------------------------------------------------------------------------
// Helpers for the tests of the lines, the desks, the bank and the road.

namespace e2e {

// The text area (x0,y0)-(x1,y1) of the screen (1-based, both corners
// included), one string of glyphs per row.
inline std::vector<std::string> area(const Run& run, int x0, int y0, int x1, int y1) {
    std::vector<std::string> a;
    for (int y = y0; y <= y1; ++y) a.push_back(run.at(x0, y, x1 - x0 + 1));
    return a;
}

// What a text leaves in a cleared text area, as the console writes it
// (tests/support/written.h).
using test::shown;
using test::written;

// The arguments that play a run in `language` (none for the original).
inline std::vector<std::string> language_args(test::Language language) {
    if (language == test::Language::english) return {"--lang", "en"};
    return {};
}

// Story text n in `language`: the game's own, or its English as po/en.po
// holds it.
inline std::string story_text(test::Language language, int n) {
    if (language == test::Language::slovak) return kalmir::texty[n];
    const std::string s = po::translation(std::string(KALMIR_PO_DIR) + "/en.po", kalmir::texty[n]);
    EXPECT_NE(s, "") << "text " << n << " has no English";
    return s;
}

// True when the menu announces a waiting message (its text area's row 8).
inline bool announces(const Run& run, test::Language language = test::Language::slovak) {
    if (language == test::Language::english)
        return run.at(25, 14, 24) == "       Message waiting !";
    return run.at(25, 14, 26) == "       Zaznamenany odkaz !";
}

// Plays the answering machine after `prefix` (which ends in the menu) and
// returns every message it shows, newest first, as the rows of its text
// area (6,6)-(51,14); empty when it has none ("ZIADEN ODKAZ !").
inline std::vector<std::vector<std::string>> playback(
    const std::string& prefix, test::Language language = test::Language::slovak) {
    const bool english = language == test::Language::english;
    std::vector<std::vector<std::string>> got;
    std::string keys = prefix + "o";
    for (int i = 0; i < 12; ++i, keys += " ") {
        Run run = play(keys, false, false, language_args(language));
        if (run.row(5).find(english ? " Message " : " Odkaz ") == std::string::npos) break;
        if (run.shows(english ? "NO MESSAGES !" : "ZIADEN ODKAZ !")) break;
        got.push_back(area(run, 6, 6, 51, 14));
    }
    return got;
}

// The letters of the ministry's entry code shown on the screen ("kodu
// 10,11,12,13,14." stands for "abcde"); empty when no code is shown.
inline std::string ministry_code(const Run& run) {
    for (const std::string& r : run.rows) {
        size_t p = r.find("kodu ");
        if (p == std::string::npos) continue;
        std::string code;
        std::istringstream in(r.substr(p + 5));
        int v = 0;
        char sep = 0;
        while (in >> v) {
            code += static_cast<char>(v + 87);
            if (!(in >> sep) || sep == '.') break;
        }
        return code;
    }
    return "";
}

// The game's random source, as the roads draw from it (tests/support/road.h).
using test::Draws;

// The pauses of the log from the first one at or after virtual time `from`.
inline std::vector<int> pauses(const Run& run, double from = 0) {
    std::vector<int> p;
    for (const Event& e : run.log)
        if (e.what == "pause" && e.at >= from) p.push_back(static_cast<int>(e.value));
    return p;
}

}  // namespace e2e

// ---------------------------------------------------------------------------
// Helpers shared by the tests of the spine, the calls and directory assistance.

namespace e2e {

// n copies of one glyph.
inline std::string rep(const std::string& g, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += g;
    return r;
}

// Cells of the rectangle whose attribute is not `attr`, listed ("" when all are).
inline std::string misses(const Run& r, int x0, int y0, int x1, int y1, int attr) {
    std::string m;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (r.attr(x, y) != attr) m += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
    return m;
}

// Cells on the border of the rectangle whose attribute is not `attr`.
inline std::string ring_misses(const Run& r, int x0, int y0, int x1, int y1, int attr) {
    return misses(r, x0, y0, x1, y0, attr) + misses(r, x0, y1, x1, y1, attr) +
           misses(r, x0, y0, x0, y1, attr) + misses(r, x1, y0, x1, y1, attr);
}

// The pauses that are not dial pulses (the pulses pause 1, 70 and 60 ms; every pause
// of a ringing, a busy tone or a line is longer).
inline std::vector<int> long_pauses(const Run& r) {
    std::vector<int> p;
    for (int v : pauses(r))
        if (v != 1 && v != 70 && v != 60) p.push_back(v);
    return p;
}

// The first ringing of every run: two rings, from the draws 346, 130, 10982, 1090, 11656.
inline const std::vector<int> kFirstRinging = {1005, 1502, 633, 1533, 817};

}  // namespace e2e

// ---------------------------------------------------------------------------
// Helpers shared by the tests of the lines, the desks, the bank and the dead ends.

namespace e2e {

// `text` written over rows that already hold something
// (tests/support/written.h).
using test::over;

// The pauses of dialling the digits (tests/support/road.h).
using test::dial;

// A window's text area on the screen (1-based, both corners included).
using Box = test::Area;

// The inner size of a text area (a Box, or a table row with the same fields).
template <class Area>
int width(const Area& a) {
    return a.x1 - a.x0 + 1;
}
template <class Area>
int height(const Area& a) {
    return a.y1 - a.y0 + 1;
}

// The rows of a text area as the run shows them.
template <class Area>
std::vector<std::string> window_of(const Run& run, const Area& a) {
    return area(run, a.x0, a.y0, a.x1, a.y1);
}

// Texts written one after the other into a fresh text area, each from its
// top-left corner (where every prompt leaves the cursor).
template <class Area>
std::vector<std::string> on(const Area& a, std::initializer_list<std::string> parts) {
    std::vector<std::string> rows(static_cast<size_t>(height(a)),
                                  std::string(static_cast<size_t>(width(a)), ' '));
    for (const std::string& p : parts) rows = over(rows, p);
    return rows;
}

// The pauses of the first call of a run to `number`: the dialling, then the
// ringing with its draws taken from `d`, then `tail`.
inline std::vector<int> rung(const std::string& number, Draws& d,
                             const std::vector<int>& tail = {}) {
    std::vector<int> p = dial(number);
    std::vector<int> ring = d.ring();
    p.insert(p.end(), ring.begin(), ring.end());
    p.insert(p.end(), tail.begin(), tail.end());
    return p;
}

// The same from a fresh start of the random source.
inline std::vector<int> rung(const std::string& number, const std::vector<int>& tail = {}) {
    Draws d;
    return rung(number, d, tail);
}

// How many earlier calls, each drawing for its ringing and then `each` more
// numbers, must come first so that the next call, after its ringing and
// `skip` more draws, draws a number from lo to hi; -1 if none within 400.
inline int calls_before(int lo, int hi, int each, int skip) {
    for (int k = 0; k <= 400; ++k) {
        Draws d;
        for (int i = 0; i < k; ++i) {
            d.ring();
            for (int j = 0; j < each; ++j) d.next();
        }
        d.ring();
        for (int j = 0; j < skip; ++j) d.next();
        const int r = d.next();
        if (r >= lo && r <= hi) return k;
    }
    return -1;
}

// The prompt box opened at the cursor (x, y) for `l` characters under the
// title `msg` (none when empty): its frame, its title, its colours and the
// cursor shown at the start of the input.
inline void expect_prompt_box(const Run& run, int x, int y, int l, const std::string& msg) {
    const int m = static_cast<int>(msg.size());
    const int dx = m + 8 < l + 10 ? l + 10 : m + 8;
    EXPECT_EQ(run.at(x - 1, y - 2, 1), "┌");
    EXPECT_EQ(run.at(x + dx + 1, y - 2, 1), "┐");
    EXPECT_EQ(run.at(x - 1, y + 2, 1), "└");
    EXPECT_EQ(run.at(x + dx + 1, y + 2, 1), "┘");
    if (m > 0) {
        EXPECT_EQ(run.at(x + (dx - m - 1) / 2, y - 2, m + 3), "  " + msg + " ");
    } else {
        EXPECT_EQ(run.at(x, y - 2, dx + 1), rep("─", dx + 1)) << "no title";
    }
    EXPECT_EQ(run.attr(x - 1, y - 2), 31) << "frame white on blue";
    EXPECT_EQ(run.attr(x, y), 79) << "input white on red";
    EXPECT_EQ(run.attr(x + dx, y + 1), 79);
    if (!run.cursor.empty()) {
        EXPECT_EQ(run.cursor, std::to_string(x + 4) + " " + std::to_string(y) + " shown");
    }
}

}  // namespace e2e
