/*
 * The terminal backend: the screen model on a real terminal through ncursesw.
 *
 * Output. The 80 x 25 model is drawn onto the terminal at an origin: centred
 * on a terminal of at least 80 x 25, at the top left of one with 24 rows (the
 * game draws nothing on row 25, which is then left out). A smaller terminal
 * shows a short notice instead, and the model is drawn again, whole, once the
 * terminal is large enough; keys typed meanwhile are held back and handed to
 * the game then, in order. We keep a copy of the cells as last drawn and hand
 * curses only the cells that changed, so a present of an unchanged model
 * sends nothing at all. Terminal rows and columns below are 0-based curses
 * coordinates; the model's are 1-based as everywhere in the console.
 *
 * Glyphs are code page 437 through its Unicode table; without a UTF-8 locale
 * every byte goes through the ASCII fallback, and with --ascii the line
 * graphics do. Colours: the PC's sixteen as the nearest xterm-256 entries, or
 * as ANSI colours (whose numbers swap blue and red, cyan and yellow), or with
 * eight colours the bright foregrounds as bold; the terminal's own palette is
 * never touched. Colour pairs are made as the screen first needs them, so a
 * terminal with few pairs (xterm's 64, one of them taken) still has one for
 * every combination the game shows. The cursor is shown and hidden as the
 * model asks, and where the terminal can set the cursor's style it gets the
 * PC's blinking underline (or block); the terminal's own style comes back at
 * the end.
 *
 * Input. We read the terminal ourselves (curses only draws) and turn its
 * bytes into PC key codes: printable characters, the control keys, the
 * ECMA-48 sequences of the cursor, editing and function keys, and characters
 * of the locale's encoding that code page 437 has. A lone Esc is known as
 * such once 25 ms pass without a sequence following it. Whatever else
 * arrives (mouse reports, focus reports, unknown sequences, Alt with a key)
 * is dropped. Ctrl-S and Ctrl-Q are keys like any other control key (dropped),
 * not flow control that would freeze the screen and the game with it.
 *
 * Signals. The handlers only set flags and write a byte to a pipe that the
 * wait polls beside the terminal, so every signal is acted upon at once,
 * however long the program was going to sleep: SIGINT, SIGTERM, SIGHUP and
 * SIGQUIT give the terminal back through the console's teardown and then end
 * the program by the same signal, SIGTSTP suspends with the terminal given
 * back, SIGCONT and SIGWINCH redraw. A crash (SIGSEGV, SIGABRT and kin)
 * cannot wait for a flag: its handler writes a precomputed sequence that
 * leaves the screen session, puts back the terminal modes we found, and hands
 * the signal on to whatever handled it before. The end of input (the
 * terminal closed) ends the program as cleanly as a normal end.
 */
#include "console/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/screen.h"
#include "console/speaker.h"

// Curses comes last and without its macros: getch, clear, move and friends
// are names of the console too.
#define NCURSES_NOMACROS
#include <curses.h>

namespace con {

namespace {

// ---------------------------------------------------------------------------
// Signals: flags, the wake-up pipe and the crash restore.

volatile sig_atomic_t sig_end = 0;        // a signal that ends the program, or 0
volatile sig_atomic_t sig_stop = 0;       // SIGTSTP: suspend
volatile sig_atomic_t sig_cont = 0;       // SIGCONT: we have been resumed
volatile sig_atomic_t sig_winch = 0;      // the terminal's size changed
volatile sig_atomic_t screen_taken = 0;   // curses owns the terminal now
volatile sig_atomic_t shape_changed = 0;  // the cursor's style is ours now

int wake_pipe[2] = {-1, -1};
struct termios found_modes;  // the terminal's modes as we found them
char leave_seq[256];         // attributes off, cursor on, screen session left
size_t leave_len = 0;
char shape_reset[32];  // the terminal's own cursor style back
size_t shape_reset_len = 0;

const int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
const int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction crash_before[std::size(kCrashSignals)];

// Notes a signal for the wait and wakes it.
void on_signal(int sig) {
    int saved = errno;
    if (sig == SIGTSTP)
        sig_stop = 1;
    else if (sig == SIGCONT)
        sig_cont = 1;
    else if (sig == SIGWINCH)
        sig_winch = 1;
    else
        sig_end = sig;
    char b = 0;
    if (write(wake_pipe[1], &b, 1) < 0) {
        // The pipe is full: the wait has a wake-up pending already.
    }
    errno = saved;
}

// Writes `n` bytes to the terminal from a signal handler, ignoring failure.
void raw_write(const char* s, size_t n) {
    if (n > 0 && write(STDOUT_FILENO, s, n) < 0) {
        // Nothing more can be done for the terminal.
    }
}

// Gives the terminal back from a crash, then lets the signal take its course.
void on_crash(int sig, siginfo_t* info, void*) {
    if (screen_taken) {
        screen_taken = 0;
        raw_write(leave_seq, leave_len);
        if (shape_changed) raw_write(shape_reset, shape_reset_len);
        tcsetattr(STDOUT_FILENO, TCSANOW, &found_modes);
    }
    for (size_t i = 0; i < std::size(kCrashSignals); ++i)
        if (kCrashSignals[i] == sig) sigaction(sig, &crash_before[i], nullptr);
    // A fault comes back by itself when the instruction runs again; a signal
    // that was sent (kill, raise, abort) is sent again.
    if (!info || info->si_code <= 0) raise(sig);
}

// Routes `sig` to on_signal, unless it was ignored when we started (nohup,
// a background job) and `keep_ignored` says to leave it so.
void catch_signal(int sig, bool keep_ignored) {
    struct sigaction sa {};
    struct sigaction before {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: the wait must see the interruption
    sigaction(sig, &sa, &before);
    if (keep_ignored && before.sa_handler == SIG_IGN) sigaction(sig, &before, nullptr);
}

// Installs every handler of the backend.
void install_handlers() {
    for (int sig : kEndSignals) catch_signal(sig, true);
    catch_signal(SIGTSTP, true);
    catch_signal(SIGCONT, false);
    catch_signal(SIGWINCH, false);
    for (size_t i = 0; i < std::size(kCrashSignals); ++i) {
        struct sigaction sa {};
        sa.sa_sigaction = on_crash;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_SIGINFO;
        sigaction(kCrashSignals[i], &sa, &crash_before[i]);
    }
}

// Gives the terminal back through the console's teardown, then ends the
// program by `sig`, so that whoever started it learns how it ended.
[[noreturn]] void end_by_signal(int sig) {
    teardown();
    std::fflush(stdout);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    raise(sig);
    std::_Exit(128 + sig);
}

// ---------------------------------------------------------------------------
// Terminfo strings.

// The terminfo string `cap`, or null when the terminal has none.
const char* cap_string(const char* cap) {
    const char* s = tigetstr(cap);
    if (s == reinterpret_cast<const char*>(static_cast<intptr_t>(-1))) return nullptr;
    return s;
}

// Appends terminfo string `s` (may be null) without its padding to the
// buffer `buf` of `size` bytes that holds `len` already.
void append_cap(const char* s, char* buf, size_t size, size_t& len) {
    for (; s && *s; ++s) {
        if (s[0] == '$' && s[1] == '<') {  // padding: "$<5>" and the like
            const char* end = std::strchr(s, '>');
            if (end) {
                s = end;
                continue;
            }
        }
        if (len + 1 < size) buf[len++] = *s;
    }
}

// The cursor-style string for DECSCUSR style `n`, or "" where the terminal
// cannot set the style.
std::string cursor_style(int n) {
    const char* ss = cap_string("Ss");
    if (!ss) return "";
    const char* s = tiparm(ss, n);
    return s ? s : "";
}

}  // namespace

// ---------------------------------------------------------------------------
// Keys: the terminal's bytes as PC key codes.

namespace {

constexpr int64_t kEscWait = 25000;  // microseconds a lone Esc waits for its sequence
constexpr int64_t kRestAfter =
    1000000;  // microseconds of waiting for a key before the speaker rests
constexpr int64_t kLastStretch = 50000;  // microseconds of a pause slept on their own
constexpr size_t kSequenceMax = 32;      // longer control sequences are garbage
constexpr size_t kHeldMax = 1 << 16;     // codes held back while the terminal is too small

constexpr TermKey kIncomplete{0, -1, 0};

// Scan codes of the keys that ECMA-48 sequences ending in "~" name by number.
const struct {
    int number;
    int scan;
} kTildeKeys[] = {
    {1, 71},  {2, 82},  {3, 83},  {4, 79},  {5, 73},   {6, 81},   {7, 71},
    {8, 79},  {11, 59}, {12, 60}, {13, 61}, {14, 62},  {15, 63},  {17, 64},
    {18, 65}, {19, 66}, {20, 67}, {21, 68}, {23, 133}, {24, 134},
};

// Scan codes of the keys that sequences name by their final letter.
const struct {
    unsigned char final;
    int scan;
} kLetterKeys[] = {
    {'A', 72}, {'B', 80}, {'C', 77}, {'D', 75},  // Up, Down, Right, Left
    {'H', 71}, {'F', 79},                        // Home, End
    {'P', 59}, {'Q', 60}, {'R', 61}, {'S', 62},  // F1 to F4
};

// The scan code of a key that a sequence names by its final letter, or -1.
int letter_scan(unsigned char f) {
    for (const auto& k : kLetterKeys)
        if (k.final == f) return k.scan;
    return -1;
}

// The scan code for control sequence parameters `p` (n bytes) and final
// byte `f`, or -1; modifiers (Shift, Ctrl) are ignored.
int csi_scan(const unsigned char* p, size_t n, unsigned char f) {
    if (n > 0 && (p[0] < '0' || p[0] > ';')) return -1;  // private: <, =, >, ?
    int number = 0;
    for (size_t i = 0; i < n && p[i] >= '0' && p[i] <= '9'; ++i)
        number = std::min(number * 10 + (p[i] - '0'), 1000);
    if (f != '~') return letter_scan(f);
    for (const auto& k : kTildeKeys)
        if (k.number == number) return k.scan;
    return -1;
}

// A key after "ESC [": a control sequence, the Linux console's F1-F5, or an
// old-style mouse report (dropped).
TermKey parse_csi(const unsigned char* p, size_t n) {
    size_t i = 2;
    while (i < n && p[i] >= 0x30 && p[i] <= 0x3F) ++i;  // parameters
    while (i < n && p[i] >= 0x20 && p[i] <= 0x2F) ++i;  // intermediates
    if (i > kSequenceMax) return {i, -1, 0};
    if (i >= n) return kIncomplete;
    unsigned char f = p[i];
    if (f < 0x40 || f > 0x7E) return {i, -1, 0};  // broken off: drop what came
    if (i == 2 && f == '[') {                     // Linux console: ESC [ [ A .. E
        if (n < 4) return kIncomplete;
        bool fkey = p[3] >= 'A' && p[3] <= 'E';
        return {4, fkey ? 0 : -1, fkey ? 59 + p[3] - 'A' : 0};
    }
    if (i == 2 && f == 'M') return n < 6 ? kIncomplete : TermKey{6, -1, 0};  // X10 mouse
    int scan = csi_scan(p + 2, i - 2, f);
    return {i + 1, scan < 0 ? -1 : 0, scan < 0 ? 0 : scan};
}

// A key after "ESC O": cursor and function keys, the keypad in its
// application mode.
TermKey parse_ss3(const unsigned char* p, size_t n) {
    size_t i = 2;
    while (i < n && p[i] >= '0' && p[i] <= '9') ++i;  // a modifier some send
    if (i >= n) return kIncomplete;
    unsigned char f = p[i];
    static const char kKeypad[] = "*+,-./0123456789";  // ESC O j .. ESC O y
    const int keypad_keys = static_cast<int>(std::size(kKeypad)) - 1;
    if (f >= 'j' && f < 'j' + keypad_keys) return {i + 1, kKeypad[f - 'j'], 0};
    if (f == 'M') return {i + 1, 13, 0};  // keypad Enter
    if (f == 'X') return {i + 1, '=', 0};
    int scan = letter_scan(f);
    return {i + 1, scan < 0 ? -1 : 0, scan < 0 ? 0 : scan};
}

// A key that starts with ESC: Esc itself, a sequence, or Alt with a key.
TermKey parse_escape(const unsigned char* p, size_t n) {
    if (n < 2) return kIncomplete;  // a lone Esc, unless a sequence follows soon
    if (p[1] == 0x1B) return {1, 27, 0};
    if (p[1] == '[') return parse_csi(p, n);
    if (p[1] == 'O') return parse_ss3(p, n);
    return {2, -1, 0};  // Alt with a key: the PC has no character for it
}

// A character of the locale's encoding beyond ASCII, as its code page 437
// byte. The pictures that code page 437 shows for control codes are left
// out: typed, they would act as Enter, Backspace or Esc.
TermKey parse_multibyte(const unsigned char* p, size_t n) {
    std::mbstate_t st{};
    wchar_t wc = 0;
    size_t r = std::mbrtowc(&wc, reinterpret_cast<const char*>(p), n, &st);
    if (r == static_cast<size_t>(-2)) return n < MB_CUR_MAX ? kIncomplete : TermKey{1, -1, 0};
    if (r == static_cast<size_t>(-1) || r == 0) return {1, -1, 0};
    int c = cp437_from_unicode(static_cast<char32_t>(wc));
    return {r, c >= 0x80 ? c : -1, 0};
}

}  // namespace

// Decodes the first key of `p` (n > 0 bytes) as the PC would deliver it.
TermKey read_term_key(const unsigned char* p, size_t n) {
    unsigned char b = p[0];
    if (b == 0x1B) return parse_escape(p, n);
    if (b >= 0x20 && b < 0x7F) return {1, b, 0};
    if (b == '\r' || b == '\n') return {1, 13, 0};
    if (b == 0x08 || b == 0x7F) return {1, 8, 0};
    if (b == '\t') return {1, 9, 0};
    if (b < 0x20) return {1, -1, 0};  // other control characters
    return parse_multibyte(p, n);
}

namespace {

// ---------------------------------------------------------------------------
// Colours.

// The nearest xterm-256 entries of the PC's sixteen colours.
const short kXterm256[] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
static_assert(std::size(kXterm256) == 16, "one entry per PC colour");
// The ANSI numbers of the PC's eight dark colours.
const short kAnsi[] = {0, 4, 2, 6, 1, 5, 3, 7};
static_assert(std::size(kAnsi) == 8, "one entry per PC background");

enum class Colours { mono, eight, sixteen, xterm256 };

// The terminal's colour number for PC colour `pc` (0-15) in scheme `k`.
short colour_number(Colours k, int pc) {
    if (k == Colours::xterm256) return kXterm256[pc];
    if (k == Colours::sixteen) return static_cast<short>(kAnsi[pc & 7] + (pc & 8));
    return kAnsi[pc & 7];
}

// The line graphics of code page 437, from the light vertical to the light
// down-and-right corner: what --ascii draws with + - | =.
constexpr unsigned char kLinesFirst = 0xB3;
constexpr unsigned char kLinesLast = 0xDA;

// DECSCUSR cursor styles: the PC's cursor blinks.
constexpr int kStyleBlock = 1;
constexpr int kStyleUnderline = 3;

// Microseconds on the monotonic clock.
int64_t monotonic_us() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// Whether the terminal named by TERM can show the game: 0 when it can, else
// the reason it cannot (probed without touching the terminal).
const char* terminal_unfit();

// ---------------------------------------------------------------------------

class TerminalBackend : public Backend {
   public:
    TerminalBackend(const Options& opt, SCREEN* scr);
    int64_t now() override { return monotonic_us(); }
    void present(const Screen& s) override;
    void wait(Wait how, int64_t deadline) override;
    void tone(unsigned hz) override;
    void finish() override;

   private:
    void set_modes();
    void setup_colours();
    short pair_of(int fg, int bg);
    void put_cell(int row, int col, Cell c);
    wchar_t glyph(unsigned char c) const;
    bool place_cursor();
    void send_style();
    void give_style_back();
    void draw();
    void draw_notice();
    void relayout();
    void repaint();
    void resize();
    void suspend();
    void resume();
    void service();
    void block(int64_t timeout);
    void read_input(short revents);
    void decode(int64_t t);
    void deliver(int code, int scan);

    SCREEN* scr_;
    bool utf8_;
    bool ascii_lines_;
    Colours colours_ = Colours::mono;
    short pairs_[8][16] = {};  // the pair made for each combination, 0 while none
    int next_pair_ = 1;
    bool finished_ = false;
    unsigned tone_hz_ = 0;
    bool rested_ = false;  // the speaker rests until the next tone
    bool mute_ = false;    // --mute: there is no speaker to rest

    Screen model_{};  // the model as last presented
    bool has_model_ = false;
    Cell shown_[kRows][kCols]{};  // the cells as drawn on the terminal
    bool shown_valid_ = false;
    int cursor_vis_ = -1;  // curs_set value in force, -1 unknown
    int cursor_row_ = -1, cursor_col_ = -1;
    std::string style_[2];  // cursor-style strings: block, underline ("" for none)
    int style_want_ = -1;   // the style the shown cursor should have
    int style_sent_ = -1;   // the style last sent, -1 for the terminal's own

    int org_row_ = 0, org_col_ = 0;  // terminal cell of the model's (1,1)
    int rows_shown_ = kRows;
    bool too_small_ = false;

    std::string in_;         // bytes read and not yet a whole key
    int64_t in_since_ = 0;   // when the oldest of them arrived
    std::vector<int> held_;  // codes held back while the notice shows
    bool eof_ = false;
};

TerminalBackend::TerminalBackend(const Options& opt, SCREEN* scr) : scr_(scr) {
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    ascii_lines_ = opt.ascii || !utf8_;
    mute_ = rested_ = opt.mute;
    set_modes();
    setup_colours();
    style_[0] = cursor_style(kStyleBlock);
    style_[1] = cursor_style(kStyleUnderline);
    std::string reset = cursor_style(0);
    append_cap(reset.c_str(), shape_reset, sizeof shape_reset, shape_reset_len);
    append_cap(cap_string("sgr0"), leave_seq, sizeof leave_seq, leave_len);
    append_cap(cap_string("cnorm"), leave_seq, sizeof leave_seq, leave_len);
    append_cap(cap_string("rmcup"), leave_seq, sizeof leave_seq, leave_len);
    install_handlers();
    screen_taken = 1;
    // Until the screen has once been left and taken back, curses sends its
    // output at every cursor movement, a refresh in a dozen writes; leave it
    // now, before anything shows, so that every refresh is one write.
    endwin();
    resize();
}

// Puts the terminal into the modes the game needs and notes them as curses'
// program mode: keys one by one without echo, Ctrl-C, Ctrl-Z and Ctrl-\ as
// signals, no flow control.
void TerminalBackend::set_modes() {
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    typeahead(-1);  // a refresh always finishes, input pending or not
    leaveok(stdscr, FALSE);
    struct termios t;
    if (tcgetattr(STDOUT_FILENO, &t) == 0) {
        t.c_iflag &= ~static_cast<tcflag_t>(IXON);
        tcsetattr(STDOUT_FILENO, TCSANOW, &t);
    }
    def_prog_mode();
}

// Picks the colour scheme the terminal can show.
void TerminalBackend::setup_colours() {
    if (!has_colors() || start_color() == ERR || COLOR_PAIRS < 2) return;
    if (COLORS >= 256)
        colours_ = Colours::xterm256;
    else if (COLORS >= 16)
        colours_ = Colours::sixteen;
    else if (COLORS >= 8)
        colours_ = Colours::eight;
}

// The colour pair of foreground fg (0-15) on background bg (0-7), made when
// first asked for; 0 (the terminal's own colours) once the pairs run out.
short TerminalBackend::pair_of(int fg, int bg) {
    int f = colours_ == Colours::eight ? fg & 7 : fg;
    short& pair = pairs_[bg][f];
    if (pair == 0 && next_pair_ < COLOR_PAIRS && next_pair_ <= SHRT_MAX) {
        short p = static_cast<short>(next_pair_);
        if (init_pair(p, colour_number(colours_, f), colour_number(colours_, bg)) == OK) {
            pair = p;
            ++next_pair_;
        }
    }
    return pair;
}

// The character that shows code page 437 byte c here.
wchar_t TerminalBackend::glyph(unsigned char c) const {
    bool line = c >= kLinesFirst && c <= kLinesLast;
    if (!utf8_ || (ascii_lines_ && line)) return static_cast<wchar_t>(cp437_ascii(c));
    return static_cast<wchar_t>(cp437_unicode(c));
}

// Writes one model cell (0-based row and column of the model) to curses.
void TerminalBackend::put_cell(int row, int col, Cell c) {
    int fg = c.attr & 15;
    int bg = (c.attr >> 4) & 7;  // bit 7 (blink) is not shown
    attr_t a = A_NORMAL;
    short pair = 0;
    if (colours_ == Colours::mono) {
        if (fg & 8) a |= A_BOLD;
        if (bg) a |= A_REVERSE;
    } else {
        if (colours_ == Colours::eight && (fg & 8)) a |= A_BOLD;
        pair = pair_of(fg, bg);
    }
    wchar_t wc[2] = {glyph(c.ch), L'\0'};
    cchar_t cc;
    setcchar(&cc, wc, a, pair, nullptr);
    mvwadd_wch(stdscr, org_row_ + row, org_col_ + col, &cc);
}

// Shows or hides the terminal's cursor and puts it where the model has it;
// true when that changed anything.
bool TerminalBackend::place_cursor() {
    int row = model_.top + model_.y - 1;  // screen coordinates, 1-based
    int col = model_.left + model_.x - 1;
    bool on_screen = row >= 1 && row <= rows_shown_ && col >= 1 && col <= kCols;
    int want = !cursor_hidden() && on_screen && !too_small_ ? 1 : 0;
    bool changed = want != cursor_vis_;
    if (changed) curs_set(want);
    cursor_vis_ = want;
    if (want) {
        style_want_ = model_.cursor_start >= 5 ? 1 : 0;  // underline, or a block
        changed = changed || row != cursor_row_ || col != cursor_col_;
        wmove(stdscr, org_row_ + row - 1, org_col_ + col - 1);
        cursor_row_ = row;
        cursor_col_ = col;
    }
    return changed;
}

// Gives the shown cursor the style it should have, where the terminal can;
// called after a refresh, which leaves curses' output flushed.
void TerminalBackend::send_style() {
    if (cursor_vis_ != 1 || style_want_ < 0 || style_want_ == style_sent_) return;
    const std::string& s = style_[style_want_];
    if (s.empty()) return;
    shape_changed = 1;
    raw_write(s.data(), s.size());
    style_sent_ = style_want_;
}

// Puts the terminal's own cursor style back, if we ever changed it.
void TerminalBackend::give_style_back() {
    if (style_sent_ < 0) return;
    raw_write(shape_reset, shape_reset_len);
    shape_changed = 0;
    style_sent_ = -1;
}

// Sends the cells that changed since the last draw, and the cursor; nothing
// at all when nothing changed.
void TerminalBackend::draw() {
    if (too_small_ || !has_model_) return;
    bool dirty = false;
    for (int r = 0; r < rows_shown_; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (shown_valid_ && shown_[r][c] == model_.cell[r][c]) continue;
            put_cell(r, c, model_.cell[r][c]);
            shown_[r][c] = model_.cell[r][c];
            dirty = true;
        }
    }
    shown_valid_ = true;
    bool moved = place_cursor();  // after the cells, which moved curses' cursor
    if (dirty || moved) wrefresh(stdscr);
    send_style();
}

// Shows the notice of a terminal too small, centred, in one or two lines.
void TerminalBackend::draw_notice() {
    int h = getmaxy(stdscr);
    int w = getmaxx(stdscr);
    const wint_t times = utf8_ ? L'\u00D7' : L'x';  // %lc takes a wint_t
    wchar_t first[64];
    wchar_t second[64];
    std::swprintf(first, std::size(first), L"the terminal must be at least %d %lc %d;", kCols,
                  times, kRows - 1);
    std::swprintf(second, std::size(second), L"it is %d %lc %d now", w, times, h);
    std::wstring one = std::wstring(first) + L" " + second;
    if (static_cast<int>(one.size()) <= w) {
        mvwaddnwstr(stdscr, h / 2, (w - static_cast<int>(one.size())) / 2, one.c_str(), w);
        return;
    }
    int len1 = static_cast<int>(std::wcslen(first));
    int len2 = static_cast<int>(std::wcslen(second));
    mvwaddnwstr(stdscr, std::max(0, h / 2 - 1), std::max(0, (w - len1) / 2), first, w);
    if (h > 1) mvwaddnwstr(stdscr, h / 2, std::max(0, (w - len2) / 2), second, w);
}

// Works out where the model goes on a terminal of the current size.
void TerminalBackend::relayout() {
    int h = getmaxy(stdscr);
    int w = getmaxx(stdscr);
    too_small_ = w < kCols || h < kRows - 1;
    rows_shown_ = std::min(h, kRows);
    org_col_ = std::max(0, (w - kCols) / 2);
    org_row_ = std::max(0, (h - kRows) / 2);
}

// Clears the terminal and draws everything again: the model, or the notice.
void TerminalBackend::repaint() {
    werase(stdscr);
    clearok(curscr, TRUE);
    shown_valid_ = false;
    cursor_vis_ = -1;
    cursor_row_ = cursor_col_ = -1;
    if (too_small_) {
        curs_set(0);
        cursor_vis_ = 0;
        draw_notice();
        wrefresh(stdscr);
        return;
    }
    for (int code : held_) key_push(code);
    held_.clear();
    if (has_model_)
        draw();
    else
        wrefresh(stdscr);
}

// Takes the terminal's size as it is now, and repaints.
void TerminalBackend::resize() {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        resizeterm(ws.ws_row, ws.ws_col);
    relayout();
    repaint();
}

// Gives the terminal back, stops the process until it is continued, then
// takes the terminal again.
void TerminalBackend::suspend() {
    if (tone_hz_) {
        // The sound card fades the tone out over its next buffers; a process
        // stopped before then would leave the last buffer ringing as a click.
        speaker_tone(0);
        timespec fade{0, 15 * 1000 * 1000};
        nanosleep(&fade, nullptr);
    }
    screen_taken = 0;
    endwin();
    give_style_back();
    tcsetattr(STDOUT_FILENO, TCSADRAIN, &found_modes);
    struct sigaction dfl {};
    struct sigaction mine {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &mine);
    raise(SIGTSTP);  // stops here (unless no shell can continue us); SIGCONT goes on
    sigaction(SIGTSTP, &mine, nullptr);
    sig_cont = 0;
    resume();
}

// Takes the terminal again after the process was stopped and continued.
void TerminalBackend::resume() {
    reset_prog_mode();  // whoever had the terminal meanwhile may have changed its modes
    screen_taken = 1;
    if (tone_hz_) speaker_tone(tone_hz_);
    resize();
}

// Acts on the signals that came since the last look.
void TerminalBackend::service() {
    char drain[64];
    while (read(wake_pipe[0], drain, sizeof drain) > 0) {
    }
    if (sig_end) end_by_signal(sig_end);
    if (sig_stop) {
        sig_stop = 0;
        suspend();
    }
    if (sig_cont) {
        sig_cont = 0;
        resume();
    }
    if (sig_winch) {
        sig_winch = 0;
        resize();
    }
}

// Reads what the terminal has sent, after poll reported `revents` for it;
// notes the end of input (a hang-up gives end of file or EIO).
void TerminalBackend::read_input(short revents) {
    unsigned char buf[4096];
    ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n > 0) {
        if (in_.empty()) in_since_ = now();
        in_.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
        return;
    }
    bool retry = n < 0 && (errno == EINTR || errno == EAGAIN);
    if (!retry || (revents & (POLLHUP | POLLERR | POLLNVAL))) eof_ = true;
}

// Sleeps until the terminal sends something, a signal comes, or `timeout`
// microseconds pass (never, for a negative timeout); then reads.
void TerminalBackend::block(int64_t timeout) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
    timespec ts{};
    timespec* tp = nullptr;
    if (timeout >= 0) {
        ts.tv_sec = static_cast<time_t>(timeout / 1000000);
        ts.tv_nsec = static_cast<long>(timeout % 1000000) * 1000;
        tp = &ts;
    }
    if (ppoll(fds, std::size(fds), tp, nullptr) <= 0) return;  // timed out or a signal
    if (fds[0].revents) read_input(fds[0].revents);
}

// Hands a key to the game, or holds it back while the notice shows.
void TerminalBackend::deliver(int code, int scan) {
    if (code < 0) return;
    if (too_small_) {
        if (held_.size() >= kHeldMax) return;  // a paste beyond any typist: the rest goes
        held_.push_back(code);
        if (code == 0) held_.push_back(scan);
        return;
    }
    key_push(code);
    if (code == 0) key_push(scan);
}

// Turns the bytes read into keys; an incomplete sequence waits until 25 ms
// after its first byte, and is then a lone Esc or nothing.
void TerminalBackend::decode(int64_t t) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(in_.data());
    size_t pos = 0;
    while (pos < in_.size()) {
        TermKey k = read_term_key(p + pos, in_.size() - pos);
        if (k.len == 0) {
            if (t - in_since_ < kEscWait) break;
            if (in_.size() - pos == 1 && p[pos] == 0x1B) deliver(27, 0);
            pos = in_.size();
            break;
        }
        deliver(k.code, k.scan);
        pos += k.len;
    }
    in_.erase(0, pos);
    if (pos > 0 && !in_.empty()) in_since_ = t;
}

// Shows the model: only what changed since the last present is sent.
void TerminalBackend::present(const Screen& s) {
    model_ = s;
    has_model_ = true;
    draw();
}

// Waits as `how` says, reading keys into the keyboard buffer meanwhile and
// acting on signals; a pause ends at `deadline` on the monotonic clock.
void TerminalBackend::wait(Wait how, int64_t deadline) {
    for (;;) {
        service();
        if (eof_) throw NoMoreKeys{};
        int64_t t = now();
        decode(t);
        if (how == Wait::key && key_waiting()) return;
        if (how == Wait::pause && t >= deadline) return;
        int64_t timeout = how == Wait::pause ? deadline - t : how == Wait::poll ? 0 : -1;
        // The kernel lets a poll's timeout run late by a thousandth of its
        // length (3.6 ms on 3.6 s): a long pause first sleeps to shortly
        // before its deadline, and only the short last stretch ends on time.
        if (how == Wait::pause && timeout > kLastStretch) timeout -= kLastStretch;
        // A wait for a key that lasts lets the speaker rest: once, after a second.
        bool rest = how == Wait::key && timeout < 0 && in_.empty() && tone_hz_ == 0 && !rested_;
        if (rest) timeout = kRestAfter;
        if (!in_.empty()) {
            int64_t left = std::max<int64_t>(0, in_since_ + kEscWait - t);
            timeout = timeout < 0 ? left : std::min(timeout, left);
        }
        block(timeout);
        if (rest && in_.empty() && now() - t >= kRestAfter) {
            speaker_rest();
            rested_ = true;
        }
        if (how == Wait::poll) {
            service();
            decode(now());
            if (eof_) throw NoMoreKeys{};
            return;
        }
    }
}

// Sounds `hz` through the speaker (0: silence).
void TerminalBackend::tone(unsigned hz) {
    tone_hz_ = hz;
    if (hz != 0 && !mute_) rested_ = false;  // the next long wait lets it rest again
    speaker_tone(hz);
}

// Gives the terminal back as we found it, and closes the speaker.
void TerminalBackend::finish() {
    if (finished_) return;
    finished_ = true;
    speaker_close();
    screen_taken = 0;
    if (!isendwin()) endwin();
    give_style_back();
    tcsetattr(STDOUT_FILENO, TCSADRAIN, &found_modes);
    delscreen(scr_);
    scr_ = nullptr;
}

// Ends the program with status 2 and `msg` on standard error.
[[noreturn]] void refuse(const std::string& msg) {
    std::fprintf(stderr, "kalmir: %s\n", msg.c_str());
    std::exit(2);
}

}  // namespace

// Takes over the terminal; on a host that cannot run it prints one line on
// standard error and exits with status 2.
Backend* make_terminal_backend(const Options& opt) {
    if (!isatty(STDIN_FILENO)) refuse("standard input is not a terminal");
    if (!isatty(STDOUT_FILENO)) refuse("standard output is not a terminal");
    const char* term = std::getenv("TERM");
    if (!term || !*term) refuse("TERM is not set, so the type of the terminal is unknown");
    if (const char* why = terminal_unfit()) refuse(why);
    std::setlocale(LC_CTYPE, "");
    if (tcgetattr(STDOUT_FILENO, &found_modes) != 0) refuse("cannot read the terminal's modes");
    if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) refuse("cannot create a pipe");
    if (!opt.mute) speaker_start();  // before curses: a sound library may talk on stderr
    SCREEN* scr = newterm(nullptr, stdout, stdin);
    if (!scr) {
        speaker_close();
        refuse(std::string("curses cannot take over the terminal of type '") + term + "'");
    }
    set_term(scr);
    return new TerminalBackend(opt, scr);
}

}  // namespace con

// ---------------------------------------------------------------------------
// The probe of the terminal's type comes last: term.h defines the names of
// all terminal capabilities (lines, columns, tab, bell, ...) as macros.
#include <term.h>

namespace con {
namespace {

// Sets up TERM's entry apart from curses, looks at it and lets it go again.
const char* terminal_unfit() {
    static std::string why;
    const std::string term = std::string("TERM=") + std::getenv("TERM");
    int err = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &err) != OK) {
        why = err < 0 ? "the terminal database (terminfo) cannot be found"
                      : term + " is unknown here or too vague for a full screen";
        return why.c_str();
    }
    bool full_screen = cap_string("cup") != nullptr && !tigetflag("hc");
    del_curterm(cur_term);
    if (full_screen) return nullptr;
    why = term + " cannot show a full screen: it cannot move the cursor";
    return why.c_str();
}

}  // namespace
}  // namespace con
