/*
 * The program's start and end.
 *
 * run() reads the options, picks the backend (the terminal, the line mode's
 * for --plain, or the virtual one for the headless run), runs the game and ends the program. Every
 * way out goes through teardown(), which gives the host back exactly once: the normal end, the
 * window library's fatal errors (con::printf leaves the screen session before it prints, con::exit
 * then ends), the end of input, which a backend reports by throwing NoMoreKeys, and any other
 * exception, whose message is printed once the terminal is given back. (Signals are the terminal
 * backend's own business; they end through teardown() as well.)
 *
 * A failure is never reported as success: what the program must print (the
 * usage, the version, the headless run's screen) is flushed and checked, and
 * a standard output that cannot take it (a full disk, a closed pipe) ends the
 * program with a message on standard error and status 1. Running out of
 * memory ends it the same way, with a message that says so.
 *
 * The game takes no arguments and never did: anything that is not an option
 * of ours is ignored.
 */
#include "console/run.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "console/backend.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/narration.h"
#include "console/plain.h"
#include "console/reset.h"
#include "console/terminal.h"
#include "console/virtual.h"

namespace con {

namespace {

Options opts;
VirtualBackend* headless_backend = nullptr;

const char kUsage[] =
    "usage: kalmir [options]\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n"
    "  --mute          no sound (the sound device is not opened)\n"
    "  --ascii         draw frames with + - | = instead of line characters\n"
    "  --plain         the game as lines of text, for screen readers and braille\n"
    "  --speed N       every pause and tone N times shorter (1 to 1000)\n"
    "  --headless      play on a virtual screen and clock, no terminal\n"
    "  --keys SCRIPT   the keys of the headless run (see README)\n"
    "  --attrs         the headless run also prints the attributes\n"
    "  --log           the headless run also prints its pauses and tones\n"
    "  --classic       the original game alone: no help, notebook, hints or save\n"
    "  --new           begin a new story, even when one is saved\n"
    "  --continue      go on with the saved story without asking\n"
    "  --save FILE     keep the story in FILE\n"
    "  --no-save       read and write no saved story\n"
    "  --transcript FILE  append everything the notebook takes down to FILE\n"
    "  --lang LL       play in language LL (sk, en)\n";

// Prints a message about a bad option and ends with status 2.
[[noreturn]] void bad_option(const std::string& msg) {
    std::fprintf(stderr, "kalmir: %s\n", msg.c_str());
    std::fprintf(stderr, "Try 'kalmir --help'.\n");
    std::exit(2);
}

// Ends the program with status 1 and a message on standard error unless
// everything written to standard output so far has reached it.
void check_written(const char* what) {
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return;
    const int e = errno;
    std::fprintf(stderr, "kalmir: cannot write %s: %s\n", what,
                 e ? std::strerror(e) : "write error");
    std::_Exit(1);  // exit() would only try the same flush again
}

// Reports that memory ran out and gives the status to end with.
int out_of_memory() {
    std::fputs("kalmir: not enough memory\n", stderr);
    return 1;
}

// Reads the speed factor, a whole number from 1 to 1000.
int parse_speed(const char* s) {
    char* end = nullptr;
    long v = s ? std::strtol(s, &end, 10) : 0;
    if (!s || !*s || *end || v < 1 || v > 1000)
        bad_option(std::string("--speed needs a whole number from 1 to 1000, not '") +
                   (s ? s : "") + "'");
    return static_cast<int>(v);
}

// The value of an option that takes one: the next argument, or after '='.
std::string value_of(int argc, char** argv, int* i, const std::string& name) {
    std::string a = argv[*i];
    if (a.size() > name.size() && a.compare(0, name.size() + 1, name + "=") == 0)
        return a.substr(name.size() + 1);
    if (*i + 1 >= argc) bad_option(name + " needs a value");
    return argv[++*i];
}

// True when `a` is the option `name`, alone or as name=value.
bool is_option(const std::string& a, const std::string& name) {
    return a == name || a.compare(0, name.size() + 1, name + "=") == 0;
}

// Fills `opts` from the command line; ends the program for --help, --version
// and bad values.
void parse_options(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help") {
            std::fputs(kUsage, stdout);
            check_written("the usage");
            std::exit(0);
        } else if (a == "--version") {
            std::printf("kalmir %s\n", KALMIR_VERSION);
            check_written("the version");
            std::exit(0);
        } else if (a == "--mute") {
            opts.mute = true;
        } else if (a == "--ascii") {
            opts.ascii = true;
        } else if (a == "--plain") {
            opts.plain = true;
        } else if (a == "--speed") {
            opts.speed = parse_speed(i + 1 < argc ? argv[++i] : nullptr);
        } else if (a.compare(0, 8, "--speed=") == 0) {
            opts.speed = parse_speed(argv[i] + 8);
        } else if (a == "--headless") {
            opts.headless = true;
        } else if (a == "--keys") {
            if (i + 1 >= argc) bad_option("--keys needs a script");
            opts.keys = argv[++i];
        } else if (a == "--attrs") {
            opts.attrs = true;
        } else if (a == "--log") {
            opts.log = true;
        } else if (a == "--classic") {
            opts.classic = true;
        } else if (a == "--new") {
            opts.fresh = true;
        } else if (a == "--continue") {
            opts.resume = true;
        } else if (is_option(a, "--save")) {
            opts.save = value_of(argc, argv, &i, "--save");
        } else if (a == "--no-save") {
            opts.no_save = true;
        } else if (is_option(a, "--transcript")) {
            opts.transcript = value_of(argc, argv, &i, "--transcript");
        } else if (is_option(a, "--lang")) {
            opts.lang = value_of(argc, argv, &i, "--lang");
        }
    }
}

// A time in microseconds as milliseconds, with decimals only when needed.
std::string ms(int64_t us) {
    char b[32];
    if (us % 1000 == 0)
        std::snprintf(b, sizeof b, "%lld", static_cast<long long>(us / 1000));
    else
        std::snprintf(b, sizeof b, "%.3f", static_cast<double>(us) / 1000.0);
    return b;
}

// Prints the headless run's result: the screen, and on request the
// attributes and the log.
void print_headless(VirtualBackend& vb) {
    const Screen& s = screen();
    if (opts.plain) std::fputs(cp437_text(vb.told_end(), !opts.ascii).c_str(), stdout);
    for (int r = 0; r < kRows && !opts.plain; ++r) {
        std::string row;
        for (int c = 0; c < kCols; ++c) {
            unsigned char ch = s.cell[r][c].ch;
            if (opts.ascii)
                row += cp437_ascii(ch);
            else
                row += cp437_utf8(ch);
        }
        std::printf("%s\n", row.c_str());
    }
    if (opts.attrs && !opts.plain) {
        std::printf("-- attributes\n");
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) std::printf("%02X", s.cell[r][c].attr);
            std::printf("\n");
        }
        std::printf("-- cursor %d %d %s\n", s.left + s.x - 1, s.top + s.y - 1,
                    cursor_hidden() ? "hidden" : "shown");
    }
    if (opts.log) {
        std::printf("-- log\n");
        for (const LogEntry& e : vb.log()) {
            if (e.kind == LogEntry::pause)
                std::printf("%s pause %s\n", ms(e.at).c_str(), ms(e.value).c_str());
            else if (e.kind == LogEntry::tone && e.value)
                std::printf("%s sound %lld\n", ms(e.at).c_str(), static_cast<long long>(e.value));
            else if (e.kind == LogEntry::tone)
                std::printf("%s nosound\n", ms(e.at).c_str());
        }
        std::printf("-- end %s\n", ms(headless_backend->now()).c_str());
    }
    check_written("the screen");
}

// The headless run: `game` on the virtual backend with the scripted keys,
// then its screen printed; the log is kept only when --log asks for it.
int run_headless(int (*game)()) {
    static VirtualBackend vb;
    vb.keep_log(opts.log);
    narration_on(opts.plain);
    try {
        std::string err;
        if (!parse_keys(opts.keys, vb, &err)) bad_option("--keys: " + err);
        headless_backend = &vb;
        set_backend(&vb);
        try {
            game();
        } catch (const NoMoreKeys&) {
        }
    } catch (const std::bad_alloc&) {
        return out_of_memory();
    }
    print_headless(vb);
    return 0;
}

}  // namespace

// Reads a command line into fresh options.
const Options& read_options(int argc, char** argv) {
    opts = Options{};
    parse_options(argc, argv);
    return opts;
}

int run(int argc, char** argv, int (*game)(), int (*prepare)()) {
    parse_options(argc, argv);
    set_options(opts);
    if (prepare) prepare();
    if (opts.headless) return run_headless(game);
    narration_on(opts.plain);
    set_backend(opts.plain ? make_plain_backend(opts) : make_terminal_backend(opts));
    try {
        game();
    } catch (const NoMoreKeys&) {
        // The terminal is gone: end as after the game's own end.
    } catch (const std::bad_alloc&) {
        teardown();  // first, so that the message can be read
        return out_of_memory();
    } catch (const std::exception& e) {
        teardown();  // first, so that the message can be read
        std::fprintf(stderr, "kalmir: %s\n", e.what());
        return 1;
    }
    teardown();
    return 0;
}

}  // namespace con
