/*
 * F1: the help window (see help.h).
 *
 * A short page on how the game is played: the menu's keys, the question
 * boxes, the keys of the additions, that the story keeps itself (or, under
 * --no-save, that it must be played from the beginning). It opens
 * over whatever the screen shows, in the game's own style, waits for one
 * key and closes, leaving everything as it was (the cursor's shape too,
 * which the window library leaves alone). Every row goes through the
 * translation and must fit the window; a longer translation is cut short
 * rather than wrap.
 */
#include <algorithm>
#include <iterator>
#include <string>

#include "console/console.h"
#include "console/screen.h"
#include "extras/help.h"
#include "extras/popup.h"
#include "extras/language.h"
#include "extras/options.h"
#include "winlib/winlib.h"

namespace kalmir {

using namespace con;
using namespace win;

namespace {

// The rows that tell that the story keeps itself, and those that stand in
// their place under --no-save.
constexpr char kKept1[] = N_(" Hra sa uklada sama. Ked ju znova spustis,");
constexpr char kKept2[] = N_(" mozes pokracovat tam, kde si skoncil.");
constexpr char kUnsaved1[] = N_(" Hra sa neuklada (--no-save): po kazdom spusteni");
constexpr char kUnsaved2[] = N_(" ju treba hrat od zaciatku.");

// The help's rows, from the window's first row.
constexpr const char* kHelpRows[] = {
    N_(" V menu:  T - telefonovat   Z - telefonny zoznam"),
    N_("          O - odkazy na odkazovaci"),
    N_(" Cislo vytocis siestimi cislicami, Esc hovor zrusi."),
    "",
    N_(" Na otazku napis odpoved a stlac Enter;"),
    N_(" Backspace zmaze posledny znak, Esc da prazdnu"),
    N_(" odpoved. Texty a odkazy cakaju na hocijaky klaves."),
    N_(" Ked je policko plne, kazdy klaves (aj Esc) je Enter."),
    "",
    N_(" F1   tato pomoc"),
    N_(" F2   zapisnik: vsetko, co si sa dozvedel"),
    N_(" F3   napoveda, ked nevies, ako dalej"),
    N_(" Esc  v menu koniec hry (hra sa este opyta)"),
    "",
    kKept1,
    kKept2,
    "",
    N_(" Pomoc zatvoris hocijakym klavesom."),
};

// The window: its text area, colours and frame (double line, shadow).
constexpr int kX0 = 13, kY0 = 4, kX1 = 66, kY1 = 4 + static_cast<int>(std::size(kHelpRows));
constexpr int kWidth = kX1 - kX0 + 1;
constexpr int kText = 0x30, kRam = 0x3F;
static_assert(kX0 >= 2 && kX1 + 3 <= kCols && kY0 >= 2 && kY1 + 2 <= kRows,
              "the window and its shadow lie on the screen");

// True when every row stands short of the window's last column.
constexpr bool fits() {
    for (const char* r : kHelpRows)
        if (std::char_traits<char>::length(r) >= static_cast<size_t>(kWidth)) return false;
    for (const char* r : {kUnsaved1, kUnsaved2})
        if (std::char_traits<char>::length(r) >= static_cast<size_t>(kWidth)) return false;
    return true;
}
static_assert(fits(), "every row of the help fits its window");

// Row `r` of the help in the language in force, as this run shows it.
std::string row_text(const char* r) {
    if (game_options().no_save && r == kKept1) return _(kUnsaved1);
    if (game_options().no_save && r == kKept2) return _(kUnsaved2);
    return *r ? _(r) : "";
}

// The rows as plain text for the host's screen reader.
std::string as_text() {
    std::string s = _("Pomoc");
    s += "\n";
    for (const char* r : kHelpRows) s += row_text(r) + "\n";
    return s;
}

}  // namespace

// F1: the help, until a key; everything as it was after it.
int show_help() {
    open_popup(kX0, kY0, kX1, kY1, kText, kRam, _("Pomoc"));
    for (int i = 0; i < static_cast<int>(std::size(kHelpRows)); ++i) {
        gotoxy(1, i + 2);
        cputs(row_text(kHelpRows[i]).substr(0, kWidth - 1).c_str());
    }
    show_text(as_text().c_str());
    if (getch() == 0) getch();  // an extended key: its second code too
    close_popup();
    return 0;
}

}  // namespace kalmir
