/*
 * The program around the original game: what a player of today gets beyond
 * it (help, notebook, hints, the saved story), set up before the game's own
 * main starts. Under --classic nothing of it is set up, and the game is the
 * original alone: F1, F2 and F3 then reach it as they always did.
 */
#include "extras/start.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/console.h"
#include "console/contrast.h"
#include "console/fold.h"
#include "console/narration.h"
#include "console/run.h"
#include "extras/help.h"
#include "extras/hints.h"
#include "extras/language.h"
#include "extras/notebook.h"
#include "extras/options.h"
#include "extras/reset.h"
#include "extras/save.h"
#include "extras/story.h"
#include "extras/transcript.h"
#include "game/kalmir.h"
#include "winlib/winlib.h"

namespace kalmir {

bool classic() { return game_options().classic; }

int clear_for_reply() {
    if (!classic()) con::clrscr();
    return 0;
}

bool extra_key(int scan) {
    if (scan == con::kF1) {
        show_help();
        return true;
    }
    if (scan == con::kF2) {
        show_notebook();
        return true;
    }
    if (scan == con::kF3) {
        show_hints();
        return true;
    }
    return false;
}

namespace {

// Opens the transcript (kept under --classic too: the player asked for it,
// and it changes nothing on the screen); one that cannot be opened ends the
// program before the screen starts.
void open_transcript_or_exit(const std::string& file) {
    std::string why;
    if (open_transcript(file.c_str(), &why) == 0) return;
    con::refuse("--transcript: " + why);
}

// Hands the terminal the notice of a screen too small, in the language in
// force.
void set_size_notice() {
    // TRANSLATORS: the notice of a terminal too small, one line or two: the
    // size the game needs (%d columns, the sign x between, %d rows), then
    // the size the terminal has now.
    con::set_size_notice(_("terminal musi mat aspon %d %lc %d;"), _("teraz ma %d %lc %d"));
}

// Hands the narration of the line mode its words in the language in force:
// the cues of the kinds of wait and what marks them. Under --classic too:
// they belong to the line mode, not to the game's screen.
void set_narration_words() {
    con::NarrationWords w;
    // TRANSLATORS: the line mode's cues, told after the text that waits; each
    // short (a braille display shows 40 cells): any key, a typed answer ended
    // by Enter, the yes or no key, the digits of a telephone number.
    w.key = _("(klaves)");
    w.answer = _("(odpoved a Enter)");
    w.yes_no = _("(a alebo n)");
    w.digits = _("(cislice)");
    // TRANSLATORS: told when Esc leaves a question without an answer.
    w.empty = _("(prazdna odpoved)");
    // TRANSLATORS: the mark that ends the game's yes or no questions, as the
    // questions' own translations end.
    w.yes_no_marks = {"(a/n)", _("(a/n)")};
    w.digit_titles = {titul::cislo, _(titul::cislo)};
    con::set_narration_words(w);
    con::set_narration_width(game_options().braille);
}

// After an ending: asks whether to play again, where the quit question
// stands and in its colours, with the cursor hidden; true for the yes key,
// false for n or Esc. Other keys ask on, as the saved story's question does,
// so that no stray key ends the program.
bool wants_to_play_again() {
    win::cursoroff();
    win::wopens(30, 6, 61, 6, 78, 78, 2, "");
    con::cprintf("  %s", _("Hrat znova ? (a/n)"));
    int a = 0;
    story_asks(Asked::play_again);
    do {
        a = con::getch();
        if (a == 0) con::getch();  // an extended key: its second code too
    } while (!is_yes(a) && a != 'n' && a != con::kEsc);
    story_asks(Asked::none);
    win::wclose();
    if (is_yes(a)) return true;
    win::cursoron();  // as the game's end left it
    return false;
}

// Tells the line mode's listener that the program ends; 0.
int said_the_end() {
    // TRANSLATORS: the line mode's last line, when the program ends.
    con::narration_say(_("Koniec programu."));
    return 0;
}

}  // namespace

// Checks what the additions need before the screen starts: a bad value of
// their options ends the program with one line on standard error, status 2.
int prepare() {
    const GameOptions& o = game_options();
    const std::string clash = options_clash(o);
    if (!clash.empty()) con::bad_option(clash);
    if (!choose_language())
        con::refuse("--lang " + o.lang + ": there is no catalogue for that language");
    set_size_notice();
    con::set_high_contrast(o.contrast && !o.classic);  // the original keeps its colours
    set_narration_words();
    con::set_folding(!classic());
    if (!o.transcript.empty()) open_transcript_or_exit(o.transcript);
    check_save_target();
    return 0;
}

// Sets up the additions, then plays the original game; after an ending,
// again as a new start of the program would, for as long as the player wants.
int play() {
    if (classic()) {
        main();
        return said_the_end();
    }
    con::set_key_hook(extra_key);
    for (;;) {
        // The save is read only by a game that plays: a program that refuses
        // its terminal leaves no trace in the state folder. A new round reads
        // it again, the ending's mark included.
        load_save();
        main();
        save_ending();
        if (koniec == 0 || !wants_to_play_again()) return said_the_end();
        reset_story();
    }
}

const con::Program kProgram = {"kalmir",   "kalmir", "KALMIR", take_game_option,
                               game_usage, prepare,  play};

}  // namespace kalmir
