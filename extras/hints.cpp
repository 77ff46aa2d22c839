/*
 * Hints (F3): what to do next on the road to the friends' money, from a
 * gentle nudge to the plain step.
 *
 * The road is a chain of steps in the order the story allows them. Which
 * step the player stands at is read from the story itself: the counters of
 * `sprava` and the messages waiting on the answering machine, never from
 * anything the hints keep. Some calls leave no trace in the story (IBM, the
 * ministry, the post office, Jones Electronics, GUS TREMAINE's line); such a
 * call is one step together with the next call that does leave one, and the
 * step's hints lead through both. A step whose clue came once only (a
 * message, a first letter) also has the advice for a clue that was missed:
 * the notebook (F2) when it holds the clue, otherwise where it can be had
 * again, or that its last hint tells it.
 *
 * The window shows one hint of the current step: at first the gentlest,
 * then one more at each Enter or F3; `hints_seen` keeps how many of each step
 * the player has seen, so the window opens again at the last one. It says
 * how many hints remain, and any other key closes it. Reading hints changes
 * nothing of the story: no counter, no message, no draw of the random
 * source, no pause and no tone; the screen, the console's window, colour,
 * cursor and cursor shape are as before when it closes. While it is open,
 * its text is also offered to the host's screen reader (the page's).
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
#include "winlib/winlib.h"

namespace kalmir {

using namespace con;

unsigned char hints_seen[kSteps];

namespace {

// The steps, in the order of the road.
enum Krok {
    kInfo,          // the first call to directory assistance
    kOdkazRupert,   // RUPERT's message waits
    kRupert,        // RUPERT with his password
    kMilanZle,      // MILAN with a wrong password
    kOdkazMilan,    // the message with MILAN's password waits
    kMilan,         // MILAN with his password
    kVratnik,       // IBM names its doorman; his record number asked for
    kOdkazVratnik,  // the doorman's record number waits
    kSef,           // the doorman's card at the ministry; a wrong password on his line
    kOdkazHeslo,    // RUPERT's message with the doorman's password waits
    kLucas,         // the doorman's line: password and the boss's name
    kAlias,         // the thief asked for at directory assistance
    kOdkazAlias,    // the message with the thief's new name waits
    kRosa,          // ROSA NELL in the name of MILAN ORR
    kFred,          // the post office; FRED BURR in the name of GLEN KESLER
    kCakaj,         // one more call to directory assistance
    kOdkazKarta,    // the thief's record number waits
    kKip,           // the thief's card, FRED's card, KIP in the name of FRED BURR
    kFredKip,       // FRED in the name of KIP DROSTOV
    kBanka,         // the account number from GUS TREMAINE's line; the transfer
    kVyhra,         // the money is the friends'
    kPrehra,        // the money went elsewhere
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
       " raz, tak ho citaj pozorne a zapis si, co v nom je."),
};

constexpr const char* kInfoR[] = {
    N_(" Zacni telefonom. V zozname (Z v menu) su len\n\r"
       " styri cisla, ale jedno z nich ti povie cisla\n\r"
       " vsetkych ostatnych."),
    N_(" Informacie (111-111) poznaju cisla ludi aj firiem.\n\r"
       " Opytaj sa ich na kohokolvek."),
    N_(" V menu stlac T, vytoc 111-111 a opytaj sa\n\r"
       " napriklad na RUPERT SLADE. Potom sleduj, co ti\n\r"
       " pribudne na odkazovaci."),
};

constexpr const char* kRupertR[] = {
    N_(" RUPERT ma pre teba novinky. Jeho cislo mas\n\r"
       " v telefonnom zozname."),
    N_(" Jeho linka chce heslo. To ti napisal v odkaze."),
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
    N_(" Zatial si volal len priatelom. Aj firmy vedia\n\r"
       " vela a ich cisla maju informacie."),
    N_(" Sedis pri IBM-PC. Co keby si zavolal firme IBM?"),
    N_(" V IBM je pokazeny vstupny pocitac, tak ta prepoja\n\r"
       " na vratnika. Zapamataj si jeho meno a opytaj sa\n\r"
       " na neho informacii."),
    N_(" Zavolaj IBM (233-482). Potom sa na informaciach\n\r"
       " (111-111) opytaj na vratnika RKMED RMAXML."),
};

constexpr const char* kSefR[] = {
    N_(" MILAN ti poslal cislo z kartoteky ministerstva.\n\r"
       " LUCAS, o ktorom pise, je vratnik z IBM."),
    N_(" Ministerstvo vnutra ma cislo 777-777 (aj to vedia\n\r"
       " informacie). Ku kartoteke ta pusti az po vstupnom\n\r"
       " hesle podla kodu."),
    N_(" Kod je rad cisel od 10 do 35. Kazde cislo stoji\n\r"
       " za jedno pismeno."),
    N_(" Su to cifry, ako ked sa za deviatkou pocita dalej\n\r"
       " pismenami: 10 je a, 11 je b, 12 je c ... 35 je z."),
    N_(" Heslo pis malymi pismenami, bez ciarok: kod\n\r"
       " 10,11,12,13,14. znamena abcde. Kazdy hovor ma iny\n\r"
       " kod; ked sa pomylis, zavolaj znova."),
    N_(" Na ministerstve (777-777) zadaj heslo podla kodu\n\r"
       " a cislo UE 06506839: na karte je meno vratnikovho\n\r"
       " sefa. Potom zavolaj vratnikovi (824-335) a skus\n\r"
       " hocijake heslo."),
};

constexpr const char* kLucasR[] = {
    N_(" RUPERT zistil vratnikovo heslo: rieka. Linka ho\n\r"
       " vsak neberie."),
    N_(" Nezabudni, kde sa pribeh odohrava: v Amerike."),
    N_(" Heslo je anglicke slovo: preklad slova rieka."),
    N_(" Po hesle sa linka pyta na meno. Vratnik hovori\n\r"
       " len so svojim sefom; jeho meno je na vratnikovej\n\r"
       " karte na ministerstve."),
    N_(" Zavolaj vratnikovi (824-335), ako heslo zadaj\n\r"
       " RIVER a ako meno GLEN DEXTER."),
};

constexpr const char* kAliasR[] = {
    N_(" Vratnik pise sefovi, ze si GLEN KESLER zmenil\n\r"
       " meno. Kto by mohol vediet, ako sa vola teraz?"),
    N_(" RUPERT a MILAN patraju s tebou. Daj im vediet,\n\r"
       " koho hladas: opytaj sa na zlodeja informacii."),
    N_(" Odkaz s novym menom pride az po tvojom stvrtom\n\r"
       " hovore s informaciami. Ak nepride, zavolaj im\n\r"
       " znova a opytaj sa hoci aj na niekoho ineho."),
    N_(" Zavolaj na informacie (111-111) a opytaj sa na\n\r"
       " GLEN KESLER. Kym odkaz nepride, volaj znova."),
};

constexpr const char* kRosaR[] = {
    N_(" MILAN pisal o spojke z posty, ROSE NELL. Ta ma\n\r"
       " este co povedat."),
    N_(" S tebou ROSA hovorit nebude: pozna len MILANA\n\r"
       " a RUPERTA. Jej cislo maju informacie."),
    N_(" Zavolaj ROSE NELL (215-825) a ako meno zadaj\n\r"
       " MILAN ORR."),
};

constexpr const char* kFredR[] = {
    N_(" ROSA robi na poste a dala MILANOVI svoju novu\n\r"
       " klapku. Posta vie, kto kam telefonuje."),
    N_(" Na poste (222-333) odpovedz a, zadaj ROSINU\n\r"
       " klapku a opytaj sa na noveho GLENA, GUS TREMAINE."),
    N_(" Ten, komu GUS TREMAINE telefonuje, nevie, ze si\n\r"
       " GLEN zmenil meno. Zavolaj mu v mene GLENA."),
    N_(" Na poste (222-333): a, klapka 970, meno GUS\n\r"
       " TREMAINE. Na cislo, ktore ti povie, zavolaj\n\r"
       " a predstav sa ako GLEN KESLER."),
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
    N_(" Vstupne heslo: cisla kodu su pismena, 10 je a,\n\r"
       " 11 je b ... 35 je z. Pis ich malymi pismenami."),
    N_(" Na karte je zlodejov priatel a jeho cislo\n\r"
       " zamestnanca. Jeho firma ti k tomu cislu ukaze\n\r"
       " dalsiu kartu, kolkokrat chces."),
    N_(" Na karte zamestnanca je priezvisko kolegu: je to\n\r"
       " KIP z FREDOVHO listu. Cislo ti daju informacie,\n\r"
       " ked povies cele meno. KIP veri len FREDOVI."),
    N_(" Ministerstvo (777-777): kod a KH 89627840. Jones\n\r"
       " Electronics (244-445): CU 9557. KIPOVI sa potom\n\r"
       " predstav ako FRED BURR."),
};

constexpr const char* kFredKipR[] = {
    N_(" KIP ti ako FREDOVI prezradil heslo zlodejovho\n\r"
       " konta. Chyba este cislo konta."),
    N_(" FRED pisal, ze GLEN zmenil konto. KIPOVI by FRED\n\r"
       " povedal, co vie."),
    N_(" Zavolaj FREDOVI (245-835) a predstav sa ako\n\r"
       " KIP DROSTOV."),
};

constexpr const char* kBankaR[] = {
    N_(" FRED pise, ze GLEN vedie konto ako cislo\n\r"
       " informacie. Ktora linka sa pyta na cislo\n\r"
       " informacie?"),
    N_(" Linka GLENOVHO noveho mena, GUS TREMAINE. Jej\n\r"
       " cislo maju informacie."),
    N_(" V banke (244-442) zadaj zlodejovo konto a heslo\n\r"
       " z KIPOVHO listu. Peniaze potom preved na konto\n\r"
       " priatelov s heslom z prveho RUPERTOVHO listu."),
    N_(" GUS TREMAINE (987-789): 2014 da EEX 498269.\n\r"
       " Banka (244-442): konto EEX 498269, heslo FLINT,\n\r"
       " previest na TNV 13397 s heslom LANTERNS."),
};

constexpr const char* kVyhraR[] = {
    N_(" Dokazal si to: peniaze su na konte priatelov.\n\r"
       " Ziadnu dalsiu radu uz nepotrebujes."),
};

constexpr const char* kPrehraR[] = {
    N_(" Peniaze odisli inam ako na konto priatelov.\n\r"
       " Nabuduce ich preved na TNV 13397 s heslom\n\r"
       " LANTERNS."),
};

// The advice for a missed clue: the notebook holds it (kInNotebook), or it
// is gone and the step's last hint tells it (kLost). A clue that can be
// had again has a text of its own step's, as the doorman's card (kCardAgain).
constexpr const char* kInNotebook =
    N_(" Ak si to prehliadol, nevadi: co ti kto povedal,\n\r"
       " mas zapisane v zapisniku. Stlac F2.");
constexpr const char* kLost =
    N_(" Ak si to prehliadol: odkazy a prve listy sa\n\r"
       " neopakuju. Co v nich bolo, ti povie posledna rada.");
constexpr const char* kCardAgain =
    N_(" Kartu ti ministerstvo ukaze znova, kolkokrat\n\r"
       " chces; meno sefa ti povie aj posledna rada.");

struct Step {
    int krok;                 // the step, for the check that the table is in order
    const char* const* rady;  // gentle to plain
    std::size_t pocet;        // how many, as the compiler counts them
    const char* stopa;        // the clue a missed message held (nullptr: none);
                              // the advice for it comes before the plain hint
    const char* inde;         // where that clue can be had again (nullptr: nowhere)
};

constexpr Step kStepTable[] = {
    {kInfo, kInfoR, std::size(kInfoR), nullptr, nullptr},
    {kOdkazRupert, kOdkaz, std::size(kOdkaz), nullptr, nullptr},
    {kRupert, kRupertR, std::size(kRupertR), "GALLOP", nullptr},
    {kMilanZle, kMilanZleR, std::size(kMilanZleR), nullptr, nullptr},
    {kOdkazMilan, kOdkaz, std::size(kOdkaz), nullptr, nullptr},
    {kMilan, kMilanR, std::size(kMilanR), "PLOVER", nullptr},
    {kVratnik, kVratnikR, std::size(kVratnikR), nullptr, nullptr},
    {kOdkazVratnik, kOdkaz, std::size(kOdkaz), nullptr, nullptr},
    {kSef, kSefR, std::size(kSefR), "UE 06506839", nullptr},
    {kOdkazHeslo, kOdkaz, std::size(kOdkaz), nullptr, nullptr},
    {kLucas, kLucasR, std::size(kLucasR), "GLEN DEXTER", kCardAgain},
    {kAlias, kAliasR, std::size(kAliasR), nullptr, nullptr},
    {kOdkazAlias, kOdkaz, std::size(kOdkaz), nullptr, nullptr},
    {kRosa, kRosaR, std::size(kRosaR), nullptr, nullptr},
    {kFred, kFredR, std::size(kFredR), "970", nullptr},
    {kCakaj, kCakajR, std::size(kCakajR), nullptr, nullptr},
    {kOdkazKarta, kOdkaz, std::size(kOdkaz), nullptr, nullptr},
    {kKip, kKipR, std::size(kKipR), "KH 89627840", nullptr},
    {kFredKip, kFredKipR, std::size(kFredKipR), nullptr, nullptr},
    {kBanka, kBankaR, std::size(kBankaR), "2014", nullptr},
    {kVyhra, kVyhraR, std::size(kVyhraR), nullptr, nullptr},
    {kPrehra, kPrehraR, std::size(kPrehraR), nullptr, nullptr},
};

static_assert(std::size(kStepTable) == kPocet, "one row of hints for every step");
static_assert(std::size(kStepTable) <= kSteps, "ukazane has room for every step");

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

// True when every hint of the table fits, the advice for a missed message
// with the notebook's and the other place's text together.
constexpr bool all_fit() {
    for (const Step& r : kStepTable) {
        for (std::size_t i = 0; i < r.pocet; ++i)
            if (row_count(r.rady[i]) > kViewRows) return false;
        if (r.inde != nullptr && row_count(kInNotebook) + row_count(r.inde) > kViewRows)
            return false;
    }
    return row_count(kInNotebook) <= kViewRows && row_count(kLost) <= kViewRows;
}
static_assert(all_fit(), "every hint fits the window");

// True when a message holding `stopa` waits on the answering machine.
bool waiting(const char* stopa) {
    for (int i = 1; i <= odkaz && i < static_cast<int>(std::size(textodk)); ++i)
        if (std::strstr(textodk[i], stopa) != nullptr) return true;
    return false;
}

// True when an entry of the notebook holds `stopa`.
bool noted(const char* stopa) {
    for (const Entry& z : notebook)
        if (z.text.find(stopa) != std::string::npos) return true;
    return false;
}

// The step the story stands at: the first of the road not yet done.
int step() {
    const short* s = sprava;
    if (koniec == 1) return kVyhra;
    if (koniec != 0) return kPrehra;
    if (s[1] < 1 && s[2] < 2) return kInfo;
    if (s[2] < 2) return waiting("GALLOP") ? kOdkazRupert : kRupert;
    if (s[3] < 2 && s[4] < 2) return kMilanZle;
    if (s[4] < 2) return waiting("PLOVER") ? kOdkazMilan : kMilan;
    if (s[13] < 1) return kVratnik;
    if (s[14] < 1 && s[15] < 1) return waiting("UE 06506839") ? kOdkazVratnik : kSef;
    if (s[15] < 1) return waiting("rieka") ? kOdkazHeslo : kLucas;
    if (s[15] < 2) return kAlias;
    if (s[6] < 1 && waiting("GUS TREMAINE")) return kOdkazAlias;
    if (s[7] < 1) return kRosa;
    if (s[6] < 1) return kFred;
    if (s[8] < 1) return kCakaj;
    if (s[9] < 1) return waiting("KH 89627840") ? kOdkazKarta : kKip;
    if (s[10] < 1) return kFredKip;
    return kBanka;
}

// Where the advice for a missed clue stands among step k's hints (-1: none).
int missed(int k) {
    const Step& r = kStepTable[k];
    return r.stopa != nullptr ? static_cast<int>(r.pocet) - 1 : -1;
}

// Hint i of step k (0 the gentlest), in the language in force.
std::string hint_text(int k, int i) {
    const Step& r = kStepTable[k];
    const int m = missed(k);
    if (i == m && noted(r.stopa))
        return std::string(_(kInNotebook)) +
               (r.inde != nullptr ? std::string("\n\r") + _(r.inde) : "");
    if (i == m) return _(r.inde != nullptr ? r.inde : kLost);
    return _(r.rady[m >= 0 && i > m ? i - 1 : i]);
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
        if (c != 13 && c != 256 + 61) return 0;
        if (hints_seen[k] < n) hints_seen[k] += 1;
    }
}

}  // namespace

// How many hints step k has (0 when there is no step k).
int hint_count(int k) {
    if (k < 0 || k >= static_cast<int>(std::size(kStepTable))) return 0;
    return static_cast<int>(kStepTable[k].pocet) + (kStepTable[k].stopa != nullptr ? 1 : 0);
}

// F3: the hints' window over whatever the screen shows; the console is
// given back exactly as it was.
int show_hints() {
    if (win::wlast() >= win::kWindows) return 0;  // no room on the stack: F3 does nothing
    const int k = step();
    open_popup(kX0, kY0, kX1, kY1, 0x1F, 0x1E, _("Napoveda"));
    read_hints(k);
    close_popup();
    return 0;
}

}  // namespace kalmir
