/*
 * The benchmarks of KALMIR: the real program in a pseudo-terminal, measured
 * from outside and set beside the floor, a curses program that only echoes a
 * key (floor.cpp), in the same run. Each benchmark adds rows to one table:
 *
 *   latency  key to screen: a key typed until the program's answer is
 *            complete, over phone-book openings and closings, the floor (and
 *            the floor drawing a box of the phone book's size) key by key in
 *            turn with it; Esc until the quit question is complete; the bytes
 *            sent for keys that change nothing (presents without change)
 *   output   bytes sent over the winning road at --speed 1000 against the
 *            cells they changed, present by present, counted by a model of
 *            the terminal (vt.h) that is checked against the headless run
 *   idle     CPU time and wake-ups of all threads while the game waits for a
 *            key, with no sound device and with SDL's dummy driver as one
 *   timing   dial pulses, ringing, the busy signal and a " Moment !" pause as
 *            the screen shows them, against what the game asks for
 *   start    fork and exec until the introduction is complete, with sound,
 *            muted and the floor side by side; peak memory at the
 *            introduction against the floor's, and after the first tone
 *   stall    a signal until the program has ended, while its terminal reads
 *            nothing and its output is blocked (the harness stops reading
 *            and sends SIGWINCH, a full redraw each, until it blocks)
 *
 * "Complete" means: the program sits again in a wait for input without a
 * deadline and the terminal holds nothing more from it (pty.h). Times are
 * the monotonic clock when the last byte of the answer was read. Where the
 * preloaded shim (writes.cpp) is given, presents are cut where curses'
 * refreshes end, and the timing also takes the moments the program wrote.
 *
 * Every program runs in a folder of its own (pty.h), the game with --no-save:
 * nothing here measures saving (bench/save.cpp does), and no saved story of
 * the caller's is read or written. A row that measured nothing says "no data"
 * and counts as missed; the status is 1 when any row missed its goal.
 *
 * Usage: kalmir_bench --kalmir BIN --floor BIN [--writes LIB] [--road FILE]
 *                     [--keys N] [--idle SECONDS] [--only a,b,...]
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/keys.h"
#include "bench/pty.h"
#include "bench/vt.h"
#include "console/term_colours.h"

namespace bench {

namespace {

struct Paths {
    std::string kalmir, floor, writes, road;
    int keys = 1000;
};

// ---------------------------------------------------------------------------
// The table.

struct Row {
    std::string name, measured, goal;
    int met = -1;  // -1: no goal, 0: missed, 1: met
};

std::vector<Row> table;

const char kNoData[] = "no data";

// Adds a row; `met` says whether its goal is met (-1: none). A row that
// measured nothing (`measured` empty) says so and misses, goal or none.
void row(const std::string& name, const std::string& measured, const std::string& goal = "",
         int met = -1) {
    if (measured.empty()) {
        table.push_back({name, kNoData, goal, 0});
    } else {
        table.push_back({name, measured, goal, met});
    }
    std::fprintf(stderr, "  %-40s %s\n", name.c_str(), table.back().measured.c_str());
}

// True when any row missed its goal.
bool any_missed() {
    return std::any_of(table.begin(), table.end(), [](const Row& r) { return r.met == 0; });
}

// printf into a string.
__attribute__((format(printf, 1, 2))) std::string fmt(const char* f, ...) {
    char b[512];
    va_list ap;
    va_start(ap, f);
    std::vsnprintf(b, sizeof b, f, ap);
    va_end(ap);
    return b;
}

// Prints the table, each column as wide as its widest entry.
void print_table() {
    size_t w[3] = {9, 8, 4};
    for (const Row& r : table) {
        w[0] = std::max(w[0], r.name.size());
        w[1] = std::max(w[1], r.measured.size());
        w[2] = std::max(w[2], r.goal.size());
    }
    auto line = [&](const std::string& a, const std::string& b, const std::string& c,
                    const char* v) {
        std::printf("%-*s  %-*s  %-*s  %s\n", int(w[0]), a.c_str(), int(w[1]), b.c_str(), int(w[2]),
                    c.c_str(), v);
    };
    line("benchmark", "measured", "goal", "");
    std::printf("%s\n", std::string(w[0] + w[1] + w[2] + 12, '-').c_str());
    for (const Row& r : table)
        line(r.name, r.measured, r.goal, r.met < 0 ? "" : r.met ? "met" : "MISSED");
}

// ---------------------------------------------------------------------------
// Statistics over samples in milliseconds.

// The p-th percentile (nearest rank) of `v`.
double pct(std::vector<double> v, double p) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    size_t k = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(v.size())));
    return v[std::min(v.size() - 1, k == 0 ? 0 : k - 1)];
}

// The arithmetic mean of `v`.
double mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? NAN : s / static_cast<double>(v.size());
}

// The largest |x| of `v`.
double worst(const std::vector<double>& v) {
    double w = 0;
    for (double x : v) w = std::max(w, std::fabs(x));
    return w;
}

double ms(int64_t ns) { return static_cast<double>(ns) / 1e6; }

// "median M ms, p99 P ms" of `v` with `digits` decimals, "" when empty.
std::string median_p99(const std::vector<double>& v, int digits = 3) {
    if (v.empty()) return "";
    return fmt("median %.*f ms, p99 %.*f ms", digits, pct(v, 50), digits, pct(v, 99));
}

// "median M ms, max X ms" of `v` with `digits` decimals, "" when empty.
std::string median_max(const std::vector<double>& v, int digits) {
    if (v.empty()) return "";
    return fmt("median %.*f ms, max %.*f ms", digits, pct(v, 50), digits, pct(v, 100));
}

// The program's argv for the game with `extra` options: never a save.
std::vector<std::string> game_argv(const Paths& P, std::vector<std::string> extra = {}) {
    extra.insert(extra.begin(), {P.kalmir, "--no-save"});
    return extra;
}

// ---------------------------------------------------------------------------
// Driving the program.

// The terminal model fed with everything the program has sent.
class Screen {
   public:
    explicit Screen(const Pty& p) : p_(p) {}
    // Feeds what arrived since the last call.
    void update() {
        while (next_ < p_.chunks().size()) vt_.feed(p_.chunks()[next_++].bytes);
    }
    // True when the screen shows `s` somewhere.
    bool shows(const std::string& s) {
        update();
        return vt_.text().find(s) != std::string::npos;
    }
    // Feeds chunk by chunk until `pred` holds; the arrival time of the chunk
    // after which it held, or -1 when `limit_ms` passed first.
    int64_t wait_for(Pty& p, const std::function<bool(const Vt&)>& pred, int limit_ms) {
        int64_t limit = now_ns() + static_cast<int64_t>(limit_ms) * 1000000;
        for (;;) {
            while (next_ < p_.chunks().size()) {
                const Chunk& c = p_.chunks()[next_++];
                vt_.feed(c.bytes);
                if (pred(vt_)) return c.at;
            }
            if (p.ended() || now_ns() > limit) return -1;
            p.pump(2000);
        }
    }
    const Vt& vt() {
        update();
        return vt_;
    }

   private:
    const Pty& p_;
    Vt vt_;
    size_t next_ = 0;
};

// Waits until a program just started has drawn its first screen and waits
// for a key; false when it ended or `limit_ms` passed.
bool started(Pty& p, int limit_ms) {
    int64_t limit = now_ns() + static_cast<int64_t>(limit_ms) * 1000000;
    while (now_ns() < limit) {
        if (p.settle(-1, limit_ms) && p.bytes_read() > 0) return true;
        if (p.ended()) return false;
    }
    return false;
}

// Types `bytes` into a program that waits for a key and waits for its
// answer; the key-to-screen time in ns, 0 when it sent nothing, -1 when it
// did not answer within `limit_ms`.
int64_t press(Pty& p, const std::string& bytes, int limit_ms = 3000) {
    long before = switches(p.pid());
    size_t had = p.bytes_read();
    int64_t t0 = p.type(bytes);
    if (!p.settle(before, limit_ms)) return -1;
    if (p.bytes_read() == had) return 0;
    return p.last_at() - t0;
}

// Sleeps `ms` milliseconds while reading what the programs send.
void idle_for(std::vector<Pty*> ps, int ms_total) {
    int64_t end = now_ns() + static_cast<int64_t>(ms_total) * 1000000;
    while (now_ns() < end) {
        for (Pty* p : ps) p->pump(0);
        int64_t left = (end - now_ns()) / 1000;
        if (left > 0) usleep(static_cast<useconds_t>(std::min<int64_t>(left, 200000)));
    }
}

// Ends the game from its menu: Esc, then "a"; its peak resident size in kB.
long quit_game(Pty& p) {
    press(p, "\x1b");
    p.type("a");
    return p.reap(3000);
}

// The screen that the headless run prints after `script`; with `attrs`, its
// attributes too, a row of 80 hexadecimal pairs per screen row.
std::string headless_screen(const std::string& bin, const std::string& script,
                            std::vector<std::string>* attrs = nullptr) {
    int out[2];
    if (pipe(out) != 0) return "";
    Scratch home;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        home.enter();
        execl(bin.c_str(), bin.c_str(), "--no-save", "--headless", "--keys", script.c_str(),
              attrs ? "--attrs" : static_cast<char*>(nullptr), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    std::istringstream in(text);
    std::string line, screen;
    for (int r = 0; r < Vt::kRows && std::getline(in, line); ++r) screen += line + "\n";
    while (attrs && std::getline(in, line) && line != "-- attributes") {
    }
    for (int r = 0; attrs && r < Vt::kRows && std::getline(in, line); ++r) attrs->push_back(line);
    return screen;
}

// Cells where the terminal model shows other colours than the headless
// run's attributes `attrs` ask for on a 256-colour terminal: a background
// that differs, or a foreground that differs where the cell has ink (that of
// a blank does not show). Counts, too, the blanks in a foreground not their own.
int colours_differ(const Vt& vt, const std::vector<std::string>& attrs, int* borrowed) {
    if (attrs.size() != static_cast<size_t>(Vt::kRows)) return -1;
    int differ = 0;
    *borrowed = 0;
    for (int r = 0; r < Vt::kRows; ++r) {
        for (int c = 0; c < Vt::kCols; ++c) {
            const unsigned attr = static_cast<unsigned>(std::stoul(
                attrs[static_cast<size_t>(r)].substr(static_cast<size_t>(2 * c), 2), nullptr, 16));
            const con::Look l =
                con::cell_look(static_cast<unsigned char>(attr), con::Colours::xterm256);
            const int fg = con::colour_number(con::Colours::xterm256, l.fg);
            const int bg = con::colour_number(con::Colours::xterm256, l.bg);
            const VtCell& v = vt.cell(r, c);
            const bool ink = v.ch != U' ' && v.ch != U'\u00A0';
            if (v.bg != bg || (ink && v.fg != fg)) ++differ;
            if (!ink && v.fg != fg) ++*borrowed;
        }
    }
    return differ;
}

// ---------------------------------------------------------------------------
// Benchmarks.

// Key to screen and Esc, and the bytes of presents that change nothing.
void bench_latency(const Paths& P) {
    std::fprintf(stderr, "latency...\n");
    Pty game(game_argv(P), {});
    Pty floor({P.floor}, {});
    Pty boxes({P.floor, "--box"}, {});
    Screen gs(game);
    if (!started(game, 5000) || !started(floor, 5000) || !started(boxes, 5000))
        throw std::runtime_error("no start");
    press(game, " ");
    // Key by key in turn, so that the load of the machine falls on all alike.
    Pty* ps[3] = {&game, &floor, &boxes};
    std::vector<double> lat[3];
    size_t bytes[3] = {};
    Usage use[3];
    int wrong = 0;
    const int warm = 20;
    for (int i = 0; i < P.keys + warm; ++i) {
        if (i == warm) {
            for (int k = 0; k < 3; ++k) {
                use[k] = usage(ps[k]->pid());
                bytes[k] = ps[k]->bytes_read();
            }
        }
        const char* key = i % 2 == 0 ? "z" : " ";
        int64_t t[3];
        for (int k = 0; k < 3; ++k) t[k] = press(*ps[k], key);
        bool book = gs.shows("Telefonny zoznam");
        if (t[0] <= 0 || t[1] <= 0 || t[2] <= 0 || book != (i % 2 == 0)) ++wrong;
        if (i >= warm)
            for (int k = 0; k < 3; ++k)
                if (t[k] > 0) lat[k].push_back(ms(t[k]));
    }
    const double n = P.keys;
    std::string per[3];
    for (int k = 0; k < 3; ++k) {
        double cpu = static_cast<double>(usage(ps[k]->pid()).since(use[k]).cpu_ns) / n / 1e3;
        per[k] = fmt("%.0f B, CPU %.0f us", double(ps[k]->bytes_read() - bytes[k]) / n, cpu);
    }
    double m[3], p99[3];
    for (int k = 0; k < 3; ++k) {
        m[k] = pct(lat[k], 50);
        p99[k] = pct(lat[k], 99);
    }
    const bool all = !lat[0].empty() && !lat[1].empty() && !lat[2].empty();
    row(fmt("key to screen, phone book (%zu keys)", lat[0].size()), median_p99(lat[0]),
        "p99 < 0.5 ms", p99[0] < 0.5);
    row("  floor: curses echo of one key", median_p99(lat[1]));
    row("  ratio to the floor",
        all ? fmt("median %.2f, p99 %.2f", m[0] / m[1], p99[0] / p99[1]) : "", "< 1.2 (median)",
        m[0] / m[1] < 1.2);
    row("  curses drawing a 28 x 8 box instead", median_p99(lat[2]));
    row("  ratio to that", all ? fmt("median %.2f, p99 %.2f", m[0] / m[2], p99[0] / p99[2]) : "");
    row("  per key: game", per[0]);
    row("  per key: floor; box", per[1] + "; " + per[2]);
    if (wrong) row("  keys without the expected answer", fmt("%d", wrong), "0", 0);

    std::vector<double> le;
    int esc_wrong = 0;
    for (int i = 0; i < 30; ++i) {
        int64_t a = press(game, "\x1b");
        if (a <= 0 || !gs.shows("Chces naozaj skoncit"))
            ++esc_wrong;
        else
            le.push_back(ms(a));
        press(game, "n");
    }
    row(fmt("Esc to the quit question (%zu)", le.size()), median_max(le, 2), "< 30 ms",
        pct(le, 100) < 30);
    if (esc_wrong) row("  Esc without the question", fmt("%d", esc_wrong), "0", 0);

    // Presents that change nothing: keys the menu and the number box ignore.
    size_t worst_menu = 0, worst_box = 0;
    for (int i = 0; i < 50; ++i) {
        size_t had = game.bytes_read();
        press(game, "x");
        worst_menu = std::max(worst_menu, game.bytes_read() - had);
    }
    press(game, "t");
    for (int i = 0; i < 50; ++i) {
        size_t had = game.bytes_read();
        press(game, "x");
        worst_box = std::max(worst_box, game.bytes_read() - had);
    }
    press(game, "\x1b");
    row("present without change (50 ignored keys each)",
        fmt("menu %zu bytes, number box %zu bytes (max)", worst_menu, worst_box), "0 bytes",
        worst_menu == 0 && worst_box == 0);
    quit_game(game);
    for (Pty* p : {&floor, &boxes}) {
        p->type("q");
        p->reap(2000);
    }
}

// What the preloaded shim noted: where the writes and the refreshes end.
struct Marks {
    std::vector<long long> writes;    // bytes of each write
    std::vector<int64_t> write_at;    // and when it was made
    std::vector<long long> presents;  // bytes written when each refresh returned
};

// The marks noted in `path`.
Marks read_marks(const std::string& path) {
    Marks m;
    std::ifstream f(path);
    char kind;
    long long t, v;
    while (f >> kind >> t >> v) {
        if (kind == 'W') {
            m.writes.push_back(v);
            m.write_at.push_back(t);
        } else {
            m.presents.push_back(v);
        }
    }
    return m;
}

// Bytes over the winning road against the cells they changed.
void bench_output(const Paths& P) {
    std::fprintf(stderr, "output...\n");
    std::vector<Key> keys = parse_script(read_script(P.road));
    std::string log = "/tmp/kalmir_bench_writes." + std::to_string(getpid());
    std::remove(log.c_str());
    std::vector<std::string> env;
    if (!P.writes.empty()) {
        env.push_back("LD_PRELOAD=" + P.writes);
        env.push_back("KALMIR_BENCH_WRITES=" + log);
    }
    Pty game(game_argv(P, {"--speed", "1000", "--mute"}), env);
    Screen gs(game);
    if (!started(game, 5000)) throw std::runtime_error("no start");
    std::string before_last, prefix;
    Vt before_vt;
    int lost = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        const Key& k = keys[i];
        if (i + 1 == keys.size()) {
            before_last = gs.vt().text();
            before_vt = gs.vt();
        }
        if (k.wait_ms >= 0) {
            usleep(static_cast<useconds_t>(k.wait_ms));  // N ms at --speed 1000
            game.type(k.bytes);
        } else if (press(game, k.bytes, 5000) < 0 && !game.ended()) {
            ++lost;
        }
        if (i + 1 < keys.size())
            prefix += (k.wait_ms >= 0 ? "<wait " + std::to_string(k.wait_ms) + ">" : "") + k.name;
        if (game.ended() && i + 1 < keys.size()) {
            ++lost;
            break;
        }
    }
    if (!game.ended()) game.settle(-1, 2000);
    game.reap(3000);

    // The byte stream, cut where the refreshes end.
    std::string stream;
    for (const Chunk& c : game.chunks()) stream += c.bytes;
    Marks marks = read_marks(log);
    std::remove(log.c_str());
    long long noted = 0;
    for (long long w : marks.writes) noted += w;
    bool exact = !marks.presents.empty() && noted == static_cast<long long>(stream.size());
    std::vector<long long> cuts = marks.presents;
    if (!exact) {  // without the shim: the reads stand in for the presents
        cuts.clear();
        long long at = 0;
        for (const Chunk& c : game.chunks())
            cuts.push_back(at += static_cast<long long>(c.bytes.size()));
    }
    Vt vt;
    size_t bytes = 0, empty_bytes = 0, biggest = 0;
    long cells = 0;
    int presents = 0, empty = 0;
    long long pos = 0;
    for (long long cut : cuts) {
        if (cut <= pos) continue;  // a refresh that sent nothing
        std::string piece = stream.substr(static_cast<size_t>(pos), static_cast<size_t>(cut - pos));
        pos = cut;
        int changed = vt.feed(piece);
        ++presents;
        bytes += piece.size();
        cells += changed;
        biggest = std::max(biggest, piece.size());
        if (changed == 0) {
            ++empty;
            empty_bytes += piece.size();
        }
    }
    size_t teardown = stream.size() - static_cast<size_t>(pos);
    std::vector<std::string> attrs;
    std::string check = headless_screen(P.kalmir, prefix, &attrs);
    bool same = check == before_last;
    int borrowed = 0;
    const int differ = colours_differ(before_vt, attrs, &borrowed);
    row(fmt("output over the road (%zu keys, --speed 1000)", keys.size()),
        presents ? fmt("%zu bytes in %d presents, %ld cells changed", bytes, presents, cells) : "");
    if (exact)
        row("  writes per present",
            fmt("%.2f (%zu writes)", double(marks.writes.size()) / presents, marks.writes.size()));
    else
        row("  presents cut at", "the reads (no shim: counts are approximate)");
    row("  bytes per changed cell", fmt("%.2f (largest present %zu bytes)",
                                        cells ? double(bytes) / double(cells) : 0.0, biggest));
    row("  presents that changed no cell",
        fmt("%d, %zu bytes (cursor only); end %zu bytes", empty, empty_bytes, teardown));
    row("  terminal model = headless screen", same ? "yes (before the last key)" : "NO", "yes",
        same);
    row("    and its colours where they show",
        differ < 0    ? ""
        : differ == 0 ? fmt("yes (%d blanks in a foreground not their own)", borrowed)
                      : fmt("NO: %d cells differ", differ),
        "yes", differ == 0);
    if (lost) row("  road keys without an answer", fmt("%d", lost), "0", 0);
    if (!same) {
        std::fprintf(stderr, "model:\n%s\nheadless:\n%s\n", before_last.c_str(), check.c_str());
    }
    if (vt.unknown()) row("  sequences the model does not know", fmt("%d", vt.unknown()));
}

// CPU time and wake-ups at the menu and in the number box.
void bench_idle(const Paths& P, int seconds) {
    std::fprintf(stderr, "idle...\n");
    Pty plain(game_argv(P), {});
    Pty card(game_argv(P), {"SDL_AUDIODRIVER=dummy"});
    if (!started(plain, 5000) || !started(card, 5000)) throw std::runtime_error("no start");
    press(plain, " ");
    press(card, " ");
    // Waits until neither program starts or ends a thread for half a second.
    auto steady = [&]() {
        int64_t limit = now_ns() + 3000000000LL;
        int last[2] = {-1, -1};
        int64_t since = now_ns();
        while (now_ns() < limit) {
            int t[2] = {usage(plain.pid()).threads(), usage(card.pid()).threads()};
            if (t[0] != last[0] || t[1] != last[1]) since = now_ns();
            if (now_ns() - since > 500000000LL) return;
            last[0] = t[0];
            last[1] = t[1];
            idle_for({&plain, &card}, 50);
        }
    };
    auto measure = [&](const char* where) {
        steady();
        Pty* ps[2] = {&plain, &card};
        Usage a[2] = {usage(plain.pid()), usage(card.pid())};
        size_t had[2] = {plain.bytes_read(), card.bytes_read()};
        int64_t t0 = now_ns();
        idle_for({&plain, &card}, seconds * 1000);
        double span = static_cast<double>(now_ns() - t0);
        const char* what[2] = {"", ", sound device (*)"};
        for (int i = 0; i < 2; ++i) {
            Usage d = usage(ps[i]->pid()).since(a[i]);
            double cpu = static_cast<double>(d.cpu_ns) / span * 100.0;
            long wakes = d.voluntary + d.involuntary;
            row(fmt("idle %d s %s%s", seconds, where, what[i]),
                fmt("CPU %.3f %% of a core, %ld wake-ups, %d thread%s, %zu B sent", cpu, wakes,
                    d.threads(), d.threads() == 1 ? "" : "s", ps[i]->bytes_read() - had[i]),
                "< 0.1 %, 0 wake-ups", cpu < 0.1 && wakes == 0);
        }
    };
    measure("at the menu");
    press(plain, "t");
    press(card, "t");
    measure("in the number box");
    press(plain, "\x1b");
    press(card, "\x1b");
    quit_game(plain);
    quit_game(card);
}

// The draws of the unseeded generator, as the game makes them.
struct Draws {
    uint32_t state = 1;
    int next(int m, int base) {
        state = state * 22695477u + 1u;
        long r = static_cast<long>((state >> 16) & 0x7FFF);
        return static_cast<int>(r * m / 32767 + base);
    }
};

// The moments at which the screen first met each of `events` in turn, by
// the program's own writes as the shim noted them; empty without the marks.
std::vector<int64_t> replay(const Pty& p, const Marks& m,
                            const std::vector<std::function<bool(const Vt&)>>& events) {
    std::string stream;
    for (const Chunk& c : p.chunks()) stream += c.bytes;
    long long noted = 0;
    for (long long w : m.writes) noted += w;
    if (m.writes.empty() || noted != static_cast<long long>(stream.size())) return {};
    std::vector<int64_t> at;
    Vt vt;
    size_t pos = 0;
    for (size_t i = 0; i < m.writes.size() && at.size() < events.size(); ++i) {
        vt.feed(stream.substr(pos, static_cast<size_t>(m.writes[i])));
        pos += static_cast<size_t>(m.writes[i]);
        while (at.size() < events.size() && events[at.size()](vt)) at.push_back(m.write_at[i]);
    }
    at.resize(events.size(), -1);
    return at;
}

// Timing of pauses and tones as the screen shows them: every pause of the
// game between two changes of the screen, measured against what the game
// asks for. Each moment is taken twice: when the program wrote the change
// (the shim's note) and when the terminal had it (our read).
void bench_timing(const Paths& P) {
    std::fprintf(stderr, "timing...\n");
    std::string log = "/tmp/kalmir_bench_timing." + std::to_string(getpid());
    std::remove(log.c_str());
    std::vector<std::string> env;
    if (!P.writes.empty()) env = {"LD_PRELOAD=" + P.writes, "KALMIR_BENCH_WRITES=" + log};
    Pty game(game_argv(P), env);
    Screen gs(game);
    if (!started(game, 5000)) throw std::runtime_error("no start");
    press(game, " ");
    press(game, "t");
    using Event = std::function<bool(const Vt&)>;
    auto digits = [](int k) {  // the number box shows k digits
        return [k](const Vt& v) {
            int n = 0;
            for (int c = 42; c < 58; ++c) n += v.at(10, c) >= U'0' && v.at(10, c) <= U'9';
            return n >= k;
        };
    };
    auto has = [](const char* s) {
        return [s](const Vt& v) { return v.text().find(s) != std::string::npos; };
    };
    auto lacks = [](const char* s) {
        return [s](const Vt& v) { return v.text().find(s) == std::string::npos; };
    };
    // 000-000 typed ahead: each echo comes when the digit before has sounded
    // its pulses (1 ms, then ten times 70 ms of tone and 60 ms of silence);
    // after the last, the busy signal (400 ms of tone, 100 ms of silence)
    // until the first check after a key: typed 4250 ms into it, it ends at
    // 4500 ms. Then 111-111, one pulse a digit, its ringing, and directory
    // assistance asked for the last name of its directory, which it answers
    // after " Moment !" for 3600 ms.
    const double kZero = 1 + 10 * (70 + 60), kOne = 1 + 70 + 60;
    std::vector<Event> ev;
    for (int k = 1; k <= 6; ++k) ev.push_back(digits(k));
    ev.push_back(has(" Obsadene !"));
    ev.push_back(lacks(" Obsadene !"));
    for (int k = 1; k <= 6; ++k) ev.push_back(digits(k));
    ev.push_back(has(" Zvoni !"));
    ev.push_back(lacks(" Zvoni !"));
    ev.push_back(has(" Moment !"));
    ev.push_back(lacks(" Moment !"));
    const size_t kBusy = 6, kOnes = 8, kRing = 14, kMoment = 16;
    std::vector<int64_t> seen;
    auto until = [&](size_t k, int limit_ms) {
        while (seen.size() <= k) seen.push_back(gs.wait_for(game, ev[seen.size()], limit_ms));
    };
    game.type("000000");
    until(kBusy, 3000);
    while (now_ns() < seen.back() + 4250000000LL) game.pump(10000);
    game.type(" ");
    until(kBusy + 1, 3000);
    game.settle(-1, 2000);
    press(game, "t");
    game.type("111111");
    until(kRing + 1, 20000);
    game.settle(-1, 3000);
    game.type("tervona\r");
    until(kMoment + 1, 8000);
    game.settle(-1, 3000);
    press(game, " ");
    quit_game(game);
    Marks marks = read_marks(log);
    std::remove(log.c_str());
    std::vector<int64_t> wrote = replay(game, marks, ev);

    Draws r;  // the ringing is the run's first draw
    int rings = r.next(5, 2);
    double ring_asked = r.next(1500, 1000);
    for (int i = 0; i < rings; ++i) ring_asked += r.next(1500, 1000) + r.next(1000, 600);

    // Errors in ms of the spans from event a to event b, asked `asked`.
    struct Span {
        size_t a, b;
        double asked;
    };
    auto errors = [](const std::vector<int64_t>& t, const std::vector<Span>& spans) {
        std::vector<double> e;
        for (const Span& s : spans)
            e.push_back(t.size() > s.b && t[s.a] >= 0 && t[s.b] >= 0 ? ms(t[s.b] - t[s.a]) - s.asked
                                                                     : NAN);
        return e;
    };
    auto line = [&](const std::string& name, const std::vector<Span>& spans) {
        std::vector<double> w = errors(wrote, spans), s = errors(seen, spans);
        bool have = !wrote.empty();
        const std::vector<double>& main = have ? w : s;
        bool ok = !std::isnan(mean(main)) && worst(main) < 2;
        std::string read = fmt("; as read %.3f", worst(s));
        row(name,
            std::isnan(mean(main)) ? ""
                                   : fmt("mean %+.3f ms, worst %.3f ms%s", mean(main), worst(main),
                                         have ? read.c_str() : ""),
            "worst < 2 ms", ok);
    };
    std::vector<Span> zero, one;
    for (size_t i = 1; i <= kBusy; ++i) zero.push_back({i - 1, i, kZero});
    for (size_t i = kOnes + 1; i <= kRing; ++i) one.push_back({i - 1, i, kOne});
    line(fmt("dial pulses of 0: 6 x %.0f ms", kZero), zero);
    line(fmt("dial pulses of 1: 6 x %.0f ms", kOne), one);
    line(fmt("ringing, %d rings: %.0f ms", rings, ring_asked), {{kRing, kRing + 1, ring_asked}});
    line("busy signal, 9 cycles: 4500 ms", {{kBusy, kBusy + 1, 4500}});
    line("\" Moment !\" pause: 3600 ms", {{kMoment, kMoment + 1, 3600}});
    std::vector<Span> all = {{0, kBusy + 1, 6 * kZero + 4500}};
    std::vector<double> dw = errors(wrote, all), ds = errors(seen, all);
    double drift = wrote.empty() ? ds[0] : dw[0];
    row(fmt("  drift over 000-000 and busy (%.0f ms)", 6 * kZero + 4500),
        std::isnan(drift)
            ? ""
            : fmt("%+.3f ms%s", drift, wrote.empty() ? "" : fmt("; as read %+.3f", ds[0]).c_str()),
        "|drift| < 2 ms", std::fabs(drift) < 2);
    if (wrote.empty()) row("  moments taken", "as read (no shim)");
}

// Time to the introduction and peak memory: the game with sound, muted and
// the floor started in turn, so that the load of the machine falls on all
// alike; then the game's peak after its first tone.
void bench_start(const Paths& P) {
    std::fprintf(stderr, "start...\n");
    struct Kind {
        std::vector<std::string> argv;
        bool game;
        std::vector<double> t;
        long hwm = -1, maxrss = -1, priv = -1;  // kB, the largest seen
    };
    Kind kinds[] = {
        {game_argv(P), true, {}}, {game_argv(P, {"--mute"}), true, {}}, {{P.floor}, false, {}}};
    for (int i = 0; i < 10; ++i) {
        for (Kind& k : kinds) {
            Pty p(k.argv, {});
            if (!started(p, 5000)) continue;
            k.t.push_back(ms(p.last_at() - p.started()));
            k.hwm = std::max(k.hwm, status_kb(p.pid(), "VmHWM"));
            k.priv = std::max(k.priv, smaps_kb(p.pid(), "Private_Dirty"));
            if (k.game) {
                press(p, " ");
                quit_game(p);
            } else {
                p.type("q");
            }
            k.maxrss = std::max(k.maxrss, p.reap(3000));
        }
    }
    const Kind& floor = kinds[2];
    const double floor_t = pct(floor.t, 50);
    const long floor_hwm = floor.hwm;
    auto memory = [](const Kind& k) {
        return k.hwm <= 0 ? std::string()
                          : fmt("VmHWM %.1f MB, ru_maxrss %.1f MB; dirty %.1f MB", k.hwm / 1024.0,
                                k.maxrss / 1024.0, k.priv / 1024.0);
    };
    const char* names[] = {"start to the introduction", "  with --mute"};
    for (int g = 0; g < 2; ++g) {
        const Kind& k = kinds[g];
        const double t = pct(k.t, 50);
        row(names[g], median_max(k.t, 1), "< 30 ms", pct(k.t, 100) < 30);
        row("    ratio to the floor's start",
            k.t.empty() || floor.t.empty() ? "" : fmt("median %.2f", t / floor_t), "<= 2",
            t <= 2 * floor_t);
        row("    peak memory at the introduction", memory(k), "<= 1.2 x the floor's VmHWM",
            k.hwm > 0 && floor_hwm > 0 && k.hwm <= 1.2 * floor_hwm);
    }
    row("  floor: curses start", median_max(floor.t, 1));
    row("    peak memory", memory(floor));

    // After the first tone: the intro, the number box, one dial pulse, and
    // the number box waiting for the next digit; with the machine's own
    // audio (none here: the device cannot open) and with SDL's dummy driver.
    const struct {
        const char* name;
        std::vector<std::string> env;
    } sounds[] = {{"  peak memory after the first tone", {}},
                  {"    with a sound device (*)", {"SDL_AUDIODRIVER=dummy"}}};
    for (const auto& k : sounds) {
        long hwm = -1;
        for (int i = 0; i < 3; ++i) {
            Pty p(game_argv(P), k.env);
            Screen gs(p);
            if (!started(p, 5000)) continue;
            press(p, " ");
            press(p, "t");
            press(p, "1");
            auto dialled = [](const Vt& v) {
                for (int c = 42; c < 58; ++c)
                    if (v.at(10, c) == U'1') return true;
                return false;
            };
            if (gs.wait_for(p, dialled, 3000) < 0 || !p.settle(-1, 3000)) continue;
            hwm = std::max(hwm, status_kb(p.pid(), "VmHWM"));
            press(p, "\x1b");
            quit_game(p);
        }
        row(k.name, hwm > 0 ? fmt("VmHWM %.1f MB", hwm / 1024.0) : "", "< 10 MB",
            hwm > 0 && hwm < 10 * 1024);
    }
}

// Signal to the end of a program whose terminal stopped reading.
void bench_stall(const Paths& P) {
    std::fprintf(stderr, "stall...\n");
    const struct {
        const char* name;
        int sig;
    } kinds[] = {
        {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}, {"SIGQUIT", SIGQUIT}};
    for (const auto& k : kinds) {
        std::vector<double> t;
        int by_signal = 0;
        for (int i = 0; i < 5; ++i) {
            Pty p(game_argv(P, {"--mute"}), {});
            if (!started(p, 5000)) throw std::runtime_error("no start");
            press(p, " ");
            int stuck = 0;
            for (int j = 0; j < 500 && stuck < 3; ++j) {
                stuck = writing_out(p.pid()) ? stuck + 1 : 0;
                if (!stuck) kill(p.pid(), SIGWINCH);
                usleep(10000);
            }
            if (stuck < 3) throw std::runtime_error("the output never blocked");
            int64_t t0 = now_ns();
            kill(p.pid(), k.sig);
            int64_t at = 0;
            int status = p.reap_unread(5000, &at);
            t.push_back(ms(at - t0));
            if (WIFSIGNALED(status) && WTERMSIG(status) == k.sig) ++by_signal;
        }
        row(fmt("%s, output blocked, to the end", k.name),
            t.empty() ? ""
                      : median_max(t, 1) + fmt("; by the signal %d of %zu", by_signal, t.size()),
            "< 100 ms", pct(t, 100) < 100 && by_signal == 5);
    }
}

}  // namespace

// Runs the benchmarks the command line asks for and prints the table.
int run(int argc, char** argv) {
    Paths P;
    std::string only = "latency,output,idle,timing,start,stall";
    int idle_s = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--kalmir")
            P.kalmir = argv[i + 1];
        else if (a == "--floor")
            P.floor = argv[i + 1];
        else if (a == "--writes")
            P.writes = argv[i + 1];
        else if (a == "--road")
            P.road = argv[i + 1];
        else if (a == "--keys")
            P.keys = std::atoi(argv[i + 1]);
        else if (a == "--idle")
            idle_s = std::atoi(argv[i + 1]);
        else if (a == "--only")
            only = argv[i + 1];
    }
    if (P.kalmir.empty() || P.floor.empty()) {
        std::fprintf(stderr,
                     "usage: kalmir_bench --kalmir BIN --floor BIN [--writes LIB] [--road FILE] "
                     "[--keys N] [--idle S] [--only LIST]\n");
        return 2;
    }
    auto want = [&](const char* n) {
        return ("," + only + ",").find(std::string(",") + n + ",") != std::string::npos;
    };
    try {
        if (want("latency")) bench_latency(P);
        if (want("output") && !P.road.empty()) bench_output(P);
        if (want("idle")) bench_idle(P, idle_s);
        if (want("timing")) bench_timing(P);
        if (want("start")) bench_start(P);
        if (want("stall")) bench_stall(P);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kalmir_bench: %s\n", e.what());
        print_table();
        return 1;
    }
    print_table();
    return any_missed() ? 1 : 0;
}

}  // namespace bench

int main(int argc, char** argv) { return bench::run(argc, argv); }
