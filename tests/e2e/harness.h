/*
 * End-to-end test harness: every case is one headless run of the real
 * program, from a fresh start, exactly as a player begins the story.
 *
 * play() runs `kalmir --headless --keys SCRIPT` and reads back what it
 * printed: 25 screen rows as text (UTF-8, 80 glyphs each), on request the
 * attributes (25 rows of 80 two-digit hex values), the cursor, and the log of
 * pauses and tones. Screen positions in the helpers are 1-based, as on the
 * game's screen.
 */
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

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
        std::vector<char*> argv;
        static std::string bin = KALMIR_BIN;
        argv.push_back(&bin[0]);
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    close(fd[1]);
    char buf[65536];
    ssize_t n;
    while ((n = read(fd[0], buf, sizeof buf)) > 0) run.out.append(buf, static_cast<size_t>(n));
    close(fd[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    run.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return run;
}

// Plays a headless game with the keys of `script`.
inline Run play(const std::string& script, bool with_attrs = false, bool with_log = false) {
    std::vector<std::string> args = {"--headless", "--keys", script};
    if (with_attrs) args.push_back("--attrs");
    if (with_log) args.push_back("--log");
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
