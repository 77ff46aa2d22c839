/*
 * KALMIR, the original game module: its state, its texts and its functions.
 *
 * The whole state of a game is the seven static variables below. They are set
 * up by their initial values when the program starts and the game never
 * resets or saves them: every run of the original begins the story afresh.
 * (Beyond the original, extras/save.cpp saves them at the menu's waits and
 * puts a saved story back after the introduction, and extras/reset.cpp puts
 * them back to their initial values through zaciatok for a new round after
 * an ending; the original reaches the additions only through game/seam.h.) The menu, the
 * dialling and the sixteen lines read and write them directly.
 *
 * Every function returns an int; only koncit and nacitaj say something with
 * it. Each line of the telephone is one function without arguments.
 *
 * The Slovak names a maintainer meets, in English:
 *   sprava       a story counter ("report"); sprava[1] counts the calls to directory assistance
 *   odkaz        the answering machine: its count of waiting messages ("message")
 *   textodk      the text of a waiting message
 *   texty        the story texts
 *   info         the directory
 *   koniec       the ending
 *   cislo        the number dialled
 *   nahraj       records a message ("record")
 *   zvonit       rings the line ("to ring")
 *   pockaj       the " Moment !" pop-up ("wait")
 *   otazka       asks a question
 *   nahoda       a random draw ("chance")
 *   telefon      a call, from the number box
 *   nacitaj      reads the number ("read in")
 *   vytacaj      dials a digit's pulses
 *   obsadene     the busy signal ("engaged")
 *   uvod         the introduction
 *   zoznam       the phone book ("list")
 *   zaznam       plays the messages ("record")
 *   koncit       asks whether to quit
 *   skonci       shows the ending
 *   meno, heslo  a name, a password
 *   klapka       an extension
 *   linky        the private lines
 *   urady        the offices: post, ministry, firms
 *   slepe        the lines that lead nowhere ("blind")
 *   banka, posta the bank, the post office
 *   stav         the state
 *   inform       directory assistance ("information")
 *   zaciatok     the state as at the start ("beginning")
 *   titul        a window's title
 *
 * The files of game/, by what they hold:
 *   kalmir.h     this header: the state, the texts, the functions
 *   seam.h       what the original calls of the additions (the seam)
 *   stav.cpp     the state's variables, their start, the directory, the
 *                windows' titles and the answering machine's recording
 *   menu.cpp     the start, the introduction, the menu, the phone book, the
 *                playback, the question before quitting and the ending
 *   telefon.cpp  a call: the number box, the routing, the ringing, the busy
 *                signal, " Moment !" and the lines' questions
 *   inform.cpp   directory assistance, 111-111
 *   linky.cpp    the private lines
 *   urady.cpp    the offices: the post office, the ministry, the firms
 *   slepe.cpp    the lines that lead nowhere
 *   banka.cpp    the bank, where the game is decided
 *   texty.cpp    the story texts
 */
#pragma once

namespace kalmir {

// One row of the directory: the name in upper case and the number "ddd-ddd".
struct SINFO {
    char meno[30];
    char telef[8];
};

extern short sprava[20];             // story counters
extern short odkaz;                  // waiting messages; also the newest one's slot
extern char textodk[10][501];        // the answering machine's slots (0 unused)
extern const char* const texty[50];  // the story texts, 0 to 30
extern const SINFO info[25];         // the directory, rows 1 to 16 in use
extern short koniec;                 // 0 running, 1 the winning end, 2 the other
extern char cislo[8];                // the number dialled last

// Records story text n on the answering machine.
int nahraj(int n);

// Puts the seven variables back at the values that every story starts with,
// their initial values in stav.cpp (the counters all 0 but [2] and [4],
// which are 1; the machine empty, every slot all NUL; no ending; no number
// dialled): what a new round of the additions begins with.
int zaciatok();

// The titles of the windows, defined once in stav.cpp. The notebook takes
// a line's title as the place its entries come from, so whoever reads the
// notebook by place reads these same names.
namespace titul {
extern const char milan[], rupert[], rosa[], fred[], kip[], lucas[];  // the private lines
extern const char posta[], ministerstvo[], jones[], gus[];            // the record desks
extern const char banka[], inform[], ibm[], sierra[], waldo[], tervona[];
extern const char informacie[];  // directory assistance as a place of the notebook
extern const char zaznam[];      // the answering machine's window, and its place
extern const char menu[], zoznam[];
extern const char cislo[];  // the number box of a call
}  // namespace titul

// Start, menu and the screens of the menu.
int main();
int uvod();
int menu();
int zoznam();
int zaznam();
int koncit();
int skonci();

// A call: dialling, routing, ringing, busy signal, the " Moment !" pop-up.
int telefon();
int nacitaj();
int vytacaj(int poc);
int zvonit();
int obsadene();
int pockaj(int x, int y, int pause);
// The pause of pockaj that is drawn at random, 2000 to 3000 ms.
constexpr int kNahodne = -1;

// Asks one question the way every line does: whole screen, cursor at (x, y)
// shown, the prompt box, cursor hidden, the line's own window (x0..y1) again.
int otazka(char* buf, int l, const char* msg, int x, int y, int x0, int y0, int x1, int y1);

// Draws r * m / 32767 + base with the next number of the random source.
int nahoda(int m, int base);

// The sixteen lines.
int milan();
int rupert();
int inform();
int banka();
int rosa();
int posta();
int fred();
int ministerstvo();
int gus();
int jones();
int kip();
int sierra();
int ibm();
int lucas();
int waldo();
int tervona();

}  // namespace kalmir
