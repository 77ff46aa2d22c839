/*
 * The program around the original game: what a player of today gets beyond
 * it (help, notebook, hints, the saved story), set up before the game's own
 * main starts. Under --classic nothing of it is set up, and the game is the
 * original alone: F1, F2 and F3 then reach it as they always did.
 */
#include "game/doplnky.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/console.h"
#include "console/run.h"
#include "console/screen.h"
#include "game/kalmir.h"
#include "game/preklad.h"
#include "game/ulozenie.h"
#include "game/zapisnik.h"
#include "winlib/winlib.h"

namespace kalmir {

namespace {

int tvar_zac = 0, tvar_kon = 0;  // the cursor's shape before an addition's window

// The hook of getch: F1, F2 and F3 open their windows; other keys go on.
bool klaves(int scan) {
    if (scan == 59) {
        pomoc();
        return true;
    }
    if (scan == 60) {
        zalistuj();
        return true;
    }
    if (scan == 61) {
        napovedaj();
        return true;
    }
    return false;
}

// Opens the transcript (kept under --classic too: the player asked for it,
// and it changes nothing on the screen); one that cannot be opened ends the
// program before the screen starts.
void otvor_prepis(const std::string& subor) {
    if (prepis(subor.c_str()) == 0) return;
    std::fprintf(stderr, "kalmir: --transcript: cannot open '%s': %s\n", subor.c_str(),
                 std::strerror(errno));
    std::exit(2);
}

// Ends the program with a word on standard error about options of the save
// that cannot go together.
void skontroluj_ulozenie() {
    const con::Options& o = con::options();
    const char* zle = nullptr;
    if (o.fresh && o.resume) zle = "--new and --continue cannot go together";
    if (o.no_save && !o.save.empty()) zle = "--save and --no-save cannot go together";
    if (o.no_save && o.resume) zle = "--continue needs a save, and --no-save reads none";
    if (!zle) return;
    std::fprintf(stderr, "kalmir: %s\nTry 'kalmir --help'.\n", zle);
    std::exit(2);
}

}  // namespace

int otvor(int x0, int y0, int x1, int y1, int textatr, int bordatr, const char* titul) {
    tvar_zac = con::screen().cursor_start;
    tvar_kon = con::screen().cursor_end;
    win::cursoroff();
    // The frame is double, with a shadow; wclose gives back the console's
    // window, colours and cursor, but not the cursor's shape.
    return win::wopens(x0, y0, x1, y1, textatr, bordatr, 6, titul);
}

int zatvor() {
    con::show_text(nullptr);
    win::wclose();
    con::cursorshape(tvar_zac, tvar_kon);
    return 0;
}

// Checks what the additions need before the screen starts: a bad value of
// their options ends the program with one line on standard error, status 2.
int priprav() {
    if (!jazyk()) {
        std::fprintf(stderr, "kalmir: --lang %s: there is no catalogue for that language\n",
                     con::options().lang.c_str());
        std::exit(2);
    }
    if (!con::options().transcript.empty()) otvor_prepis(con::options().transcript);
    if (con::options().classic) return 0;
    skontroluj_ulozenie();
    return 0;
}

// Sets up the additions, then plays the original game.
int hra() {
    if (con::options().classic) return main();
    con::set_key_hook(klaves);
    // The save is read only by a game that plays: a program that refuses its
    // terminal leaves no trace in the state folder.
    priprav_ulozenie();
    main();
    uloz_koniec();
    return 0;
}

}  // namespace kalmir
