/*
 * The notebook's entries, its transcript and its window (see zapisnik.h).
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
 * Under --classic there is no notebook: an entry only goes to the
 * transcript, when the player asked for one all the same.
 */
#include "game/zapisnik.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/run.h"
#include "console/screen.h"
#include "game/doplnky.h"
#include "game/preklad.h"
#include "winlib/winlib.h"

namespace kalmir {

using namespace con;
using namespace win;

std::vector<Zapis> zapisnik;

namespace {

std::FILE* subor_prepisu = nullptr;

// The window: its text area, colours and frame (double line, shadow).
constexpr int kX0 = 5, kY0 = 3, kX1 = 74, kY1 = 21;
constexpr int kSirka = kX1 - kX0 + 1, kVyska = kY1 - kY0 + 1;
constexpr int kText = 0x1F, kRam = 0x1E, kNadpis = 0x1B, kKlavesy = 0x17;
// Rows of entries in view; the window's last row names the keys.
constexpr int kRiadkov = kVyska - 1;
static_assert(kX0 >= 2 && kX1 + 3 <= kCols && kY0 >= 2 && kY1 + 2 <= kRows,
              "the window and its shadow lie on the screen");

// The rows of a text as the game writes it: parted at line feeds, carriage
// returns dropped.
std::vector<std::string> rozdel(const std::string& text) {
    std::vector<std::string> r(1);
    for (char c : text) {
        if (c == '\n')
            r.emplace_back();
        else if (c != '\r')
            r.back() += c;
    }
    return r;
}

// The entry as one line for a screen reader: its place, then its words.
std::string nahlas(const Zapis& z) {
    std::string s = _(z.odkial.c_str());
    s += ":";
    for (char c : z.text) {
        const char b = c == '\n' || c == '\r' ? ' ' : c;
        if (b != ' ' || s.back() != ' ') s += b;
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Appends the entry to the transcript, in UTF-8, with the time, and flushes it.
void prepis_zapis(const Zapis& z) {
    if (!subor_prepisu) return;
    char cas[32];
    const std::time_t t = std::time(nullptr);
    std::strftime(cas, sizeof cas, "%Y-%m-%d %H:%M:%S", std::localtime(&t));
    std::string s = std::string("[") + cas + "] " + _(z.odkial.c_str()) + "\n";
    for (const std::string& r : rozdel(z.text)) {
        for (char c : r) s += cp437_utf8(static_cast<unsigned char>(c));
        s += "\n";
    }
    s += "\n";
    std::fputs(s.c_str(), subor_prepisu);
    std::fflush(subor_prepisu);
}

// One row of the window: its text and whether it is a heading.
struct Riadok {
    std::string text;
    bool nadpis;
};

// The notebook laid out as the window's rows, oldest first.
std::vector<Riadok> riadky() {
    std::vector<Riadok> r;
    for (const Zapis& z : zapisnik) {
        if (!r.empty()) r.push_back({"", false});
        r.push_back({std::string(" ") + _(z.odkial.c_str()), true});
        for (const std::string& t : rozdel(z.text)) r.push_back({" " + t, false});
    }
    return r;
}

// Writes s on row y of the window, cut short of the last column (a row that
// filled it would move the cursor down and could scroll the window).
void napis(int y, const std::string& s, int atr) {
    textcolor(atr % 16);
    textbackground(atr / 16);
    gotoxy(1, y);
    cputs(s.substr(0, kSirka - 1).c_str());
}

// Draws the rows from `od` on, and the keys with where the view stands.
void kresli(const std::vector<Riadok>& r, int od) {
    textcolor(kText % 16);
    textbackground(kText / 16);
    clrscr();
    if (r.empty()) napis(kRiadkov / 2, _("   Zapisnik je zatial prazdny."), kText);
    const int po = std::min(static_cast<int>(r.size()), od + kRiadkov);
    for (int i = od; i < po; ++i) napis(i - od + 1, r[i].text, r[i].nadpis ? kNadpis : kText);
    std::string kde;
    if (!r.empty())
        kde = std::to_string(od + 1) + "-" + std::to_string(po) + "/" + std::to_string(r.size()) +
              " ";
    napis(kVyska, _(" Sipky PgUp PgDn Home End: listovat   Esc F2: zavriet"), kKlavesy);
    gotoxy(std::max(1, kSirka - static_cast<int>(kde.size())), kVyska);
    cputs(kde.c_str());
}

// The top row after extended key k, within 0..naj.
int posun(int k, int od, int naj) {
    switch (k) {
        case 72:  // Up
            od -= 1;
            break;
        case 80:  // Down
            od += 1;
            break;
        case 73:  // PgUp
            od -= kRiadkov;
            break;
        case 81:  // PgDn
            od += kRiadkov;
            break;
        case 71:  // Home
            od = 0;
            break;
        case 79:  // End
            od = naj;
            break;
        default:
            break;
    }
    return std::clamp(od, 0, naj);
}

// The rows as plain text for the host's screen reader.
std::string ako_text(const std::vector<Riadok>& r) {
    std::string s = _("Zapisnik");
    s += "\n";
    if (r.empty()) s += _("   Zapisnik je zatial prazdny.");
    for (const Riadok& x : r) s += x.text + "\n";
    return s;
}

}  // namespace

int zapis(const char* odkial, const char* text) {
    const bool klasika = options().classic;
    if (klasika && !subor_prepisu) return 0;  // the original alone
    if (!zapisnik.empty() && zapisnik.back().odkial == odkial && zapisnik.back().text == text)
        return 0;
    zapisnik.push_back({odkial, text});
    prepis_zapis(zapisnik.back());
    if (!klasika) announce(nahlas(zapisnik.back()).c_str());
    return 0;
}

int zapis_riadky(const char* odkial, int n) {
    if (options().classic && !subor_prepisu) return 0;  // the original alone
    text_info t;
    gettextinfo(&t);
    const int sirka = t.winright - t.winleft + 1;
    const int dole = t.wintop + t.cury - 1;
    std::vector<unsigned char> b(static_cast<size_t>(sirka) * 2);
    std::string text;
    for (int y = std::max<int>(t.wintop, dole - n + 1); y <= dole; ++y) {
        gettext(t.winleft, y, t.winright, y, b.data());
        std::string r;
        for (int x = 0; x < sirka; ++x) r += static_cast<char>(b[2 * x]);
        r.erase(r.find_last_not_of(' ') + 1);
        if (r.empty()) continue;
        if (!text.empty()) text += "\n\r";
        text += r;
    }
    if (!text.empty()) zapis(odkial, text.c_str());
    return 0;
}

int prepis(const char* subor) {
    if (subor_prepisu) std::fclose(subor_prepisu);
    subor_prepisu = *subor ? std::fopen(subor, "a") : nullptr;
    return subor_prepisu || !*subor ? 0 : -1;
}

// F2: the notebook's window, until Esc or F2; everything as it was after it.
int zalistuj() {
    const std::vector<Riadok> r = riadky();
    const int naj = std::max(0, static_cast<int>(r.size()) - kRiadkov);
    int od = naj;
    otvor(kX0, kY0, kX1, kY1, kText, kRam, _("Zapisnik"));
    show_text(ako_text(r).c_str());
    for (;;) {
        kresli(r, od);
        const int c = getch();
        if (c == 27) break;
        if (c != 0) continue;
        const int k = getch();
        if (k == 60) break;
        od = posun(k, od, naj);
    }
    zatvor();
    return 0;
}

}  // namespace kalmir
