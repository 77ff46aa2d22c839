/*
 * The program's start and end.
 *
 * run() reads the command line: the console's own options from its table
 * below, every other argument handed to the program's, and one that neither
 * knows refused (bad_option). Then the program prepares, the options pick
 * the backend (the virtual one for the headless run, else the host's own:
 * the terminal, or the page in the browser), the program plays and the
 * program ends. The browser's build starts here as well.
 *
 * Every way out goes through teardown(), which gives the host back exactly
 * once: the normal end, the window library's fatal errors (con::printf
 * leaves the screen session before it prints, con::exit then ends), the end
 * of input, which a backend reports by throwing NoMoreKeys, and any other
 * exception, whose message is printed once the terminal is given back.
 * (Signals are the terminal backend's own business; they end through
 * teardown() as well.)
 *
 * A failure is never reported as success: what the program must print (the
 * usage, the version, the headless run's screen) is flushed and checked, and
 * a standard output that cannot take it (a full disk, a closed pipe) ends the
 * program with a message on standard error and status 1. Running out of
 * memory ends it the same way, with a message that says so.
 */
#include "console/run.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <new>
#include <string>

#include "console/backend.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/narration.h"
#include "console/plain.h"
#include "console/reset.h"
#include "console/virtual.h"
#ifdef __EMSCRIPTEN__
#include "console/browser.h"
#else
#include "console/terminal.h"
#endif

namespace con {

namespace {

Options opts;
const Program* program = nullptr;  // the one run() runs, for --help
VirtualBackend* headless_backend = nullptr;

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

// Prints the usage, the console's options and then the program's, and ends.
[[noreturn]] void show_usage();

// Prints the name and the version, and ends.
[[noreturn]] void show_version() {
    std::printf("kalmir %s\n", KALMIR_VERSION);
    check_written("the version");
    std::exit(0);
}

// Sets the speed factor, a whole number from 1 to 1000.
std::string set_speed(Options& o, const std::string& v) {
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    if (v.empty() || *end || n < 1 || n > 1000)
        return "needs a whole number from 1 to 1000, not '" + v + "'";
    o.speed = static_cast<int>(n);
    return "";
}

// The console's options, in the order of the usage.
const Option<Options> kOptions[] = {
    {"--help", nullptr, [](Options&, const std::string&) -> std::string { show_usage(); },
     "show this help and exit"},
    {"--version", nullptr, [](Options&, const std::string&) -> std::string { show_version(); },
     "show the version and exit"},
    {"--mute", nullptr, set_switch<Options, &Options::mute>,
     "no sound (the sound device is not opened)"},
    {"--ascii", nullptr, set_switch<Options, &Options::ascii>,
     "draw frames with + - | = instead of line characters"},
    {"--plain", nullptr, set_switch<Options, &Options::plain>,
     "the game as lines of text, for screen readers and braille"},
    {"--speed", "N", set_speed, "every pause and tone N times shorter (1 to 1000)"},
    {"--headless", nullptr, set_switch<Options, &Options::headless>,
     "play on a virtual screen and clock, no terminal"},
    {"--keys", "SCRIPT", set_text<Options, &Options::keys>,
     "the keys of the headless run (see README)"},
    {"--attrs", nullptr, set_switch<Options, &Options::attrs>,
     "the headless run also prints the attributes"},
    {"--log", nullptr, set_switch<Options, &Options::log>,
     "the headless run also prints its pauses and tones"},
};

void show_usage() {
    std::string u = "usage: kalmir [options]\n" + usage_of(kOptions);
    if (program && program->usage) u += program->usage();
    std::fputs(u.c_str(), stdout);
    check_written("the usage");
    std::exit(0);
}

// Fills `opts` from the command line, the program's options through its
// own; ends the program for --help, --version, bad values and an argument
// that nobody knows.
void parse_options(int argc, char** argv) {
    for (int i = 1; i < argc;) {
        int n = take_option(kOptions, opts, argc, argv, i);
        if (n == 0 && program && program->option) n = program->option(argc, argv, i);
        if (n > 0) {
            i += n;
            continue;
        }
        const std::string a = argv[i];
        bad_option((a.empty() || a[0] != '-' ? "unexpected argument '" : "unknown option '") + a +
                   "'");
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

// The headless run: `play` on the virtual backend with the scripted keys,
// then its screen printed; the log is kept only when --log asks for it.
int run_headless(int (*play)()) {
    static VirtualBackend vb;
    vb.keep_log(opts.log);
    narration_on(opts.plain);
    try {
        std::string err;
        if (!parse_keys(opts.keys, vb, &err)) bad_option("--keys: " + err);
        headless_backend = &vb;
        set_backend(&vb);
        try {
            play();
        } catch (const NoMoreKeys&) {
        }
    } catch (const std::bad_alloc&) {
        return out_of_memory();
    }
    print_headless(vb);
    return 0;
}

// The backend of the host this program was built for, which the options
// choose unless they ask for the headless run.
Backend* host_backend() {
#ifdef __EMSCRIPTEN__
    return make_browser_backend(opts);
#else
    return make_terminal_backend(opts);
#endif
}

}  // namespace

const Options& read_options(int argc, char** argv) {
    opts = Options{};
    program = nullptr;
    parse_options(argc, argv);
    return opts;
}

int run(int argc, char** argv, const Program& p) {
    program = &p;
    parse_options(argc, argv);
    set_options(opts);
    if (p.prepare) p.prepare();
    if (opts.headless) return run_headless(p.play);
    narration_on(opts.plain);
#ifdef __EMSCRIPTEN__
    set_backend(host_backend());
#else
    set_backend(opts.plain ? make_plain_backend(opts) : host_backend());
#endif
    try {
        p.play();
    } catch (const NoMoreKeys&) {
        // The host is gone: end as after the game's own end.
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
