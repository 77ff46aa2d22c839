/*
 * Hints (F3): what to do next on the road to the friends' money, from a
 * gentle nudge to the plain step.
 *
 * The road is a chain of steps in the order the story allows them. Which
 * step the player stands at is read from the story itself, never from
 * anything the hints keep: the counters of `sprava`, the messages waiting on
 * the answering machine, and the notebook, which holds what the lines and
 * desks showed (the calls that move no counter: IBM's doorman, a record
 * card, the post office's reply, the account on GUS TREMAINE's line, the
 * doorman's O.K. to his password). A step half done is a step of its own, so
 * that the hints move on with every call that moves the story. A hint names
 * a person, a password, a record or an account only once the game has shown
 * it; phone numbers, which directory assistance gives anybody, and the
 * password that the player must work out (the doorman's) are the plain
 * step's to give. While the player stands at the ministry's prompt the
 * hints explain its code first, whatever the step. A step whose clue came
 * once only (a message, what someone said the first time) also has the
 * advice for a clue that was missed: the notebook (F2) when it holds the
 * clue, otherwise that the step's last hint tells it.
 *
 * The window shows one hint of the current step: at first the gentlest,
 * then one more at each Enter or F3; `hints_seen` keeps how many of each step
 * the player has seen, so the window opens again at the last one. It says
 * how many hints remain, and any other key closes it. Reading hints changes
 * nothing of the story: no counter, no message, no draw of the random
 * source, no pause and no tone; the screen, the console's window, colour,
 * cursor and cursor shape are as before when it closes, and the hints read
 * at a menu wait are saved with the story then. While it is open, its text
 * is also offered to the host's screen reader (the page's).
 *
 * The rows of `hints_seen` are kept in saves: a row keeps its step and never
 * has fewer hints than a save may have read of it, and new steps take rows
 * of their own.
 */
#include "extras/hints.h"

#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>

#include "console/console.h"
#include "console/screen.h"
#include "extras/popup.h"
#include "game/kalmir.h"
#include "extras/language.h"
#include "extras/notebook.h"
#include "extras/save.h"
#include "extras/story.h"
#include "winlib/winlib.h"

namespace kalmir {

using namespace con;

unsigned char hints_seen[kSteps];

namespace {

// The steps, in the order of the road. Rows 0 to 21 are the steps that the
// first saves knew; the steps split off them since follow from row 22.
enum Krok {
    kInfo,          // the first call to directory assistance
    kOdkazRupert,   // RUPERT's message waits
    kRupert,        // RUPERT with his password
    kMilanZle,      // MILAN with a wrong password
    kOdkazMilan,    // the message with MILAN's password waits
    kMilan,         // MILAN with his password
    kVratnik,       // IBM, where the doorman gives his name
    kOdkazVratnik,  // the doorman's record number waits
    kSef,           // the doorman's card at the ministry; a wrong password on his line
    kOdkazHeslo,    // RUPERT's message with the doorman's password waits
    kLucas,         // the doorman's line, his boss's card seen: password and name
    kAlias,         // the thief asked for at directory assistance
    kOdkazAlias,    // the message with the thief's new name waits
    kRosa,          // ROSA NELL as MILAN ORR
    kFred,          // the post office, about GUS TREMAINE
    kCakaj,         // more calls to directory assistance
    kOdkazKarta,    // the thief's record number waits
    kKip,           // the thief's card at the ministry
    kFredKip,       // FRED as KIP DROSTOV
    kBanka,         // the account number from GUS TREMAINE's line
    kVyhra,         // the money is the friends'
    kPrehra,        // the money went elsewhere
    kVratnikMeno,   // the doorman's name known: directory assistance about him
    kSefKarta,      // the doorman's card seen: a wrong password on his line
    kLucasKarta,    // the doorman's password known, his card not seen
    kLucasMeno,     // the doorman's line took the password, not the name
    kAliasCakaj,    // the thief asked for: more calls to directory assistance
    kFredVola,      // the post office's reply: FRED as GLEN KESLER
    kKipJones,      // the thief's card seen: Jones Electronics
    kKipMeno,       // FRED's card seen: KIP as FRED BURR
    kBankaPrevod,   // the thief's account known: the transfer
    kMinisterstvo,  // at the ministry's prompt: its code
    kPocet
};

// The window stands low on the screen, so that what a line shows at its top
// (the ministry's code) stays in sight. Every hint line fits it with a column
// to spare; a hint has at most kViewRows lines, from the area's second row,
// and below them stand the count of the hints that remain and the keys.
constexpr int kX0 = 13, kY0 = 13, kX1 = 67, kY1 = 21;
constexpr int kWidth = kX1 - kX0;  // the longest line: one column short of the area
constexpr int kViewRows = kY1 - kY0 - 3;

// Messages waiting on the machine say the same to every step that waits for one.
constexpr const char* kOdkaz[] = {
    N_(" Menu hlasi: Zaznamenany odkaz ! Niekto ti nechal\n\r"
       " spravu na odkazovaci."),
    N_(" V menu stlac O. Odkazovac prehra kazdy odkaz len\n\r"
       " raz, ale zapisnik (F2) si ho zapamata."),
};

// The ministry and its entry code, said at more than one step.
constexpr const char* kMinistry =
    N_(" Ministerstvo vnutra ma cislo 777-777 (aj to vedia\n\r"
       " informacie). Ku kartoteke ta pusti az po vstupnom\n\r"
       " hesle podla kodu.");
constexpr const char* kKodPismena =
    N_(" Vstupne heslo: cisla kodu su pismena, 10 je a,\n\r"
       " 11 je b ... 35 je z. Pis ich malymi pismenami.");
constexpr const char* kKodRad =
    N_(" Kod je rad cisel od 10 do 35. Kazde cislo znamena\n\r"
       " jedno pismeno.");
constexpr const char* kKodCifry =
    N_(" Su to cifry, ako ked sa za deviatkou pocita dalej\n\r"
       " pismenami: 10 je a, 11 je b, 12 je c ... 35 je z.");
constexpr const char* kKodPriklad =
    N_(" Heslo pis malymi pismenami, bez ciarok: kod\n\r"
       " 10,11,12,13,14. znamena abcde. Kazdy hovor ma iny\n\r"
       " kod; ked sa pomylis, zavolaj znova.");
// Any wrong password on the doorman's line moves the story on.
constexpr const char* kHocijake =
    N_(" Vratnikovo heslo zatial nepoznas. Nevadi: aj zle\n\r"
       " heslo na jeho linke posunie pribeh dalej.");
constexpr const char* kRiver =
    N_(" Zavolaj vratnikovi (824-335), ako heslo zadaj\n\r"
       " RIVER a ako meno GLEN DEXTER.");

constexpr const char* kInfoR[] = {
    N_(" Zacni telefonom. V zozname (Z v menu) su len\n\r"
       " styri cisla, ale jedno z nich ti povie cisla\n\r"
       " vsetkych ostatnych."),
    N_(" Informacie (111-111) poznaju cisla ludi aj firiem.\n\r"
       " Opytaj sa ich na kohokolvek."),
    N_(" V menu stlac T, vytoc 111-111 a zadaj napriklad\n\r"
       " meno RUPERT SLADE. Potom sleduj, co ti pribudne\n\r"
       " na odkazovaci."),
};

constexpr const char* kRupertR[] = {
    N_(" RUPERT ma pre teba novinky. Jeho cislo mas\n\r"
       " v telefonnom zozname."),
    N_(" Jeho linka chce heslo. Povedal ti ho v odkaze."),
    N_(" Zavolaj RUPERTOVI (812-224) a ako heslo zadaj\n\r"
       " GALLOP."),
};

constexpr const char* kMilanZleR[] = {
    N_(" RUPERT radi, aby si sa spytal MILANA. Jeho cislo\n\r"
       " mas v zozname."),
    N_(" MILANOVO heslo nepoznas. Nevadi: skus hocijake.\n\r"
       " Priatelia sa o tom dozvedia."),
    N_(" Zavolaj MILANOVI (243-815) a zadaj hocijake heslo.\n\r"
       " Po hovore ti RUPERT odkaze to spravne."),
};

constexpr const char* kMilanR[] = {
    N_(" RUPERT ti odkazal heslo MILANOVEJ linky."),
    N_(" Zavolaj MILANOVI (243-815) a zadaj heslo PLOVER."),
};

constexpr const char* kVratnikR[] = {
    N_(" Nielen priatelia vedia vela, aj firmy. Ich cisla\n\r"
       " maju informacie."),
    N_(" Sedis pri IBM-PC. Co keby si zavolal firme IBM ?"),
    N_(" V IBM je pokazeny vstupny pocitac, tak ta prepoja\n\r"
       " na vratnika. Zapamataj si, ako sa vola."),
    N_(" Zavolaj IBM (233-482) a zapamataj si meno\n\r"
       " vratnika, ku ktoremu ta prepoja."),
};

constexpr const char* kVratnikMenoR[] = {
    N_(" Vratnik z IBM sa predstavil menom; mas ho\n\r"
       " v zapisniku (F2). Informacie poznaju aj ludi."),
    N_(" Opytaj sa na neho informacii: mozno sa o tom\n\r"
       " dozvedia aj tvoji priatelia."),
    N_(" Na informaciach (111-111) zadaj meno vratnika,\n\r"
       " RKMED RMAXML."),
};

constexpr const char* kSefR[] = {
    N_(" MILAN ti odkazal cislo z kartoteky ministerstva.\n\r"
       " LUCAS, o ktorom hovori, je vratnik z IBM."),
    kHocijake,
    kMinistry,
    kKodRad,
    kKodCifry,
    kKodPriklad,
    N_(" Na ministerstve (777-777) zadaj heslo podla kodu\n\r"
       " a cislo UE 06506839: na karte je meno vratnikovho\n\r"
       " sefa. Potom zavolaj vratnikovi (824-335) a skus\n\r"
       " hocijake heslo."),
};

constexpr const char* kSefKartaR[] = {
    N_(" Karta ti prezradila meno vratnikovho sefa. Teraz\n\r"
       " zavolaj samotnemu vratnikovi."),
    kHocijake,
    N_(" Zavolaj vratnikovi (824-335) a zadaj hocijake\n\r"
       " heslo."),
};

constexpr const char* kLucasR[] = {
    N_(" RUPERT zistil vratnikovo heslo: rieka. Linka ho\n\r"
       " vsak neberie."),
    N_(" Nezabudni, kde sa pribeh odohrava: v Amerike."),
    N_(" Heslo je anglicke slovo: preklad slova rieka."),
    N_(" Po hesle sa linka pyta na meno. Vratnik hovori\n\r"
       " len so svojim sefom; jeho meno je na vratnikovej\n\r"
       " karte na ministerstve."),
    kRiver,
};

constexpr const char* kLucasKartaR[] = {
    N_(" Vratnik hovori len so svojim sefom: po hesle sa\n\r"
       " linka pyta na sefovo meno. Kto je jeho sef ?"),
    N_(" Sefa menuje vratnikova karta v kartoteke\n\r"
       " ministerstva; jej cislo ti odkazal MILAN."),
    N_(" Na ministerstve (777-777) zadaj heslo podla kodu\n\r"
       " (F3 pri kode ho vysvetli) a cislo UE 06506839."),
};

constexpr const char* kLucasMenoR[] = {
    N_(" Linka vzala heslo: teraz chce meno. Vratnik\n\r"
       " hovori len so svojim sefom."),
    N_(" Meno sefa je na vratnikovej karte z ministerstva;\n\r"
       " mas ju v zapisniku (F2)."),
    kRiver,
};

constexpr const char* kAliasR[] = {
    N_(" Vratnik povedal sefovi, ze si GLEN KESLER zmenil\n\r"
       " meno. Kto by mohol vediet, ako sa vola teraz ?"),
    N_(" RUPERT a MILAN patraju s tebou. Daj im vediet,\n\r"
       " koho hladas: opytaj sa na zlodeja informacii."),
    N_(" Ked sa na zlodeja opytas, priatelia sa to dozvedia;\n\r"
       " odkaz s novym menom pride po tvojom stvrtom\n\r"
       " hovore s informaciami."),
    N_(" Zavolaj na informacie (111-111) a zadaj meno\n\r"
       " GLEN KESLER."),
};

constexpr const char* kAliasCakajR[] = {
    N_(" Priatelia uz vedia, koho hladas. Odkaz s novym\n\r"
       " menom pride az po tvojom stvrtom hovore\n\r"
       " s informaciami."),
    N_(" Zavolaj na informacie (111-111) znova; teraz uz\n\r"
       " nezalezi, na koho sa opytas."),
};

constexpr const char* kRosaR[] = {
    N_(" MILAN hovoril o spojke z posty, ROSE NELL. Ta ma\n\r"
       " este co povedat."),
    N_(" S tebou ROSA hovorit nebude: pozna len MILANA\n\r"
       " a RUPERTA. Jej cislo maju informacie."),
    N_(" Zavolaj ROSE NELL (215-825) a ako meno zadaj\n\r"
       " MILAN ORR."),
};

constexpr const char* kFredR[] = {
    N_(" ROSA robi na poste a dala MILANOVI svoju novu\n\r"
       " klapku. Posta vie, kto kam telefonuje."),
    N_(" Na poste odpovedz na otazku ano (a) a zadaj\n\r"
       " ROSINU klapku: ROSA ta bude pokladat za MILANA."),
    N_(" Opytaj sa jej na noveho GLENA: zadaj meno\n\r"
       " GUS TREMAINE."),
    N_(" Na poste (222-333): ano (a), klapka 970, meno\n\r"
       " GUS TREMAINE."),
};

constexpr const char* kFredVolaR[] = {
    N_(" GUS TREMAINE, teda sam GLEN, casto vola na cislo\n\r"
       " 245-835. Kto ho tam pozna ?"),
    N_(" Tam ho poznaju ako GLENA. Zavolaj na 245-835\n\r"
       " a vydavaj sa za GLENA."),
    N_(" Zavolaj na 245-835 a ako meno zadaj GLEN KESLER."),
};

constexpr const char* kCakajR[] = {
    N_(" Priatelia hladaju o zlodejovi dalsie spravy.\n\r"
       " Daj im trochu casu."),
    N_(" Volaj na informacie (111-111), kym ti MILAN nieco\n\r"
       " neodkaze; na koho sa opytas, nezalezi."),
};

constexpr const char* kKipR[] = {
    N_(" MILAN ti poslal zlodejovo evidencne cislo. Na\n\r"
       " ministerstve ti k nemu ukazu kartu."),
    kMinistry,
    kKodPismena,
    kKodPriklad,
    N_(" Na ministerstve (777-777) zadaj heslo podla kodu\n\r"
       " a cislo KH 89627840."),
};

constexpr const char* kKipJonesR[] = {
    N_(" Zlodejova karta menuje jeho priatela FRED BURR:\n\r"
       " pracuje vo firme Jones Electronics."),
    N_(" Firma ti k cislu zamestnanca z karty ukaze\n\r"
       " dalsiu kartu, kolkokrat chces; jej cislo maju\n\r"
       " informacie."),
    N_(" Zavolaj Jones Electronics (244-445) a zadaj\n\r"
       " cislo CU 9557."),
};

constexpr const char* kKipMenoR[] = {
    N_(" Na karte zamestnanca je priezvisko FREDOVHO\n\r"
       " kolegu: je to KIP, o ktorom hovoril FRED."),
    N_(" KIPOVO cislo ti daju informacie, ked zadas cele\n\r"
       " meno, KIP DROSTOV. KIP veri len FREDOVI."),
    N_(" Zavolaj KIPOVI (881-932) a predstav sa ako\n\r"
       " FRED BURR."),
};

constexpr const char* kFredKipR[] = {
    N_(" KIP ti ako FREDOVI prezradil heslo zlodejovho\n\r"
       " konta. Chyba este cislo konta."),
    N_(" FRED povedal, ze GLEN zmenil konto. KIPOVI by\n\r"
       " FRED povedal, co vie."),
    N_(" Zavolaj FREDOVI (245-835) a predstav sa ako\n\r"
       " KIP DROSTOV."),
};

constexpr const char* kBankaR[] = {
    N_(" FRED povedal, ze GLEN ma konto ulozene pod cislom\n\r"
       " informacie. Ktora linka sa pyta na cislo\n\r"
       " informacie ?"),
    N_(" Linka GLENOVHO noveho mena, GUS TREMAINE. Jej\n\r"
       " cislo maju informacie."),
    N_(" Zadaj tam cislo informacie, ktore spomenul FRED."),
    N_(" Zavolaj na linku GUS TREMAINE (987-789) a zadaj\n\r"
       " cislo informacie 2014."),
};

constexpr const char* kBankaPrevodR[] = {
    N_(" Linka GUS TREMAINE ti dala cislo zlodejovho\n\r"
       " konta. Heslo k nemu ti prezradil KIP."),
    N_(" V banke (244-442) vyber zlodejovo konto s jeho\n\r"
       " heslom a peniaze preved na konto priatelov s ich\n\r"
       " heslom: oboje ti povedal RUPERT pri prvom hovore."),
    N_(" Banka (244-442): konto EEX 498269, heslo FLINT,\n\r"
       " previest na TNV 13397 s heslom LANTERNS."),
};

constexpr const char* kVyhraR[] = {
    N_(" Dokazal si to: peniaze su na konte priatelov.\n\r"
       " Ziadnu dalsiu radu uz nepotrebujes."),
};

constexpr const char* kPrehraR[] = {
    N_(" Priatelia peniaze nedostali: pocita sa ich konto\n\r"
       " aj ich heslo. Nabuduce peniaze preved na\n\r"
       " TNV 13397 s heslom LANTERNS."),
};

// At the ministry's prompt: the code first; then the record number that the
// story stands at (nullptr: see record_hint).
constexpr const char* kMinisterstvoR[] = {kKodPismena, kKodPriklad, nullptr};

// The record number to ask the ministry for: the doorman's, the thief's, or
// none yet.
constexpr const char* kZaznamVratnik =
    N_(" Po hesle zadaj evidencne cislo vratnika,\n\r"
       " UE 06506839.");
constexpr const char* kZaznamZlodej =
    N_(" Po hesle zadaj zlodejovo evidencne cislo,\n\r"
       " KH 89627840.");
constexpr const char* kZaznamZiadny =
    N_(" Zatial tu nemas co hladat: evidencne cislo, ktore\n\r"
       " potrebujes, ti este niekto posle.");
constexpr const char* kZaznamy[] = {kZaznamVratnik, kZaznamZlodej, kZaznamZiadny};

// The advice for a missed clue: the notebook holds it (kInNotebook), or it
// is gone and the step's last hint tells it (kLost).
constexpr const char* kInNotebook =
    N_(" Ak si to prehliadol, nevadi: co ti kto povedal,\n\r"
       " mas zapisane v zapisniku. Stlac F2.");
constexpr const char* kLost =
    N_(" Ak si to prehliadol: odkaz ani prvy hovor sa\n\r"
       " neopakuje. Co v nom bolo, ti povie posledna rada.");

struct Step {
    int krok;                 // the step, for the check that the table is in order
    const char* const* rady;  // gentle to plain
    std::size_t pocet;        // how many, as the compiler counts them
    int text;                 // the story text, shown once only, whose clue the step
                              // needs (-1: none); the advice for a missed one comes
                              // before the plain hint
};

constexpr Step kStepTable[] = {
    {kInfo, kInfoR, std::size(kInfoR), -1},
    {kOdkazRupert, kOdkaz, std::size(kOdkaz), -1},
    {kRupert, kRupertR, std::size(kRupertR), kRupertsPassword},
    {kMilanZle, kMilanZleR, std::size(kMilanZleR), -1},
    {kOdkazMilan, kOdkaz, std::size(kOdkaz), -1},
    {kMilan, kMilanR, std::size(kMilanR), kMilansPassword},
    {kVratnik, kVratnikR, std::size(kVratnikR), -1},
    {kOdkazVratnik, kOdkaz, std::size(kOdkaz), -1},
    {kSef, kSefR, std::size(kSefR), kDoormansNumber},
    {kOdkazHeslo, kOdkaz, std::size(kOdkaz), -1},
    {kLucas, kLucasR, std::size(kLucasR), kDoormansPassword},
    {kAlias, kAliasR, std::size(kAliasR), -1},
    {kOdkazAlias, kOdkaz, std::size(kOdkaz), -1},
    {kRosa, kRosaR, std::size(kRosaR), -1},
    {kFred, kFredR, std::size(kFredR), kRosasExtension},
    {kCakaj, kCakajR, std::size(kCakajR), -1},
    {kOdkazKarta, kOdkaz, std::size(kOdkaz), -1},
    {kKip, kKipR, std::size(kKipR), kThiefsNumber},
    {kFredKip, kFredKipR, std::size(kFredKipR), -1},
    {kBanka, kBankaR, std::size(kBankaR), kFredsAnswer},
    {kVyhra, kVyhraR, std::size(kVyhraR), -1},
    {kPrehra, kPrehraR, std::size(kPrehraR), -1},
    {kVratnikMeno, kVratnikMenoR, std::size(kVratnikMenoR), -1},
    {kSefKarta, kSefKartaR, std::size(kSefKartaR), -1},
    {kLucasKarta, kLucasKartaR, std::size(kLucasKartaR), kDoormansNumber},
    {kLucasMeno, kLucasMenoR, std::size(kLucasMenoR), -1},
    {kAliasCakaj, kAliasCakajR, std::size(kAliasCakajR), -1},
    {kFredVola, kFredVolaR, std::size(kFredVolaR), -1},
    {kKipJones, kKipJonesR, std::size(kKipJonesR), -1},
    {kKipMeno, kKipMenoR, std::size(kKipMenoR), -1},
    {kBankaPrevod, kBankaPrevodR, std::size(kBankaPrevodR), kRupertsBriefing},
    {kMinisterstvo, kMinisterstvoR, std::size(kMinisterstvoR), -1},
};

static_assert(std::size(kStepTable) == kPocet, "one row of hints for every step");
static_assert(std::size(kStepTable) <= kSteps, "hints_seen has room for every step");

// True when row i of the table is step i's.
constexpr bool in_order() {
    for (std::size_t i = 0; i < std::size(kStepTable); ++i)
        if (kStepTable[i].krok != static_cast<int>(i)) return false;
    return true;
}
static_assert(in_order(), "the rows of hints stand in the order of the steps");

// The number of lines of text t, or a number too large for any window when
// one of them is wider than the window allows.
constexpr int row_count(const char* t) {
    int n = 1, dlzka = 0;
    for (const char* p = t; *p != '\0'; ++p) {
        if (*p == '\n') {
            ++n;
            dlzka = 0;
        } else if (*p != '\r' && ++dlzka > kWidth) {
            return kViewRows + 1;
        }
    }
    return n;
}

// True when every hint of the table fits, the record numbers and the advice
// for a missed clue with them.
constexpr bool all_fit() {
    for (const Step& r : kStepTable)
        for (std::size_t i = 0; i < r.pocet; ++i)
            if (r.rady[i] != nullptr && row_count(r.rady[i]) > kViewRows) return false;
    for (const char* t : kZaznamy)
        if (row_count(t) > kViewRows) return false;
    return row_count(kInNotebook) <= kViewRows && row_count(kLost) <= kViewRows;
}
static_assert(all_fit(), "every hint fits the window");

// True when story text n waits on the answering machine, as the game
// recorded it.
bool waiting(int n) {
    for (int i = 1; i <= odkaz && i < static_cast<int>(std::size(textodk)); ++i)
        if (std::strncmp(textodk[i], texty[n], sizeof textodk[i] - 1) == 0) return true;
    return false;
}

// True when the notebook holds an entry from `place` with `stopa` in it.
bool noted_at(const char* place, const char* stopa) {
    for (const Entry& z : notebook)
        if (z.place == place && z.text.find(stopa) != std::string::npos) return true;
    return false;
}

// True when the notebook holds story text n as the game showed it, in the
// original or in the language in force.
bool shown(int n) {
    for (const Entry& z : notebook)
        if (z.text == texty[n] || z.text == _(texty[n])) return true;
    return false;
}

// True when the player stands at a prompt of the ministry: its number dialled,
// and over the number box and the ministry's window the prompt's box.
bool at_ministry_prompt() { return dialled_line() == kMinistryLine && win::wlast() >= 3; }

// The record number the ministry is to be asked for: the doorman's until
// his card was seen, then the thief's, each once its number was heard.
const char* record_hint() {
    if (shown(kDoormansNumber) && !shown(kDoormansCard)) return kZaznamVratnik;
    if (shown(kThiefsNumber) && !shown(kThiefsCard)) return kZaznamZlodej;
    return kZaznamZiadny;
}

// The step the story stands at: the first of the road not yet done, and
// of it the piece not yet done.
int step() {
    const short* s = sprava;
    if (koniec == 1) return kVyhra;
    if (koniec != 0) return kPrehra;
    if (at_ministry_prompt()) return kMinisterstvo;
    if (s[kInformCalls] < 1 && s[kRupertReport] < 2) return kInfo;
    if (s[kRupertReport] < 2) return waiting(kRupertsPassword) ? kOdkazRupert : kRupert;
    if (s[kMilanReminder] < 2 && s[kMilanReport] < 2) return kMilanZle;
    if (s[kMilanReport] < 2) return waiting(kMilansPassword) ? kOdkazMilan : kMilan;
    if (s[kDoormanAsked] < 1) return noted_at(titul::ibm, "") ? kVratnikMeno : kVratnik;
    if (s[kDoormansLetter] < 1) {
        // The doorman's line noted nothing but the O.K. to a password.
        const bool vzal = noted_at(titul::lucas, "");
        if (waiting(kDoormansNumber)) return kOdkazVratnik;
        if (s[kDoormanRefused] < 1 && !vzal) return shown(kDoormansCard) ? kSefKarta : kSef;
        if (waiting(kDoormansPassword) || waiting(kFromAmerica)) return kOdkazHeslo;
        if (!shown(kDoormansCard)) return kLucasKarta;
        return vzal ? kLucasMeno : kLucas;
    }
    if (s[kDoormansLetter] < 2) return s[kThiefAsked] < 1 ? kAlias : kAliasCakaj;
    if (s[kFredAsThief] < 1 && waiting(kThiefsAlias)) return kOdkazAlias;
    if (s[kRosaAsMilan] < 1) return kRosa;
    if (s[kFredAsThief] < 1)
        return noted_at(titul::posta, info[kFredLine].telef) ? kFredVola : kFred;
    if (s[kThiefNumberSent] < 1) return kCakaj;
    if (s[kKipsLetter] < 1) {
        if (waiting(kThiefsNumber)) return kOdkazKarta;
        if (shown(kFredsCard)) return kKipMeno;
        return shown(kThiefsCard) ? kKipJones : kKip;
    }
    if (s[kFredToldKip] < 1) return kFredKip;
    return noted_at(titul::gus, kThiefsAccount) ? kBankaPrevod : kBanka;
}

// Where the advice for a missed clue stands among step k's hints (-1: none).
int missed(int k) {
    const Step& r = kStepTable[k];
    return r.text >= 0 ? static_cast<int>(r.pocet) - 1 : -1;
}

// Hint i of step k (0 the gentlest), in the language in force.
std::string hint_text(int k, int i) {
    const Step& r = kStepTable[k];
    const int m = missed(k);
    if (i == m) return _(shown(r.text) ? kInNotebook : kLost);
    if (m >= 0 && i > m) i -= 1;
    return _(r.rady[i] != nullptr ? r.rady[i] : record_hint());
}

// The window's text: hint i of step k from the area's second row, then how
// many remain and the keys. The same text, line by line, goes to the host's
// screen reader.
int show_hint(int k, int i) {
    const std::string t = hint_text(k, i);
    const int zostava = hint_count(k) - 1 - i;
    const std::string kolko = zostava > 0 ? _(" Zostavajuce rady: ") + std::to_string(zostava)
                                          : _(" Toto je posledna rada.");
    const char* klavesy = zostava > 0 ? _(" Enter alebo F3: dalsia rada    Esc: spat do hry")
                                      : _(" Esc: spat do hry");
    clrscr();
    cprintf("\n%s", t.c_str());
    gotoxy(1, kY1 - kY0);
    cprintf("%s", kolko.c_str());
    gotoxy(1, kY1 - kY0 + 1);
    cprintf("%s", klavesy);
    std::string nahlas = std::string(_("Napoveda")) + "\n";
    for (char c : t + "\n" + kolko + "\n" + klavesy)
        if (c != '\r') nahlas += c;
    show_text(nahlas.c_str());
    return 0;
}

// Reads the window's keys: Enter and F3 show one more hint of step k while
// there is one; any other key closes. The hints seen are noted in hints_seen.
int read_hints(int k) {
    const int n = hint_count(k);
    if (hints_seen[k] < 1) hints_seen[k] = 1;
    if (hints_seen[k] > n) hints_seen[k] = static_cast<unsigned char>(n);
    for (;;) {
        show_hint(k, hints_seen[k] - 1);
        int c = getch();
        if (c == 0) c = 256 + getch();  // an extended key, F3 among them
        if (c != kEnter && c != 256 + kF3) return 0;
        if (hints_seen[k] < n) hints_seen[k] += 1;
    }
}

}  // namespace

// How many hints step k has (0 when there is no step k).
int hint_count(int k) {
    if (k < 0 || k >= static_cast<int>(std::size(kStepTable))) return 0;
    return static_cast<int>(kStepTable[k].pocet) + (kStepTable[k].text >= 0 ? 1 : 0);
}

// F3: the hints' window over whatever the screen shows; the console is
// given back exactly as it was.
int show_hints() {
    if (win::wlast() >= win::kWindows) return 0;  // no room on the stack: F3 does nothing
    const int k = step();
    open_popup(kX0, kY0, kX1, kY1, 0x1F, 0x1E, _("Napoveda"));
    read_hints(k);
    close_popup();
    save_hints();
    return 0;
}

}  // namespace kalmir
