/*
 * The notebook's entries and its window (see notebook.h).
 *
 * The window (F2) lays the entries out as rows: each entry its place in the
 * heading colour, then the rows of its text, then a blank row. It shows the
 * newest rows at the bottom, as a notebook is read, and moves over the rest
 * with the arrows, PgUp, PgDn, Home and End; Esc or F2 closes it. It opens
 * over whatever the screen shows with wopens and closes with wclose, which
 * give back the cells, the console's window, colour and cursor position;
 * the cursor's shape, which the window library leaves alone, is put back
 * here. The rows go to the host as plain text too, for a screen reader.
 *
 * The notebook holds what a save holds (save_format.h): when it is full,
 * the newest entries are kept, and its first entry says, once, that the
 * oldest were dropped. The transcript, kept apart, loses none.
 *
 * Under --classic there is no notebook: an entry only goes to the
 * transcript, when the player asked for one all the same.
 */
#include "extras/notebook.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/narration.h"
#include "console/run.h"
#include "console/screen.h"
#include "extras/popup.h"
#include "extras/save_format.h"
#include "extras/story.h"
#include "extras/transcript.h"
#include "extras/language.h"
#include "winlib/winlib.h"

namespace kalmir {

using namespace con;
using namespace win;

std::vector<Entry> notebook;

namespace {

// The window: its text area, colours and frame (double line, shadow).
constexpr int kX0 = 5, kY0 = 3, kX1 = 74, kY1 = 21;
constexpr int kWidth = kX1 - kX0 + 1, kHeight = kY1 - kY0 + 1;
constexpr int kText = 0x1F, kFrame = 0x1E, kHeading = 0x1B, kKeyRow = 0x17;
// Rows of entries in view; the window's last row names the keys.
constexpr int kViewRows = kHeight - 1;
static_assert(kX0 >= 2 && kX1 + 3 <= kCols && kY0 >= 2 && kY1 + 2 <= kRows,
              "the window and its shadow lie on the screen");

// The place of the notice that the oldest entries were dropped (no line,
// desk or message is named so), and its text.
const char kDropped[] = "Zapisnik";
const char kDroppedText[] = N_(" Najstarsie zapisy sa uz do zapisnika nezmestili.");

// The entry as one line for a screen reader: its place, then its words.
std::string spoken(const Entry& e) {
    std::string s = _(e.place.c_str());
    s += ":";
    for (char c : e.text) {
        const char b = c == '\n' || c == '\r' ? ' ' : c;
        if (b != ' ' || s.back() != ' ') s += b;
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// One row of the window: its text and whether it is a heading.
struct Row {
    std::string text;
    bool heading;
};

// The notebook laid out as the window's rows, oldest first.
std::vector<Row> layout() {
    std::vector<Row> r;
    for (const Entry& e : notebook) {
        if (!r.empty()) r.push_back({"", false});
        r.push_back({std::string(" ") + _(e.place.c_str()), true});
        for (const std::string& t : split_rows(e.text)) r.push_back({" " + t, false});
    }
    return r;
}

// Writes s on row y of the window, cut short of the last column (a row that
// filled it would move the cursor down and could scroll the window).
void write_row(int y, const std::string& s, int atr) {
    textcolor(atr % 16);
    textbackground(atr / 16);
    gotoxy(1, y);
    cputs(s.substr(0, kWidth - 1).c_str());
}

// Draws the rows from `top` on, and the keys with where the view stands.
void draw(const std::vector<Row>& r, int top) {
    textcolor(kText % 16);
    textbackground(kText / 16);
    clrscr();
    if (r.empty()) write_row(kViewRows / 2, _("   Zapisnik je zatial prazdny."), kText);
    const int end = std::min(static_cast<int>(r.size()), top + kViewRows);
    for (int i = top; i < end; ++i)
        write_row(i - top + 1, r[i].text, r[i].heading ? kHeading : kText);
    const std::string keys = _(" Sipky PgUp PgDn Home End: listovat   Esc F2: zavriet");
    write_row(kHeight, keys, kKeyRow);
    if (r.empty()) return;
    // Where the view stands, after the keys and a blank, never over them.
    const std::string n = std::to_string(r.size()), to = std::to_string(end);
    const int room = kWidth - 3 - static_cast<int>(keys.size());
    for (const std::string& where :
         {std::to_string(top + 1) + "-" + to + "/" + n, to + "/" + n, n}) {
        if (static_cast<int>(where.size()) > room) continue;
        gotoxy(kWidth - 1 - static_cast<int>(where.size()), kHeight);
        cputs(where.c_str());
        return;
    }
}

// The top row after extended key k, within 0..last.
int scroll_to(int k, int top, int last) {
    switch (k) {
        case kUp:
            top -= 1;
            break;
        case kDown:
            top += 1;
            break;
        case kPgUp:
            top -= kViewRows;
            break;
        case kPgDn:
            top += kViewRows;
            break;
        case kHome:
            top = 0;
            break;
        case kEnd:
            top = last;
            break;
        default:
            break;
    }
    return std::clamp(top, 0, last);
}

// The rows as plain text for the host's screen reader.
std::string as_text(const std::vector<Row>& r) {
    std::string s = _("Zapisnik");
    s += "\n";
    if (r.empty()) s += _("   Zapisnik je zatial prazdny.");
    for (const Row& x : r) s += x.text + "\n";
    return s;
}

// Rows from..to-1 of the layout as lines for the ear, blanks at their start
// dropped (a blank row stays an empty line).
std::string heard(const std::vector<Row>& r, int from, int to) {
    std::string s;
    for (int i = std::max(0, from); i < std::min(static_cast<int>(r.size()), to); ++i) {
        const size_t a = r[i].text.find_first_not_of(' ');
        s += (a == std::string::npos ? "" : r[i].text.substr(a)) + "\n";
    }
    return s;
}

// The rows of the entry that row i belongs to: its heading to its last row.
std::pair<int, int> entry_at(const std::vector<Row>& r, int i) {
    int from = std::min(i, static_cast<int>(r.size()) - 1), to = from + 1;
    while (from > 0 && !r[from].heading) --from;
    while (to < static_cast<int>(r.size()) && !r[to].text.empty()) ++to;
    return {from, to};
}

// Tells the narration what extended key k brought into view, the view's top
// row moved from `was` to `top`: the one row that came in for an arrow, the
// rows that came in for a page, the entry there for Home and End, and a word
// for a key that moves nothing.
void say_moved(const std::vector<Row>& r, int k, int was, int top) {
    const bool up = k == 72 || k == 73 || k == 71;
    if (k != 72 && k != 80 && k != 73 && k != 81 && k != 71 && k != 79) return;
    if (top == was) {
        // TRANSLATORS: told by the line mode when the notebook's key moves
        // nothing, at its first row and at its last.
        con::narration_say(up ? _("(zaciatok)") : _("(koniec)"));
        return;
    }
    if (k == 71 || k == 79) {
        const std::pair<int, int> e = entry_at(r, k == 71 ? 0 : static_cast<int>(r.size()) - 1);
        con::narration_say(heard(r, e.first, e.second));
    } else if (up) {
        con::narration_say(heard(r, top, std::min(was, top + kViewRows)));
    } else {
        con::narration_say(heard(r, std::max(was + kViewRows, top), top + kViewRows));
    }
}

// Tells the narration the notebook as it opens: its keys in words, then the
// newest entry whole, or that there is none.
void say_opened(const std::vector<Row>& r) {
    // TRANSLATORS: the notebook's keys as the line mode tells them, two
    // lines, each under 40 characters.
    std::string s = std::string(_("Hore, Dole: riadok; PgUp, PgDn: strana")) + "\n" +
                    _("Home, End: zapis; Esc: zavriet") + "\n";
    if (r.empty()) {
        s += _("   Zapisnik je zatial prazdny.");
    } else {
        const std::pair<int, int> e = entry_at(r, static_cast<int>(r.size()) - 1);
        s += heard(r, e.first, e.second);
    }
    con::narration_say(s);
}

// Notes screen rows top..bottom of the console's window, as they stand
// (trailing blanks and blank rows left out); nothing when all are blank.
int note_screen_rows(const char* place, int top, int bottom) {
    if (classic() && !transcribing()) return 0;  // the original alone
    text_info t;
    gettextinfo(&t);
    const int width = t.winright - t.winleft + 1;
    std::vector<unsigned char> b(static_cast<size_t>(width) * 2);
    std::string text;
    for (int y = std::max<int>(t.wintop, top); y <= std::min<int>(t.winbottom, bottom); ++y) {
        gettext(t.winleft, y, t.winright, y, b.data());
        std::string r;
        for (int x = 0; x < width; ++x) r += static_cast<char>(b[2 * x]);
        r.erase(r.find_last_not_of(' ') + 1);
        if (r.empty()) continue;
        if (!text.empty()) text += "\n\r";
        text += r;
    }
    if (!text.empty()) note(place, text.c_str());
    return 0;
}

// Drops the oldest entries that a save could not hold, the notice that
// they were dropped taking the first place, once.
void make_room() {
    if (first_kept(notebook) == 0) return;
    if (notebook.front().place != kDropped)
        notebook.insert(notebook.begin(), {kDropped, _(kDroppedText)});
    while (notebook.size() > 1 && first_kept(notebook) > 0) notebook.erase(notebook.begin() + 1);
}

}  // namespace

std::vector<std::string> split_rows(const std::string& text) {
    std::vector<std::string> r(1);
    for (char c : text) {
        if (c == '\n')
            r.emplace_back();
        else if (c != '\r')
            r.back() += c;
    }
    return r;
}

bool notebook_holds(const char* text) {
    for (const Entry& z : notebook)
        if (z.text == text || z.text == _(text)) return true;
    return false;
}

int note(const char* place, const char* text) {
    const bool classic_run = classic();
    if (classic_run && !transcribing()) return 0;  // the original alone
    if (!classic_run) story_shown(place, text);    // what the hints know was shown
    if (!notebook.empty() && notebook.back().place == place && notebook.back().text == text)
        return 0;
    notebook.push_back({place, text});
    transcribe(notebook.back().place.c_str(), notebook.back().text);
    if (!classic_run) announce(spoken(notebook.back()).c_str());
    make_room();
    return 0;
}

std::string newest_entry() {
    if (notebook.empty()) return "";
    const Entry& e = notebook.back();
    for (const std::string& t : split_rows(e.text)) {
        const size_t a = t.find_first_not_of(' ');
        if (a != std::string::npos) return _(e.place.c_str()) + std::string(": ") + t.substr(a);
    }
    return _(e.place.c_str());
}

int note_reply(const char* place) {
    int top = 0, bottom = 0;
    if (!con::written_rows(&top, &bottom)) return 0;
    return note_screen_rows(place, top, bottom);
}

int note_window(const char* place) {
    text_info t;
    gettextinfo(&t);
    return note_screen_rows(place, t.wintop, t.winbottom);
}

int show_notebook() {
    const std::vector<Row> r = layout();
    const int last = std::max(0, static_cast<int>(r.size()) - kViewRows);
    int top = last;
    open_popup(kX0, kY0, kX1, kY1, kText, kFrame, _("Zapisnik"));
    con::narration_quiet();  // told in words: what came into view, not the page again
    show_text(as_text(r).c_str());
    say_opened(r);
    for (;;) {
        draw(r, top);
        const int c = getch();
        if (c == kEsc) break;
        if (c != 0) continue;
        const int k = getch();
        if (k == kF2) break;
        const int was = top;
        top = scroll_to(k, top, last);
        say_moved(r, k, was, top);
    }
    close_popup();
    return 0;
}

}  // namespace kalmir
