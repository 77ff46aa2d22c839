/*
 * The terminal backend: the screen model on a real terminal through ncursesw.
 *
 * Output. The 80 x 25 model is drawn onto the terminal at an origin: centred
 * on a terminal of at least 80 x 25, at the top left of one with 24 rows (the
 * game draws nothing on row 25, which is then left out). A smaller terminal
 * shows a short notice instead, and the model is drawn again, whole, once the
 * terminal is large enough; keys typed meanwhile are held back and handed to
 * the game then, in order, or as soon as the game looks for keys without
 * waiting for one (kbhit): a program that looks so before it empties the
 * keyboard buffer must find there what was typed behind the notice as well.
 * We keep a copy of the cells as last drawn and hand
 * curses only the cells that changed, so a present of an unchanged model
 * sends nothing at all. Terminal rows and columns below are 0-based curses
 * coordinates; the model's are 1-based as everywhere in the console.
 *
 * A careful drawer sends no colour that does not show: the foreground of a
 * blank (a space or a no-break space, not reversed) is never seen, so a
 * blank whose only change is its foreground is not sent at all, and a blank
 * that is sent takes the foreground curses has in force (or that of the
 * next cell it sends), so that no colour change is sent for it; only the
 * cell under the cursor keeps its own, as the cursor shows in it.
 *
 * Colour pairs are made as the screen first needs them, so a terminal with
 * few pairs (xterm's 64, one of them taken) still has one for every
 * combination the game shows (term_colours.cpp says which colours). Where
 * the environment proves the terminal richer in colours than its TERM says
 * (term_info.cpp), curses gets the richer type of the same family. The
 * cursor is shown and hidden as the model asks, and where the terminal can
 * set the cursor's style it gets the PC's blinking underline (or block); the
 * terminal's own style comes back at the end.
 *
 * Input. We read the terminal ourselves (curses only draws), in the wait
 * that the line mode shares (term_loop.cpp): it decodes the keys, acts on
 * the signals and tells us only when to give the terminal back, to take it
 * again, and that its size changed.
 */
#include "console/terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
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
#include "console/term_colours.h"
#include "console/term_info.h"
#include "console/term_keys.h"
#include "console/term_loop.h"
#include "console/term_signals.h"

// Curses comes last and without its macros: getch, clear, move and friends
// are names of the console too.
#define NCURSES_NOMACROS
#include <curses.h>

namespace con {

namespace {

constexpr size_t kHeldMax = 1 << 16;  // codes held back while the terminal is too small

// DECSCUSR cursor styles: the PC's cursor blinks.
constexpr int kStyleBlock = 1;
constexpr int kStyleUnderline = 3;

// ---------------------------------------------------------------------------

class TerminalBackend : public TermLoop {
   public:
    TerminalBackend(const Options& opt, SCREEN* scr);
    void present(const Screen& s) override;
    void finish() override;

   protected:
    void release() override;
    void retake() override;
    void resized() override { resize(); }
    void deliver(int code, int scan) override;
    void polled() override { hand_over_held(); }

   private:
    void set_modes();
    void setup_colours();
    short pair_of(int fg, int bg);
    Look look_of(Cell c) const;
    void put_cell(int row, int col, wchar_t wc, const Look& l);
    bool shows_same(int row, int col, bool at_cursor) const;
    bool cursor_cell(int* row, int* col) const;
    bool place_cursor();
    void send_style();
    void give_style_back();
    void draw();
    void draw_notice();
    void relayout();
    void repaint();
    void resize();
    void hand_over_held();

    SCREEN* scr_;
    bool utf8_;
    bool ascii_lines_;
    Colours colours_ = Colours::mono;
    short pairs_[8][16] = {};  // the pair made for each combination, 0 while none
    int next_pair_ = 1;
    bool finished_ = false;

    Screen model_{};  // the model as last presented
    bool has_model_ = false;
    Cell shown_[kRows][kCols]{};     // the cells as drawn on the terminal
    bool borrowed_[kRows][kCols]{};  // drawn as a blank in a foreground not its own
    bool shown_valid_ = false;
    int cursor_vis_ = -1;  // curs_set value in force, -1 unknown
    int cursor_row_ = -1, cursor_col_ = -1;
    std::string style_[2];  // cursor-style strings: block, underline ("" for none)
    int style_want_ = -1;   // the style the shown cursor should have
    int style_sent_ = -1;   // the style last sent, -1 for the terminal's own

    int org_row_ = 0, org_col_ = 0;  // terminal cell of the model's (1,1)
    int rows_shown_ = kRows;
    bool too_small_ = false;

    std::vector<int> held_;  // codes held back while the notice shows
};

TerminalBackend::TerminalBackend(const Options& opt, SCREEN* scr) : TermLoop(opt, true), scr_(scr) {
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    ascii_lines_ = opt.ascii || !utf8_;
    set_modes();
    setup_colours();
    style_[0] = cursor_style(kStyleBlock);
    style_[1] = cursor_style(kStyleUnderline);
    std::string reset = without_padding(cursor_style(0).c_str());
    set_leave_sequence(cap_text("sgr0") + cap_text("cnorm") + cap_text("rmcup"), reset);
    install_handlers();
    set_screen_taken(true);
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
    if (!has_colors() || start_color() == ERR) return;
    colours_ = colour_scheme(COLORS, COLOR_PAIRS);
}

// The colour pair of foreground fg (0-15) on background bg (0-7), made when
// first asked for; 0 (the terminal's own colours) once the pairs run out.
short TerminalBackend::pair_of(int fg, int bg) {
    short& pair = pairs_[bg][fg];
    if (pair == 0 && next_pair_ < COLOR_PAIRS && next_pair_ <= SHRT_MAX) {
        short p = static_cast<short>(next_pair_);
        if (init_extended_pair(p, colour_number(colours_, fg), colour_number(colours_, bg)) == OK) {
            pair = p;
            ++next_pair_;
        }
    }
    return pair;
}

// The colours and renditions of a model cell.
Look TerminalBackend::look_of(Cell c) const { return cell_look(c.attr, colours_); }

// True when a cell showing `wc` in look `l` has no ink: its foreground does
// not show.
bool inkless(wchar_t wc, const Look& l) {
    return !l.reverse && (wc == L' ' || wc == L'\u00A0' || wc == L'\0');
}

// True when the terminal shows model cell (row, col) as the model has it:
// drawn so, or (not under the cursor) a blank drawn on the same background.
bool TerminalBackend::shows_same(int row, int col, bool at_cursor) const {
    const Cell was = shown_[row][col], now = model_.cell[row][col];
    if (at_cursor) return was == now && !borrowed_[row][col];
    if (was == now) return true;
    const Look a = look_of(was), b = look_of(now);
    return a.bg == b.bg && a.mono == b.mono && inkless(glyph_of(was.ch, utf8_, ascii_lines_), a) &&
           inkless(glyph_of(now.ch, utf8_, ascii_lines_), b);
}

// Writes `wc` in look `l` at a model cell (0-based row and column) to curses.
void TerminalBackend::put_cell(int row, int col, wchar_t wc, const Look& l) {
    attr_t a = A_NORMAL;
    if (l.bold) a |= A_BOLD;
    if (l.reverse) a |= A_REVERSE;
    short pair = l.mono ? 0 : pair_of(l.fg, l.bg);
    wchar_t s[2] = {wc, L'\0'};
    cchar_t cc;
    setcchar(&cc, s, a, pair, nullptr);
    mvwadd_wch(stdscr, org_row_ + row, org_col_ + col, &cc);
}

// The model cell (0-based) under the terminal's cursor; false when the
// cursor is hidden or off the screen.
bool TerminalBackend::cursor_cell(int* row, int* col) const {
    *row = model_.top + model_.y - 2;
    *col = model_.left + model_.x - 2;
    return !cursor_hidden() && !too_small_ && *row >= 0 && *row < rows_shown_ && *col >= 0 &&
           *col < kCols;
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
    set_shape_changed(true);
    raw_write(s.data(), s.size());
    style_sent_ = style_want_;
}

// Puts the terminal's own cursor style back, if we ever changed it.
void TerminalBackend::give_style_back() {
    if (style_sent_ < 0) return;
    write_shape_reset();
    set_shape_changed(false);
    style_sent_ = -1;
}

// Sends the cells that changed since the last draw, and the cursor; nothing
// at all when nothing changed.
void TerminalBackend::draw() {
    if (too_small_ || !has_model_) return;
    bool dirty = false;
    int cur_r, cur_c;
    if (!cursor_cell(&cur_r, &cur_c)) cur_r = cur_c = -1;
    // The cells to send, row by row as curses sends them, with the look
    // curses has in force after each (a blank takes it, or the next's).
    Look pen{};
    bool have_pen = false;
    for (int r = 0; r < rows_shown_; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const bool at_cursor = r == cur_r && c == cur_c;
            if (shown_valid_ && shows_same(r, c, at_cursor)) continue;
            const Cell cell = model_.cell[r][c];
            const wchar_t wc = glyph_of(cell.ch, utf8_, ascii_lines_);
            Look l = look_of(cell);
            bool borrowed = false;
            if (!at_cursor && !l.mono && inkless(wc, l)) {
                Look from = l;
                bool found = have_pen && pen.bg == l.bg && !pen.mono;
                if (found) from = pen;
                // Else the next cell sent in this row, across blanks of the background.
                for (int k = c + 1; !found && k < kCols; ++k) {
                    if (shown_valid_ && shows_same(r, k, r == cur_r && k == cur_c)) break;
                    const Look n = look_of(model_.cell[r][k]);
                    if (n.bg != l.bg || n.mono || n.reverse) break;
                    if (!inkless(glyph_of(model_.cell[r][k].ch, utf8_, ascii_lines_), n)) {
                        from = n;
                        found = true;
                    }
                }
                borrowed = from.fg != l.fg || from.bold != l.bold;
                l.fg = from.fg;
                l.bold = from.bold;
            }
            put_cell(r, c, wc, l);
            pen = l;
            have_pen = true;
            shown_[r][c] = cell;
            borrowed_[r][c] = borrowed;
            dirty = true;
        }
    }
    shown_valid_ = true;
    bool moved = place_cursor();  // after the cells, which moved curses' cursor
    if (dirty || moved) wrefresh(stdscr);
    send_style();
}

// A text in the console's code page as a wide string (here a format).
std::wstring wide(const std::string& text) {
    std::wstring w;
    for (char c : text) w += static_cast<wchar_t>(cp437_unicode(static_cast<unsigned char>(c)));
    return w;
}

// Shows the notice of a terminal too small, centred, in one or two lines.
void TerminalBackend::draw_notice() {
    int h = getmaxy(stdscr);
    int w = getmaxx(stdscr);
    const wint_t times = utf8_ ? L'\u00D7' : L'x';  // %lc takes a wint_t
    wchar_t first[64];
    wchar_t second[64];
    // The program's words (set_size_notice), whose conversions are checked.
    std::swprintf(first, std::size(first), wide(size_notice_needed()).c_str(), kCols, times,
                  kRows - 1);
    std::swprintf(second, std::size(second), wide(size_notice_now()).c_str(), w, times, h);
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
    hand_over_held();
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

// Gives the terminal back before the process stops.
void TerminalBackend::release() {
    endwin();
    give_style_back();
}

// Takes the terminal again after the process was continued.
void TerminalBackend::retake() {
    reset_prog_mode();  // whoever had the terminal meanwhile may have changed its modes
    resize();
}

// Hands the keys held back behind the notice to the game, in order.
void TerminalBackend::hand_over_held() {
    for (int code : held_) key_push(code);
    held_.clear();
}

// Hands a key to the game, or holds it back while the notice shows.
void TerminalBackend::deliver(int code, int scan) {
    if (code < 0 || !too_small_) return TermLoop::deliver(code, scan);
    if (held_.size() >= kHeldMax) return;  // a paste beyond any typist: the rest goes
    held_.push_back(code);
    if (code == 0) held_.push_back(scan);
}

// Shows the model: only what changed since the last present is sent.
void TerminalBackend::present(const Screen& s) {
    model_ = s;
    has_model_ = true;
    draw();
}

// Gives the terminal back as we found it, and closes the speaker.
void TerminalBackend::finish() {
    if (finished_) return;
    finished_ = true;
    speaker_close();
    if (screen_is_taken()) {  // not while suspended: then it was given back already
        set_screen_taken(false);
        if (!isendwin()) endwin();
        give_style_back();
        give_modes_back();
    }
    delscreen(scr_);
    scr_ = nullptr;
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
    const std::string type = richer_terminal(term);
    take_ctype_locale();
    if (!note_found_modes()) refuse("cannot read the terminal's modes");
    if (!open_wake_pipe()) refuse("cannot create a pipe");
    if (!opt.mute) speaker_defer();  // a tone before the first screen opens it itself
    SCREEN* scr = newterm(type.c_str(), stdout, stdin);
    if (!scr) {
        speaker_close();
        refuse("curses cannot take over the terminal of type '" + type + "'");
    }
    set_term(scr);
    return new TerminalBackend(opt, scr);
}

}  // namespace con
