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
 *
 * Before anything else, standard input, output and error that the program
 * was started without (closed descriptors 0 to 2) are opened on /dev/null,
 * so that no file the program opens later (the player's transcript, a lock)
 * takes their numbers and gets what is meant for the screen. A standard
 * output that was closed then refuses the start, whichever the backend (the
 * screen, the line mode's text and the headless run's all go there), and so
 * does a closed standard input for the backends that read their keys from
 * it; a closed standard error only loses its messages.
 */
#include "console/run.h"

#include <fcntl.h>
#include <unistd.h>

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
#include "console/speaker.h"
#include "console/terminal.h"
#endif

namespace con {

namespace {

Options opts;
bool closed_at_start[3] = {};  // descriptors 0-2 that the program found closed

// Opens each of descriptors 0 to 2 that is closed on /dev/null (the lowest
// free number is the one that is missing) and notes it; a host without
// /dev/null ends the program at once, before it could write into a file.
void reopen_closed_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        closed_at_start[fd] = true;
        const int got = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (got != fd) std::_Exit(2);
    }
}

// Ends the program with status 1 and a message on standard error unless
// everything written to standard output so far has reached it.
void check_written(const char* what) {
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout) && !closed_at_start[1]) return;
    const int e = errno;
    std::fprintf(stderr, "%s: cannot write %s: %s\n", program_name(), what,
                 closed_at_start[1] ? "standard output is closed"
                 : e                ? std::strerror(e)
                                    : "write error");
    std::_Exit(1);  // exit() would only try the same flush again
}

// Reports that memory ran out and gives the status to end with.
int out_of_memory() {
    std::fprintf(stderr, "%s: not enough memory\n", program_name());
    return 1;
}

// Prints the usage, the console's options and then the program's, and ends.
[[noreturn]] void show_usage();

// Prints the name and the version, and ends.
[[noreturn]] void show_version() {
    std::printf("%s %s\n", program_name(), KALMIR_VERSION);
    check_written("the version");
    std::exit(0);
}

// Sets the speed factor, a whole number from 1 to 1000.
std::string set_speed(Options& o, const std::string& v) {
    if (!whole_number(v, 1, 1000, &o.speed))
        return "needs a whole number from 1 to 1000, not '" + v + "'";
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
    std::string u = std::string("usage: ") + program_name() + " [options]\n" + usage_of(kOptions);
    const Program* program = running_program();
    if (program && program->usage) u += program->usage();
    std::fputs(u.c_str(), stdout);
    check_written("the usage");
    std::exit(0);
}

// Fills `opts` from the command line, the program's options through its
// own unless `programs_too` is false; ends the program for --help, --version, bad values and an
// argument that nobody knows.
void parse_options(int argc, char** argv, bool programs_too) {
    for (int i = 1; i < argc;) {
        int n = take_option(kOptions, opts, argc, argv, i);
        const Program* program = running_program();
        if (n == 0 && programs_too && program && program->option)
            n = program->option(argc, argv, i);
        if (n > 0) {
            i += n;
            continue;
        }
        const std::string a = argv[i];
        bad_option((a.empty() || a[0] != '-' ? "unexpected argument '" : "unknown option '") + a +
                   "'");
    }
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
        set_backend(&vb);
        try {
            play();
        } catch (const NoMoreKeys&) {
        }
    } catch (const std::bad_alloc&) {
        return out_of_memory();
    }
    print_headless(vb, opts);
    check_written("the screen");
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

// Refuses the start when a descriptor that the chosen backend needs was
// closed when the program started (see the top of this file).
void refuse_closed_descriptors() {
    if (closed_at_start[1]) refuse("standard output is closed");
    if (closed_at_start[0] && !opts.headless) refuse("standard input is closed");
}

}  // namespace

const Options& read_options(int argc, char** argv) {
    opts = Options{};
    parse_options(argc, argv, false);
    return opts;
}

int run(int argc, char** argv, const Program& p) {
    reopen_closed_descriptors();
    set_program(p);
#ifndef __EMSCRIPTEN__
    speaker_name(p.title);  // the page has no speaker of this kind
#endif
    parse_options(argc, argv, true);
    refuse_closed_descriptors();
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
        std::fprintf(stderr, "%s: %s\n", program_name(), e.what());
        return 1;
    }
    teardown();
    return 0;
}

}  // namespace con
