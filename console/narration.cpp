/*
 * The narration (see narration.h): the windows the window library tells us
 * of, kept as a stack, each with its text as last told, row by row.
 *
 * Stack[0] is the bare screen (level -1, no title); every other window has
 * the level of the window library's stack at which it was drawn (0 for one
 * drawn without saving what it covers, such as a menu that stays under every
 * pop-up). Only the top window is read at a present: nothing can be written
 * into a window that another covers.
 *
 * What is told:
 * - A window not told yet: its title (where the frame still shows it) on a
 *   line of its own, then its text area's rows, blanks at either end dropped,
 *   blank rows between them kept at most one at a time. A window that the
 *   next one covers before anything waited is told when the next one opens,
 *   while its text still shows whole.
 * - A window cleared (clrscr) after it took a key: the player turned a
 *   page, and the new one is told whole, without the title. Cleared and
 *   written again without a key (a line redrawing its heading after a
 *   question), it is told by what changed, as below.
 * - A window told before: the rows that changed since. A window whose rows
 *   moved up or down (a list scrolled) tells only the rows that came in. A
 *   row that grew where the cursor stands (the player's typing, the digits
 *   dialled) is continued on the open line, and a row that shrank there (a
 *   Backspace) is told again on a line of its own, what remains of it.
 * - A window uncovered after a pop-up that took a key closed: a window drawn
 *   without saving (level 0: the menu) is told whole again; any other is told
 *   briefly, by its title, and by its line as typed so far when it is a box
 *   that the player types into (a prompt box without a title by the last
 *   line of the window under it first: the question it answers). Pop-ups
 *   that only showed and went (a ringing, a busy signal) and the closing of
 *   a prompt box uncover nothing worth telling again: what lay beneath is
 *   told only where it changes.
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

struct Win {
    int left, top, right, bottom;   // the text area, screen coordinates
    std::string title;              // as drawn on the frame, "" for none
    int level;                      // the window library's level, -1 the bare screen
    bool told = false;              // told whole at least once
    bool took_key = false;          // getch handed out a key while it was on top
    bool prompt = false;            // a prompt box, told so by the window library
    bool typed_into = false;        // a prompt box, or the player's keys echoed in it
    bool cleared = false;           // its text area was cleared since it was told
    bool paged = false;             // it took a key since it was told
    std::vector<std::string> rows;  // the text as last told, one per row
};

bool on = false;
std::vector<Win> stack;
std::string out;         // told, not handed to the host yet
std::string writing;     // the line being told, up to now
std::string last_line;   // the line told last, ended
bool open = false;       // the last row told has no line feed yet
int open_row = -1;       // its screen row, in the top window
bool uncovered = false;  // windows closed since the last present
bool dismissed = false;  // and one of them took a key
int last_key = -1;       // the key getch handed out last

// A window not told yet.
Win made(int left, int top, int right, int bottom, const char* title, int level) {
    return Win{left,  top,   right, bottom, title ? title : "", level, false, false, false,
               false, false, false, {}};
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

// Tells `text`, noting the line it ends or goes on with.
void put(const std::string& text) {
    out += text;
    for (char c : text) {
        if (c != '\n') {
            writing += c;
            continue;
        }
        last_line.swap(writing);
        writing.clear();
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

// Tells `text` on a line of its own.
void line(const std::string& text) {
    end_line();
    put(text);
    put('\n');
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
// rule at the top says; `echo` allows the key rule.
void open_or_end(const Screen& s, Win& w, int y, const std::string& piece, bool echo) {
    bool key_in = echo && last_key > 32 && piece.find(static_cast<char>(last_key)) != piece.npos;
    if (cursor_ends(s, w, y) && (!cursor_hidden() || key_in)) {
        open = true;
        open_row = y;
        if (key_in) w.typed_into = true;
        return;
    }
    end_line();
}

// Tells rows of window w: the title when `title`, then every row, or when
// `rows` is false none; blank rows at most one at a time, none at the ends.
void tell_whole(const Screen& s, Win& w, bool title, bool rows) {
    if (title && title_shows(s, w)) line(w.title);
    const std::vector<std::string> now = rows_of(s, w);
    if (rows) {
        bool gap = false, any = false;
        for (size_t i = 0; i < now.size(); ++i) {
            if (now[i].empty()) {
                gap = any;
                continue;
            }
            if (gap) line("");
            gap = false;
            any = true;
            if (just_told(now[i])) continue;
            end_line();
            put(now[i]);
            open = true;
            open_or_end(s, w, w.top + static_cast<int>(i), now[i], false);
        }
    }
    w.rows = now;
    w.told = true;
    w.cleared = false;
}

// Tells row y of window w, which read `was` and reads `now`.
void tell_row(const Screen& s, Win& w, int y, const std::string& was, const std::string& now) {
    if (open && open_row == y && now.compare(0, was.size(), was) == 0) {
        put(now.substr(was.size()));  // the row goes on being written
        if (!cursor_ends(s, w, y)) end_line();
        return;
    }
    if (open && open_row == y && was.compare(0, now.size(), now) == 0) {
        put('\n');  // erased: what remains, on a line of its own, still open
        put(now);
        if (!cursor_ends(s, w, y)) end_line();
        return;
    }
    if (now.empty() || just_told(now)) return;  // rubbed out, or told just now
    end_line();
    put(now);
    open = true;
    open_or_end(s, w, y, now, true);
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

// Tells the top window as the rule at the top says.
void settle(const Screen& s) {
    if (stack.empty()) stack.push_back(bare());
    Win& w = stack.back();
    if (!w.told) {
        tell_whole(s, w, true, true);
    } else if (w.cleared) {
        end_line();
        tell_whole(s, w, false, true);  // a new page: every row of it
    } else if (uncovered && dismissed) {
        end_line();
        if (w.prompt && w.title.empty() && stack.size() > 1) {
            // A box without a title asks the question that stands above it.
            const std::vector<std::string>& under = stack[stack.size() - 2].rows;
            auto asked = std::find_if(under.rbegin(), under.rend(),
                                      [](const std::string& r) { return !r.empty(); });
            if (asked != under.rend()) line(*asked);
        }
        tell_whole(s, w, true, w.level == 0 || w.typed_into);
    } else {
        tell_changes(s, w);
    }
    uncovered = dismissed = false;
    w.paged = false;
}

}  // namespace

void narration_on(bool o) {
    on = o;
    narration_reset();
}

bool narrating() { return on; }

void narration_reset() {
    stack.assign(1, bare());
    out.clear();
    writing.clear();
    last_line.clear();
    open = false;
    open_row = -1;
    uncovered = dismissed = false;
    last_key = -1;
}

std::string narrate(const Screen& s) {
    if (!on) return "";
    settle(s);
    std::string told;
    told.swap(out);
    return told;
}

std::string narration_end() {
    if (!on) return "";
    end_line();
    std::string told;
    told.swap(out);
    return told;
}

void narration_key(int c) {
    if (!on) return;
    if (stack.empty()) stack.push_back(bare());
    stack.back().took_key = stack.back().paged = true;
    last_key = c;
}

// The window library drew a window: the one on top so far is told as it
// stands, before the new one covers it.
void tell_window(int left, int top, int right, int bottom, const char* title, int level) {
    if (!on) return;
    settle(screen());
    while (stack.size() > 1 && stack.back().level >= level) stack.pop_back();
    if (open) end_line();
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
