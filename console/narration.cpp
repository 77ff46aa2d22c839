/*
 * The narration (see narration.h): the windows the window library tells us
 * of, kept as a stack, each with its text as last told, row by row.
 *
 * Stack[0] is the bare screen (level -1, no title); every other window has
 * the level of the window library's stack at which it was drawn (0 for one
 * drawn without saving what it covers, one that stays under every pop-up).
 * Only the top window is read at a present: nothing can be written into a
 * window that another covers.
 *
 * What is told:
 * - A window not told yet: its title (where the frame still shows it and no
 *   row of its text repeats it) on a line of its own, then its text area's
 *   rows, blanks at either end dropped, blank rows between them kept at most
 *   one at a time. A window that the next one covers before anything waited
 *   is told when the next one opens, while its text still shows whole.
 * - A window cleared (clrscr) after it took a key: the player turned a
 *   page, and the new one is told whole, its title first again, so that the
 *   ear hears where one page ends and the next begins; the rows of its foot
 *   (after its last blank row: the window's key help) that stand as on the
 *   page before are not told again. Cleared and written
 *   again without a key (a window redrawing its heading after a question), it
 *   is told by what changed, as below.
 * - A window told before: the rows that changed since. A window whose rows
 *   moved up or down (a list scrolled) tells only the rows that came in. A
 *   row that grew where the cursor stands (the player's typing, digits typed
 *   one by one) is continued on the open line, and a row that shrank there (a
 *   Backspace) is told again on a line of its own, what remains of it.
 * - A window uncovered after a pop-up that took a key closed: what waits
 *   there is told again. A window drawn without saving (level 0) by its
 *   title and the rows that differ from the last time it was told whole; a
 *   prompt box by the window it stands on, its own title, the cue and the
 *   line typed so far; any other window whole. Pop-ups that only showed and
 *   went, and the closing of a prompt box, uncover nothing worth telling
 *   again: what lay beneath is told only where it changes.
 *
 * At each wait for a key, after the text, the cue for the kind of wait
 * (narration.h), once: again only when something else was told meanwhile.
 * A window that took a key and waits again with nothing told meanwhile (a
 * key it does not take) is told whole again, unless the player types into
 * it. A window the program tells in words of its own (narration_quiet) has
 * neither its rows nor a cue told. The words the program says are told at
 * the next wait, after the text and before the cue. With a width set, the
 * output is wrapped as it is written. The keys that answer and would
 * leave no trace are echoed: the key at a yes-or-no question, Esc at a
 * question as the empty answer.
 *
 * A row is left open (no line feed) while the cursor stands right after its
 * text and either the cursor shows, waiting for typing, or the text just told
 * holds the key last read (an echo); anything told next first ends it.
 */
#include "console/narration.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "console/console.h"

namespace con {

namespace {

enum class Kind { none, key, answer, yes_no, digits };

struct Win {
    int left, top, right, bottom;    // the text area, screen coordinates
    std::string title;               // as drawn on the frame, "" for none
    int level;                       // the window library's level, -1 the bare screen
    bool told = false;               // told whole at least once
    bool took_key = false;           // getch handed out a key while it was on top
    bool prompt = false;             // a prompt box, told so by the window library
    bool typed_into = false;         // a prompt box, or the player's keys echoed in it
    bool cleared = false;            // its text area was cleared since it was told
    bool paged = false;              // it took a key since it was told
    bool quiet = false;              // the program tells it in words of its own
    bool keyed = false;              // it took a key since it last waited
    bool reads_line = false;         // the console reads a line in it (scanf)
    Kind cued = Kind::none;          // the cue told for it last
    std::vector<std::string> rows;   // the text as last told, one per row
    std::vector<std::string> whole;  // the text as last told whole
};

bool on = false;
std::vector<Win> stack;
std::string out;          // told, not handed to the host yet
std::string writing;      // the line being told, up to now
std::string last_line;    // the line told last, ended
bool open = false;        // the last row told has no line feed yet
int open_row = -1;        // its screen row, in the top window
bool uncovered = false;   // windows closed since the last present
bool dismissed = false;   // and one of them took a key
int last_key = -1;        // the key getch handed out last
bool fresh = false;       // text of the screen told since the last cue
bool echoed = false;      // the key last read was told as typed
bool waiting = false;     // a wait for a key follows this present
bool in_wait = false;     // the program waits for a key, none taken yet
bool resume_due = false;  // what waits is told whole at the next present
std::string said;         // the program's words, due at the next wait
NarrationWords words;     // the program's words (kept over resets)
int width = 0;            // cells a line may take, 0 for any
int col = 0;              // cells on the output's line so far

// A window not told yet.
Win made(int left, int top, int right, int bottom, const char* title, int level) {
    Win w{};
    w.left = left, w.top = top, w.right = right, w.bottom = bottom;
    w.title = title ? title : "";
    w.level = level;
    return w;
}

// The bare screen, which every stack starts with.
Win bare() { return made(1, 1, kCols, kRows, "", -1); }

// Whether cell byte c shows as a blank.
bool blank(unsigned char c) { return c == ' ' || c == 0 || c == 255; }

// Row y (screen) of window w as text, blanks at either end dropped.
std::string row_text(const Screen& s, const Win& w, int y) {
    std::string r;
    for (int x = w.left; x <= w.right; ++x) {
        unsigned char c = s.cell[y - 1][x - 1].ch;
        r += static_cast<char>(blank(c) ? ' ' : c);
    }
    const size_t a = r.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return r.substr(a, r.find_last_not_of(' ') - a + 1);
}

// Every row of window w as it stands.
std::vector<std::string> rows_of(const Screen& s, const Win& w) {
    std::vector<std::string> v;
    for (int y = w.top; y <= w.bottom; ++y) v.push_back(row_text(s, w, y));
    return v;
}

// True when the frame of window w still shows its title.
bool title_shows(const Screen& s, const Win& w) {
    if (w.title.empty() || w.top < 2) return false;
    std::string frame;
    for (int x = 1; x <= kCols; ++x) frame += static_cast<char>(s.cell[w.top - 2][x - 1].ch);
    return frame.find(w.title) != std::string::npos;
}

// True when a row of `rows` repeats `title`, which then need not be told.
bool repeated(const std::string& title, const std::vector<std::string>& rows) {
    return std::find(rows.begin(), rows.end(), title) != rows.end();
}

// Writes a run of text without line feeds, wrapped at the width: at the
// last blank that fits, before the run when the line has text already, or
// where the width ends for a word longer than a line.
void wrapped(std::string run) {
    while (width > 0 && col + static_cast<int>(run.size()) > width) {
        const size_t room = static_cast<size_t>(width - col);
        const size_t cut = run.rfind(' ', room);
        if (cut != std::string::npos && cut > 0) {
            out += run.substr(0, cut);
            run.erase(0, cut + 1);
        } else if (col == 0) {
            out += run.substr(0, room);
            run.erase(0, room);
        }
        out += '\n';
        col = 0;
        run.erase(0, run.find_first_not_of(' ') == std::string::npos ? run.size()
                                                                     : run.find_first_not_of(' '));
    }
    out += run;
    col += static_cast<int>(run.size());
}

// Tells `text`, noting the line it ends or goes on with.
void put(const std::string& text) {
    size_t from = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\n') continue;
        wrapped(text.substr(from, i - from));
        writing += text.substr(from, i - from);
        if (i < text.size()) {
            out += '\n';
            col = 0;
            last_line.swap(writing);
            writing.clear();
        }
        from = i + 1;
    }
}

void put(char c) { put(std::string(1, c)); }

// True when `text` is the line told last, ended: the same text shown again
// elsewhere at once (an answer typed, then written into the window) is not
// told twice.
bool just_told(const std::string& text) { return !open && !text.empty() && text == last_line; }

// Ends the open line.
void end_line() {
    if (open) put('\n');
    open = false;
    open_row = -1;
}

// Tells the narration's own `text` on lines of their own.
void say(const std::string& text) {
    if (text.empty()) return;
    end_line();
    put(text);
    if (text.back() != '\n') put('\n');
}

// Tells screen text on a line of its own.
void line(const std::string& text) {
    say(text.empty() ? "\n" : text);
    fresh = true;
}

// True when the cursor stands right after the text of row y of window w.
bool cursor_ends(const Screen& s, const Win& w, int y) {
    const int cx = s.left + s.x - 1, cy = s.top + s.y - 1;
    if (cy != y || cx < w.left || cx > w.right + 1) return false;
    int end = w.left;  // the column after the row's last glyph
    for (int x = w.left; x <= w.right; ++x)
        if (!blank(s.cell[y - 1][x - 1].ch)) end = x + 1;
    return cx == end;
}

// Leaves row y open after `piece` of it was told, or ends its line, as the
// rule at the top says; `echo` allows the key rule. True for an echo.
bool open_or_end(const Screen& s, Win& w, int y, const std::string& piece, bool echo) {
    bool key_in = echo && last_key > 32 && piece.find(static_cast<char>(last_key)) != piece.npos;
    if (cursor_ends(s, w, y) && (!cursor_hidden() || key_in)) {
        open = true;
        open_row = y;
        if (key_in) w.typed_into = echoed = true;
        return key_in;
    }
    end_line();
    return false;
}

// Tells `rows` as the rule at the top says, without leaving any open.
void tell_rows(const std::vector<std::string>& rows) {
    bool gap = false, any = false;
    for (const std::string& r : rows) {
        if (r.empty()) {
            gap = any;
            continue;
        }
        if (gap) line("");
        gap = false;
        any = true;
        line(r);
    }
}

// Where the foot of `rows` begins: the rows after the last blank row that
// follows text (a window's key help), or rows.size() for none.
size_t foot_of(const std::vector<std::string>& rows) {
    size_t foot = rows.size(), blank_after_text = rows.size();
    bool text = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].empty() && text) blank_after_text = i;
        if (!rows[i].empty() && blank_after_text < i) foot = blank_after_text + 1;
        text = text || !rows[i].empty();
    }
    return foot;
}

// Tells window w as it stands: the title when `title`, then every row, or
// when `rows` is false none; blank rows at most one at a time, none at the
// ends. Rows of the foot that stand as on the page `before` are not told
// again.
void tell_whole(const Screen& s, Win& w, bool title, bool rows,
                const std::vector<std::string>* before = nullptr) {
    const std::vector<std::string> now = rows_of(s, w);
    if (title && title_shows(s, w) && !repeated(w.title, now)) line(w.title);
    if (rows) {
        bool gap = false, any = false;
        const size_t foot = foot_of(now);
        for (size_t i = 0; i < now.size(); ++i) {
            if (now[i].empty()) {
                gap = any;
                continue;
            }
            if (before && i >= foot && i < before->size() && now[i] == (*before)[i]) continue;
            if (gap) line("");
            gap = false;
            any = true;
            if (just_told(now[i])) continue;
            end_line();
            put(now[i]);
            fresh = true;
            open = true;
            open_or_end(s, w, w.top + static_cast<int>(i), now[i], false);
        }
        w.whole = now;
    }
    w.rows = now;
    w.told = true;
    w.cleared = false;
}

// Tells row y of window w, which read `was` and reads `now`.
void tell_row(const Screen& s, Win& w, int y, const std::string& was, const std::string& now) {
    if (open && open_row == y && now.compare(0, was.size(), was) == 0) {
        put(now.substr(was.size()));  // the row goes on being written
        echoed = true;
        if (!cursor_ends(s, w, y)) end_line();
        return;
    }
    if (open && open_row == y && was.compare(0, now.size(), now) == 0) {
        put('\n');  // erased: what remains, on a line of its own, still open
        put(now);
        echoed = true;
        if (!cursor_ends(s, w, y)) end_line();
        return;
    }
    if (now.empty() || just_told(now)) return;  // rubbed out, or told just now
    end_line();
    put(now);
    open = true;
    if (!open_or_end(s, w, y, now, true)) fresh = true;
}

// Tells what changed in window w since it was last told: the rows that
// neither stand as they stood nor moved there with the rest of the window.
void tell_changes(const Screen& s, Win& w) {
    const std::vector<std::string> now = rows_of(s, w);
    const int n = static_cast<int>(now.size());
    auto unexplained = [&](int i, int k) {
        const int j = i + k;
        return !now[i].empty() && !(j >= 0 && j < n && now[i] == w.rows[j]);
    };
    int best = 0, fewest = n + 1;
    for (int k = 0; k<n; k = k> 0 ? -k : 1 - k) {  // 0, 1, -1, 2, -2, ...
        int count = 0;
        for (int i = 0; i < n; ++i) count += unexplained(i, k) ? 1 : 0;
        if (count < fewest) best = k, fewest = count;
        if (k < 0 && -k >= n - 1) break;
    }
    for (int i = 0; i < n; ++i) {
        if (!unexplained(i, best) || (best == 0 && now[i] == w.rows[i])) continue;
        tell_row(s, w, w.top + i, best == 0 ? w.rows[i] : std::string(), now[i]);
    }
    w.rows = now;
}

// True when `row` ends with one of `marks`.
bool ends_with_any(const std::string& row, const std::vector<std::string>& marks) {
    for (const std::string& m : marks)
        if (!m.empty() && row.size() >= m.size() &&
            row.compare(row.size() - m.size(), m.size(), m) == 0)
            return true;
    return false;
}

// The kind of wait of window w, from what the program named as its kinds.
Kind kind_of(const Win& w) {
    if (w.prompt || w.reads_line) return Kind::answer;
    if (std::find(words.digit_titles.begin(), words.digit_titles.end(), w.title) !=
        words.digit_titles.end())
        return Kind::digits;
    auto last = std::find_if(w.rows.rbegin(), w.rows.rend(),
                             [](const std::string& r) { return !r.empty(); });
    if (last != w.rows.rend() && ends_with_any(*last, words.yes_no_marks)) return Kind::yes_no;
    return Kind::key;
}

// The cue of kind k.
const std::string& cue_of(Kind k) {
    switch (k) {
        case Kind::answer:
            return words.answer;
        case Kind::yes_no:
            return words.yes_no;
        case Kind::digits:
            return words.digits;
        default:
            return words.key;
    }
}

// Tells the cue for window w's wait.
void cue(Win& w) {
    w.cued = kind_of(w);
    say(cue_of(w.cued));
    fresh = false;
}

// Tells what waits in window w, uncovered (or the program continued): see
// the top; `whole` tells a window drawn without saving whole as well.
void tell_waiting(const Screen& s, Win& w, bool whole) {
    end_line();
    if (w.prompt) {
        if (stack.size() > 1) {
            const Win& under = stack[stack.size() - 2];
            if (!under.title.empty() && !repeated(under.title, under.rows)) line(under.title);
            tell_rows(under.rows);
        }
        tell_whole(s, w, true, false);
        cue(w);
        tell_whole(s, w, false, true);
        fresh = false;  // the line typed so far, after its cue
        return;
    }
    if (w.level != 0 || whole || w.whole.empty()) return tell_whole(s, w, true, true);
    const std::vector<std::string> now = rows_of(s, w);
    if (title_shows(s, w) && !repeated(w.title, now)) line(w.title);
    for (size_t i = 0; i < now.size(); ++i)
        if (!now[i].empty() && (i >= w.whole.size() || now[i] != w.whole[i])) line(now[i]);
    w.rows = now;
}

// Tells the top window as the rule at the top says.
void settle(const Screen& s) {
    if (stack.empty()) stack.push_back(bare());
    Win& w = stack.back();
    if (w.quiet) {
        if (!w.told && title_shows(s, w)) line(w.title);
        w.told = true;
        w.rows = rows_of(s, w);
    } else if (resume_due) {
        w.cued = Kind::none;
        tell_waiting(s, w, true);
    } else if (!w.told) {
        tell_whole(s, w, true, true);
    } else if (w.cleared) {
        end_line();
        const std::vector<std::string> before = w.rows;
        tell_whole(s, w, true, true, &before);  // a new page, under its title; its key help once
    } else if (uncovered && dismissed) {
        tell_waiting(s, w, false);
    } else {
        tell_changes(s, w);
    }
    resume_due = uncovered = dismissed = false;
    w.paged = false;
}

// At a wait for a key: a key not taken told by the window again, the
// program's words due, then the cue.
void at_wait(const Screen& s) {
    waiting = false;
    Win& w = stack.back();
    if (!w.quiet && !w.typed_into && !w.reads_line && w.keyed && !fresh && !echoed) {
        end_line();
        tell_whole(s, w, true, true);  // the key asked again
    }
    say(said);
    said.clear();
    if (!w.quiet && (fresh || kind_of(w) != w.cued)) cue(w);
    w.keyed = false;
    fresh = false;
}

// Hands over what was told since the last time.
std::string taken() {
    std::string told;
    told.swap(out);
    return told;
}

}  // namespace

void narration_on(bool o) {
    on = o;
    narration_reset();
}

bool narrating() { return on; }

void set_narration_words(const NarrationWords& w) { words = w; }

void set_narration_width(int cells) { width = std::max(0, cells); }

void narration_reset() {
    stack.assign(1, bare());
    out.clear();
    writing.clear();
    last_line.clear();
    said.clear();
    open = false;
    open_row = -1;
    uncovered = dismissed = fresh = echoed = waiting = in_wait = resume_due = false;
    last_key = -1;
    col = 0;
}

std::string narrate(const Screen& s) {
    if (!on) return "";
    settle(s);
    if (waiting) at_wait(s);
    return taken();
}

std::string narration_end() {
    if (!on) return "";
    say(said);
    said.clear();
    end_line();
    return taken();
}

void narration_waits() {
    if (!on || last_key == 0) return;  // the second code of a key read already
    waiting = in_wait = true;
}

void narration_key(int c) {
    if (!on) return;
    if (stack.empty()) stack.push_back(bare());
    Win& w = stack.back();
    w.took_key = w.paged = w.keyed = true;
    in_wait = false;
    const bool second = last_key == 0;  // an extended key's scan code
    last_key = c;
    echoed = false;
    if (second || w.quiet) return;
    if (w.prompt && c == 27) {
        say(words.empty);
        echoed = true;
    } else if (w.cued == Kind::yes_no && c > 32 && c < 127) {
        say(std::string(1, static_cast<char>(c)));  // a key that asks again is told again
    }
}

void narration_say(const std::string& text) {
    if (!on || text.empty()) return;
    said += text;
    if (said.back() != '\n') said += '\n';
}

void narration_line_input(bool reading) {
    if (!on || stack.empty()) return;
    stack.back().reads_line = reading;
}

void narration_quiet() {
    if (!on || stack.empty()) return;
    stack.back().quiet = true;
}

void narrate_resume() {
    if (!on) return;
    resume_due = true;
    waiting = in_wait;
}

// The window library drew a window: the one on top so far is told as it
// stands, before the new one covers it.
void tell_window(int left, int top, int right, int bottom, const char* title, int level) {
    if (!on) return;
    settle(screen());
    while (stack.size() > 1 && stack.back().level >= level) stack.pop_back();
    if (open) end_line();
    stack.back().keyed = false;
    stack.push_back(made(left, top, right, bottom, title, level));
}

// The window library closed the windows above `level`.
void tell_closed(int level) {
    if (!on) return;
    while (stack.size() > 1 && stack.back().level > level) {
        dismissed = dismissed || (stack.back().took_key && !stack.back().prompt);
        stack.pop_back();
        uncovered = true;
    }
    end_line();
}

// The console cleared the rectangle: a window of text inside it starts a new page.
void narration_cleared(int left, int top, int right, int bottom) {
    if (!on || stack.empty()) return;
    Win& w = stack.back();
    if (w.paged && left <= w.left && top <= w.top && right >= w.right && bottom >= w.bottom)
        w.cleared = true;
}

// The window library's prompt box: the top window takes the player's line.
void tell_prompt() {
    if (!on || stack.empty()) return;
    stack.back().prompt = stack.back().typed_into = true;
}

}  // namespace con
