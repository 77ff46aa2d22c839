/*
 * The console's own state that is not the screen: the options in force, the
 * notice a host shows while its screen is too small (the program gives its
 * words; the console's own are plain), the backend in use, and the one
 * teardown path that every way out takes. Also
 * the small services of the C library that the game needs in the console's
 * form: printf and exit that leave the screen session first, scanf that reads
 * a line at the cursor (shown while it reads), and strupr.
 */
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/backend.h"
#include "console/console.h"
#include "console/narration.h"
#include "console/reset.h"
#include "console/test_hooks.h"
#include "console/run.h"
#include "console/screen.h"

namespace con {

namespace {

Options opts;
std::string notice_needed = "%d %lc %d needed;";
std::string notice_now = "%d %lc %d now";
Backend* active = nullptr;
bool finished = false;
bool exit_throws = false;

// A backend that is there before any other is chosen: it never waits and
// never gets a key, so code run without a backend ends instead of hanging.
class NullBackend : public Backend {
   public:
    int64_t now() override { return 0; }
    void present(const Screen&) override {}
    void wait(Wait how, int64_t) override {
        if (how == Wait::key) throw NoMoreKeys{};
    }
    void tone(unsigned) override {}
    void finish() override {}
};

NullBackend null_backend;

}  // namespace

void set_options(const Options& o) { opts = o; }

const Options& options() { return opts; }

namespace {

// True when `format` converts exactly a %d, a %lc and a %d, in this order,
// and has no other conversion but %%.
bool takes_a_size(const std::string& format) {
    std::string seen;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (format.compare(i, 2, "%%") == 0) {
            ++i;
        } else if (format.compare(i, 2, "%d") == 0) {
            seen += 'd';
            ++i;
        } else if (format.compare(i, 3, "%lc") == 0) {
            seen += 'c';
            i += 2;
        } else {
            return false;
        }
    }
    return seen == "dcd";
}

}  // namespace

bool set_size_notice(const std::string& needed, const std::string& now) {
    if (!takes_a_size(needed) || !takes_a_size(now)) return false;
    notice_needed = needed;
    notice_now = now;
    return true;
}

const std::string& size_notice_needed() { return notice_needed; }

const std::string& size_notice_now() { return notice_now; }

Backend& backend() {
    if (active) return *active;
    return null_backend;
}

void set_backend(Backend* b) {
    active = b;
    finished = false;
}

// Gives the host back once; later calls do nothing.
void teardown() {
    if (active && !finished) {
        finished = true;
        active->finish();
    }
}

int printf(const char* fmt, ...) {
    teardown();
    va_list ap;
    va_start(ap, fmt);
    int n = std::vprintf(fmt, ap);
    va_end(ap);
    std::fflush(stdout);
    return n;
}

void exit(int status) {
    teardown();
    std::fflush(stdout);
    if (exit_throws) throw Exited{status};
    std::exit(status);
}

void exit_by_throwing(bool on) { exit_throws = on; }

char* strupr(char* s) {
    for (char* p = s; *p; ++p)
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
    return s;
}

int scanf(const char* fmt, int* value) {
    // One line at the cursor, echoed in the window's colours; Backspace
    // takes back the last character; Enter ends the line. Every call reads
    // a line of its own, so nothing typed for one prompt answers the next.
    // The cursor shows while the line is read (the PC's underline, when it
    // was hidden), so the player sees that typing is awaited; its shape is
    // put back afterwards.
    constexpr size_t kLineMax = 11;
    const int shape_start = screen().cursor_start, shape_end = screen().cursor_end;
    if (cursor_hidden()) cursorshape(6, 7);
    std::string line;
    narration_line_input(true);
    for (;;) {
        int c = getch();
        if (c == 0) {
            getch();
        } else if (c == 13) {
            break;
        } else if (c == 8) {
            if (!line.empty()) {
                line.pop_back();
                cputs("\b \b");
            }
        } else if (c >= 32 && c < 127 && line.size() < kLineMax) {
            line += static_cast<char>(c);
            putch(c);
        }
    }
    narration_line_input(false);
    cursorshape(shape_start, shape_end);
    if (std::strcmp(fmt, "%d") != 0) return 0;
    char* end = nullptr;
    long v = std::strtol(line.c_str(), &end, 10);
    if (end == line.c_str()) return 0;
    if (v > 32767) v = 32767;
    if (v < -32768) v = -32768;
    *value = static_cast<int>(v);
    return 1;
}

void announce(const char* text) { backend().announce(text ? text : ""); }

void show_text(const char* text) { backend().show_text(text); }

void console_reset() {
    screen_reset();
    key_clear();
    clock_reset();
    narration_reset();
}

}  // namespace con
