/*
 * The saved story (see save.h): when it is read, asked about and written.
 * Its bytes are save_format's.
 *
 * Before the game starts, load_save opens the store (which takes its
 * lock) and reads the save; a save that cannot be read or refuses to load is
 * moved aside as save.bad (never deleted, never written over) and the story
 * begins afresh. After the introduction offer_saved_story tells the player, one
 * pop-up each, what went wrong, then asks whether to go on with
 * the saved story. When there is no save but save.previous, a new story was
 * begun over it and never saved: that one is offered again. Only one story
 * is kept as save.previous, the one declined last; while the question is
 * asked, F2 shows the saved story's notebook.
 *
 * A --save FILE that is not in the state folder is the player's: unless it
 * is missing or begins as a save, the program refuses it before the screen
 * starts, and never moves it aside. One of the files kept beside a save
 * (the state folder's lock, save.previous, a temporary file, a save put
 * aside, or any file named as those are) is refused wherever it lies.
 *
 * A state folder that can be read but not written still offers its story,
 * which is then played unsaved; the player is told so once.
 *
 * save_point runs at every menu wait and writes only when the story changed since
 * the last save (a look at the phone book changes nothing); the first save
 * of a new story (or of one resumed from save.previous, or the save of its
 * ending) removes save.previous. A write that fails is told once, and
 * this story is then no more saved: nothing loops on a full disk. Hints
 * read while the story stands as last saved (F3 at a menu wait, the last
 * one before quitting too) are saved when their window closes. After an
 * ending, save_ending writes the save of the last menu again, marked with
 * the ending, so that the next start can offer to go back to that menu.
 */
#include "extras/save.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/narration.h"
#include "console/run.h"
#include "console/store.h"
#include "game/kalmir.h"
#include "extras/hints.h"
#include "extras/language.h"
#include "extras/notebook.h"
#include "extras/options.h"
#include "extras/save_format.h"
#include "extras/story.h"
#include "extras/test_hooks.h"
#include "winlib/winlib.h"

namespace kalmir {

namespace {

// The pop-up's rows: 80 columns less the frame, the two blanks before the
// text and the one after it, and the last cell, which would scroll; from
// row 6 to row 22.
constexpr size_t kMessageWidth = 80 - 2 - 3 - 1;
constexpr size_t kMessageRows = 22 - 6 + 1;

// What the run found and decided.
bool saving = false;               // this story is being saved
bool found = false;                // a saved story to offer
bool from_previous = false;        // ... found as save.previous
bool drop_previous = false;        // save.previous goes at the next save
SavedStory loaded;                 // the saved story found
SavedStory last_saved;             // the story as last saved (or as it began)
std::string last_bytes;            // its bytes
std::vector<std::string> to_tell;  // what the player is to be told

// The story text that slot `i` holds, as the game recorded it, or -1.
int slot_text(int i) {
    for (unsigned char n : kRecordable) {
        if (std::strncmp(textodk[i], texty[n], sizeof textodk[i] - 1) == 0) return n;
        if (std::strncmp(textodk[i], _(texty[n]), sizeof textodk[i] - 1) == 0) return n;
    }
    return -1;
}

// A message with its %s replaced by `s`.
std::string fill_in(const char* format, const std::string& s) {
    std::string b = format;
    size_t at = b.find("%s");
    if (at != std::string::npos) b.replace(at, 2, s);
    return b;
}

// The words for what the store found in place of a save.
const char* what_failed(con::StoreRead r) {
    switch (r) {
        case con::StoreRead::link:
            return N_("je symbolicky odkaz");
        case con::StoreRead::directory:
            return N_("je priecinok");
        case con::StoreRead::special:
            return N_("nie je obycajny subor");
        case con::StoreRead::unreadable:
            return N_("sa neda citat");
        case con::StoreRead::too_large:
            return N_("je prilis velky");
        default:
            return N_("nie je ulozena hra");
    }
}

// The last part of the save's path, as the player is told it.
std::string file_name() {
    std::string p =
        con::store_ready() ? con::store_where() : con::store_place(kSaveName, game_options().save);
    return p.substr(p.rfind('/') + 1);
}

// Moves a bad save aside and notes the line that tells the player so.
void move_aside(const char* why) {
    std::string moved_to;
    const std::string told = fill_in(_("Subor %s "), file_name()) + _(why);
    if (con::store_move("", ".bad", &moved_to)) {
        to_tell.push_back(told +
                          fill_in(_(" (odlozeny ako %s): hra zacina od zaciatku."), moved_to));
        return;
    }
    to_tell.push_back(told + _(" a neda sa odlozit: hra sa nebude ukladat."));
    saving = false;
}

// Reads the save (or, when there is none, save.previous) into `loaded`.
void read_save() {
    std::string b;
    con::StoreRead r = con::store_read("", &b);
    if (r == con::StoreRead::none) {
        if (con::store_read(".previous", &b) != con::StoreRead::blob) return;
        if (unpack_save(b, &loaded) != nullptr) return;  // an old one that does not load is left be
        found = from_previous = true;
        return;
    }
    if (r != con::StoreRead::blob) return move_aside(what_failed(r));
    if (const char* why = unpack_save(b, &loaded)) return move_aside(why);
    found = true;
}

// Notes the story as it now stands as the last one saved.
void remember() {
    if (take_story(&last_saved)) last_bytes = pack_save(last_saved);
}

// Asks the question about the saved story: true to go on with it. Its
// notebook is the one that F2 shows meanwhile.
bool wants_to_go_on() {
    const bool ended = loaded.ending != 0;
    const char* text =
        ended ? _("Vratit sa pred koniec hry ? (a/n)") : _("Pokracovat v ulozenej hre ? (a/n)");
    struct Shown {  // the saved notebook in place while the question stands
        Shown() { std::swap(notebook, loaded.notebook); }
        ~Shown() { std::swap(notebook, loaded.notebook); }
    } shown;
    story_asks(ended ? Asked::before_ending : Asked::saved_story);
    int a = tell(text);
    while (!is_yes(a) && a != 'n') a = tell(text);
    story_asks(Asked::none);
    return is_yes(a);
}

// Writes the story's bytes `b`; the first save of this story removes
// save.previous when it is to go. False when the write failed.
bool write_save(const std::string& b) {
    if (!con::store_write(b)) return false;
    if (drop_previous) drop_previous = !con::store_remove(".previous");
    return true;
}

// The line that tells why a save could not be written (errno says).
const char* write_failed() {
    switch (errno) {
        case ENOSPC:
        case EDQUOT:
            return _("Hru sa nepodarilo ulozit (plny disk ?): dalej sa uz nebude ukladat.");
        case EACCES:
        case EPERM:
        case EROFS:
        case ENOENT:
            return _("Do priecinka sa neda zapisovat: hra sa nebude ukladat.");
        default:
            return _("Hru sa nepodarilo ulozit: dalej sa uz nebude ukladat.");
    }
}

// Ends the program before the screen starts: --save names `file`, which
// `what` (why it is not taken).
[[noreturn]] void refuse_target(const std::string& file, const char* what) {
    con::refuse("--save: '" + file + "' " + what + "; nothing was changed");
}

// The rows of a message in the pop-up, each at most kMessageWidth wide,
// broken at blanks; only a word wider than a row (a long file name) is
// broken where the row ends. Rows past the screen's room are left out.
std::vector<std::string> message_rows(const std::string& text) {
    std::vector<std::string> r(1);
    for (size_t from = 0; from <= text.size();) {
        size_t to = text.find(' ', from);
        if (to == std::string::npos) to = text.size();
        const std::string word = text.substr(from, to - from);
        from = to + 1;
        if (!r.back().empty() && r.back().size() + 1 + word.size() > kMessageWidth)
            r.emplace_back();
        if (!r.back().empty()) r.back() += ' ';
        r.back() += word;
        while (r.back().size() > kMessageWidth) {
            std::string rest = r.back().substr(kMessageWidth);
            r.back().resize(kMessageWidth);
            r.push_back(rest);
        }
    }
    if (r.size() > kMessageRows) r.resize(kMessageRows);
    return r;
}

}  // namespace

int tell(const char* text) {
    const std::vector<std::string> r = message_rows(text);
    size_t widest = 0;
    for (const std::string& t : r) widest = std::max(widest, t.size());
    // Two blanks before each row and one after it, and the last cell, which
    // would scroll.
    const int w = static_cast<int>(widest) + 4;
    const int x0 = (80 - w) / 2 + 1;
    win::wopens(x0, 6, x0 + w - 1, 6 + static_cast<int>(r.size()) - 1, 78, 78, 2, "");
    for (size_t i = 0; i < r.size(); ++i) {
        con::gotoxy(1, static_cast<int>(i) + 1);
        con::cputs(("  " + r[i]).c_str());
    }
    int a = con::getch();
    win::wclose();
    return a;
}

bool take_story(SavedStory* u) {
    u->ending = 0;
    std::memcpy(u->sprava, sprava, sizeof u->sprava);
    if (odkaz < 0 || odkaz > static_cast<short>(std::size(u->slots)) - 1) return false;
    u->odkaz = odkaz;
    for (int i = 1; i <= odkaz; ++i) {
        int n = slot_text(i);
        if (n < 0) return false;
        u->slots[i] = static_cast<unsigned char>(n);
    }
    std::memcpy(u->cislo, cislo, sizeof u->cislo);
    u->random_state = con::rand_state();
    std::memcpy(u->hints_seen, hints_seen, sizeof u->hints_seen);
    u->seen = seen;
    u->notebook = notebook;
    return true;
}

int put_story(const SavedStory& u) {
    std::memcpy(sprava, u.sprava, sizeof sprava);
    std::memset(textodk, 0, sizeof textodk);
    odkaz = 0;
    for (int i = 1; i <= u.odkaz; ++i) nahraj(u.slots[i]);  // records as the game does
    std::memcpy(cislo, u.cislo, sizeof cislo);
    con::set_rand_state(u.random_state);
    std::memcpy(hints_seen, u.hints_seen, sizeof hints_seen);
    seen = u.seen;
    notebook = u.notebook;
    return 0;
}

int load_save() {
    forget_save();
    const GameOptions& o = game_options();
    if (o.no_save) return 0;
    std::string why;
    switch (con::store_open(kSaveName, o.save, &why)) {
        case con::StoreOpen::off:
            return 0;
        case con::StoreOpen::busy:
            to_tell.push_back(
                _("Ulozenu hru prave pouziva ina spustena hra: tato sa nebude ukladat."));
            return 0;
        case con::StoreOpen::no_home:
            to_tell.push_back(_("Nie je kam ukladat (chyba HOME): hra sa nebude ukladat."));
            return 0;
        case con::StoreOpen::failed:
            to_tell.push_back(_("Do priecinka sa neda zapisovat: hra sa nebude ukladat."));
            return 0;
        case con::StoreOpen::lock_link:
            to_tell.push_back(fill_in(_("Subor %s "), file_name() + ".lock") +
                              _("je symbolicky odkaz") + _(": hra sa nebude ukladat."));
            return 0;
        case con::StoreOpen::read_only:
            // The story there is offered and played, unsaved; told once:
            // by the folder's line, or by the line of a bad save that
            // cannot be moved aside, which says as much.
            read_save();
            if (to_tell.empty())
                to_tell.push_back(_("Do priecinka sa neda zapisovat: hra sa nebude ukladat."));
            return 0;
        case con::StoreOpen::ready:
            break;
    }
    saving = true;
    read_save();
    return 0;
}

int offer_saved_story() {
    if (classic()) return 0;
    for (const std::string& s : to_tell) tell(s.c_str());
    to_tell.clear();
    if (found) {
        const GameOptions& o = game_options();
        bool dalej = o.fresh ? false : o.resume ? true : wants_to_go_on();
        if (dalej) {
            put_story(loaded);
            con::narration_say(newest_entry());  // where it stands, told after the menu
            drop_previous = from_previous;
        } else if (saving && !from_previous) {
            // The story declined now is the one kept, in place of any older.
            drop_previous = con::store_remove(".previous") && con::store_move("", ".previous");
        } else {
            drop_previous = from_previous;
        }
    }
    remember();
    return 0;
}

int save_point() {
    story_at_menu();  // the hints: no call, no playback under way
    if (!saving) return 0;
    SavedStory u;
    if (!take_story(&u)) return 0;
    std::string b = pack_save(u);
    if (b == last_bytes) return 0;
    if (!write_save(b)) {
        saving = false;
        tell(write_failed());
        return 0;
    }
    last_saved = u;
    last_bytes = b;
    return 0;
}

int save_hints() {
    if (!saving) return 0;
    SavedStory u;
    if (!take_story(&u)) return 0;
    std::memcpy(u.hints_seen, last_saved.hints_seen, sizeof u.hints_seen);
    if (pack_save(u) != last_bytes) return 0;  // the story moved on: its menu saves it
    return save_point();
}

int save_ending() {
    if (!saving || koniec == 0) return 0;
    SavedStory u = last_saved;
    u.ending = koniec;
    write_save(pack_save(u));
    return 0;
}

int check_save_target() {
    const GameOptions& o = game_options();
    if (classic() || o.no_save || o.save.empty()) return 0;
    if (con::store_beside(con::store_place(kSaveName, ""), o.save))
        refuse_target(o.save, "is one of the files kept beside a saved story");
    bool own = false;
    con::store_place(kSaveName, o.save, &own);
    if (own) return 0;  // in the state folder: a bad save there is moved aside
    std::string head;
    switch (con::store_peek(o.save, 16, &head)) {
        case con::StoreRead::none:
            return 0;
        case con::StoreRead::blob:
            if (looks_like_save(head)) return 0;
            refuse_target(o.save, "is not a saved story of kalmir");
        case con::StoreRead::unreadable:
            refuse_target(o.save, "cannot be read");
        default:
            refuse_target(o.save, "is not a regular file");
    }
}

// Forgets what load_save found and closes the store.
int forget_save() {
    con::store_close();
    saving = found = from_previous = drop_previous = false;
    loaded = SavedStory{};
    last_saved = SavedStory{};
    last_bytes.clear();
    to_tell.clear();
    return 0;
}

}  // namespace kalmir
