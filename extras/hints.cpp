/*
 * Hints (F3): what to do next on the road to the friends' money, from a
 * gentle nudge to the plain step.
 *
 * The road is a chain of steps in the order the story allows them. Which
 * step the player stands at is read from the story's model (story.h): the
 * original's counters and waiting messages by name, what the player has
 * been shown (the additions' own record, which a full notebook does not
 * shorten), the message being played (heard, no longer waiting) and where
 * he stands inside a call: which line, which of its questions waits. A step
 * half done inside a call is a step of its own (the doorman's name after
 * his password, the post office's name after the extension, the ministry's
 * record number after its code), and the additions' own questions (the
 * saved game, the return before the ending, playing again) have hints that
 * explain the question.
 *
 * A hint names a person, a password, a record or an account only once the
 * game has shown it; phone numbers, which directory assistance gives
 * anybody, and the password that the player must work out (the doorman's)
 * are the plain step's to give. The plain hint of every step carries the
 * keys it means beside its text (the line it calls and what it types at
 * each of the line's questions), so that the plain step can be done as it
 * is told; at the ministry's code the plain step is the code on the screen,
 * read off it (the hints draw nothing from the random source). Inside a
 * call that the step does not need, a first hint says how to leave it.
 *
 * A step whose clue came once only (a message, what someone said the first
 * time) also has the advice for a clue that was missed, naming it: the
 * notebook (F2) when it still holds it, otherwise that the step's last hint
 * tells it.
 *
 * The window shows one hint of the current step: at first the gentlest,
 * then one more at each Enter or F3 (at the last one these do nothing);
 * `hints_seen` keeps how many of each step the player has seen, so the
 * window opens again at the last one. It says how many hints remain, and
 * any other key closes it. Reading hints changes nothing of the story: no
 * counter, no message, no draw of the random source, no pause and no tone;
 * the screen, the console's window, colour, cursor and cursor shape are as
 * before when it closes, and the hints read at a menu wait are saved with
 * the story then. While it is open, its text is also offered to the host's
 * screen reader (the page's).
 */
#include "extras/hints.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "console/console.h"
#include "console/narration.h"
#include "console/screen.h"
#include "extras/language.h"
#include "extras/notebook.h"
#include "extras/popup.h"
#include "extras/save.h"
#include "extras/story.h"
#include "game/kalmir.h"
#include "winlib/winlib.h"

namespace kalmir {

using namespace con;

unsigned char hints_seen[kSteps];

namespace {

// The steps, in the order of the road; each is its row of hints_seen.
enum StepId {
    kStart,            // the first call to directory assistance
    kMessage,          // a message with a clue waits
    kPlaying,          // the playback shows one, and more wait
    kRupert,           // RUPERT with his password
    kMilanWrong,       // MILAN with a wrong password
    kMilan,            // MILAN with his password
    kRosaNumber,       // directory assistance about ROSA NELL
    kRosaCard,         // ROSA's card at the ministry
    kIbm,              // IBM, where the doorman gives his name
    kDoormanNumber,    // directory assistance about the doorman
    kDoormanCard,      // the doorman's card at the ministry
    kDoormanWrong,     // a wrong password on the doorman's line
    kDoormanCall,      // the doorman's line: password and name
    kDoormanName,      // the doorman took the password, not the name
    kDoormanAsksName,  // the doorman's line asks for the name now
    kAlias,            // the thief asked for at directory assistance
    kAliasWait,        // the thief asked for: more calls to directory assistance
    kRosa,             // ROSA NELL as MILAN ORR
    kPost,             // the post office, about GUS TREMAINE
    kPostName,         // the post office asks for the name now
    kFredGlen,         // FRED as GLEN KESLER
    kThiefNumberWait,  // more calls to directory assistance
    kThiefCard,        // the thief's card at the ministry
    kJones,            // FRED's card at Jones Electronics
    kKip,              // KIP as FRED BURR
    kFredAsKip,        // FRED as KIP DROSTOV
    kGus,              // the account number from GUS TREMAINE's line
    kBank,             // the transfer
    kWon,              // the money is the friends'
    kLost,             // the money went elsewhere
    kMinistryCode,     // at the ministry's code, a card wanted
    kMinistryRecord,   // at the ministry's record number, a card wanted
    kAskSaved,         // the question about the saved game
    kAskBefore,        // the question about going back before the ending
    kAskAgainWon,      // playing again, after the friends' thanks
    kAskAgainLost,     // playing again, after the friends' reproach
    kStepCount
};

// The window stands low on the screen, so that what a line shows at its top
// (the ministry's code) stays in sight. Every hint line fits it with a column
// to spare; a hint has at most kViewRows lines, from the area's second row,
// and below them stand the count of the hints that remain and the keys.
constexpr int kX0 = 13, kY0 = 13, kX1 = 67, kY1 = 21;
constexpr int kWidth = kX1 - kX0;  // the longest line: one column short of the area
constexpr int kViewRows = kY1 - kY0 - 3;

// Texts that stand for what is filled in where the hint is shown.
constexpr char kRecordHint[] = "<record>";  // the record number the ministry is to be asked for
constexpr char kCodeHint[] = "<code>";      // the code on the screen, as the password it spells
constexpr char kAliasWhen[] = "<alias>";    // when the thief's new name comes, by the calls made

// When the message with the thief's new name comes: after the call that
// asks for him, once it is the fourth call to directory assistance or a
// later one; else after the fourth.
constexpr const char* kAliasSoon =
    N_(" Ked sa na zlodeja opytas, priatelia sa to dozvedia\n\r"
       " a odkaz s jeho novym menom pride hned po hovore.");
constexpr const char* kAliasLater =
    N_(" Ked sa na zlodeja opytas, priatelia sa to dozvedia;\n\r"
       " odkaz s novym menom pride po tvojom stvrtom\n\r"
       " hovore s informaciami. Zatial si ich mal: %d.");

constexpr const char* kMessageR[] = {
    N_(" Menu hlasi: Zaznamenany odkaz ! Niekto ti nechal\n\r"
       " odkaz na odkazovaci."),
    N_(" V menu stlac O. Odkazovac prehra kazdy odkaz len\n\r"
       " raz, ale zapisnik (F2) si ho zapamata."),
};

constexpr const char* kPlayingR[] = {
    N_(" Odkazovac prehrava odkazy od najnovsieho. Stlac\n\r"
       " klaves a vypocujes si dalsi."),
};

// The ministry and its entry code, said at more than one step.
constexpr const char* kMinistry =
    N_(" Ministerstvo vnutra ma cislo 777-777 (aj to vedia\n\r"
       " informacie). Ku kartoteke ta pusti az po vstupnom\n\r"
       " hesle podla kodu.");
constexpr const char* kCodeLetters =
    N_(" Vstupne heslo: cisla kodu su pismena, 10 je a,\n\r"
       " 11 je b ... 35 je z. Pis ich malymi pismenami.");
constexpr const char* kCodeNumbers =
    N_(" Kod je pat cisel od 10 do 35. Kazde z nich\n\r"
       " znamena jedno pismeno.");
constexpr const char* kCodeDigits =
    N_(" Su to cifry, ako ked sa za deviatkou pocita dalej\n\r"
       " pismenami: 10 je a, 11 je b, 12 je c ... 35 je z.");
constexpr const char* kCodeExample =
    N_(" Heslo pis malymi pismenami, bez ciarok: kod\n\r"
       " 10,11,12,13,14. znamena abcde. Kazdy hovor ma iny\n\r"
       " kod; ked sa pomylis, zavolaj znova.");
constexpr const char* kRiver =
    N_(" Zavolaj vratnikovi (824-335), ako heslo zadaj\n\r"
       " RIVER a ako meno GLEN DEXTER.");

constexpr const char* kStartR[] = {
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

constexpr const char* kMilanWrongR[] = {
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

constexpr const char* kRosaNumberR[] = {
    N_(" MILAN spomenul ROSU NELL z posty. Skus zistit,\n\r"
       " kto to je."),
    N_(" Opytaj sa na nu informacii: priatelia sa o tom\n\r"
       " dozvedia a mozno ti o nej nieco poslu."),
    N_(" Zavolaj na informacie (111-111) a zadaj meno\n\r"
       " ROSA NELL."),
};

constexpr const char* kRosaCardR[] = {
    N_(" MILAN ti poslal ROSINO evidencne cislo. Na\n\r"
       " ministerstve ti k nemu ukazu jej kartu."),
    kMinistry,
    kCodeNumbers,
    N_(" Na ministerstve (777-777) zadaj heslo podla kodu\n\r"
       " (F3 pri kode ho vysvetli) a evidencne cislo\n\r"
       " YD 5411620."),
};

constexpr const char* kIbmR[] = {
    N_(" ROSINA karta hovori, ze MILAN ORR pracuje\n\r"
       " v pobocke firmy IBM."),
    N_(" Vela vedia nielen priatelia, ale aj firmy. Cislo\n\r"
       " IBM maju informacie."),
    N_(" V IBM je pokazeny vstupny pocitac, tak ta prepoja\n\r"
       " na vratnika. Zapamataj si, ako sa vola."),
    N_(" Zavolaj IBM (233-482) a zapamataj si meno\n\r"
       " vratnika, ku ktoremu ta prepoja."),
};

constexpr const char* kDoormanNumberR[] = {
    N_(" Vratnik z IBM sa predstavil menom. Informacie\n\r"
       " poznaju aj ludi."),
    N_(" Opytaj sa na neho informacii: mozno sa o tom\n\r"
       " dozvedia aj tvoji priatelia."),
    N_(" Na informaciach (111-111) zadaj meno vratnika,\n\r"
       " RKMED RMAXML."),
};

constexpr const char* kDoormanCardR[] = {
    N_(" MILAN ti odkazal cislo z kartoteky ministerstva.\n\r"
       " LUCAS, o ktorom hovori, je vratnik z IBM."),
    kMinistry,
    kCodeNumbers,
    kCodeDigits,
    kCodeExample,
    N_(" Na ministerstve (777-777) zadaj heslo podla kodu\n\r"
       " a cislo UE 06506839: na karte je meno\n\r"
       " vratnikovho sefa."),
};

constexpr const char* kDoormanWrongR[] = {
    N_(" Karta ti prezradila meno vratnikovho sefa. Teraz\n\r"
       " zavolaj samotnemu vratnikovi."),
    N_(" Vratnikovo heslo zatial nepoznas. Nevadi: aj zle\n\r"
       " heslo na jeho linke posunie pribeh dalej."),
    N_(" Zavolaj vratnikovi (824-335) a zadaj hocijake\n\r"
       " heslo."),
};

constexpr const char* kDoormanLineR[] = {
    N_(" RUPERT zistil vratnikovo heslo: rieka. Linka ho\n\r"
       " vsak neberie."),
    N_(" Nezabudni, kde sa pribeh odohrava: v Amerike."),
    N_(" Heslo je anglicke slovo: preklad slova rieka."),
    N_(" Po hesle sa linka pyta na meno. Vratnik hovori\n\r"
       " len so svojim sefom; sefovo meno je na\n\r"
       " vratnikovej karte z ministerstva."),
    kRiver,
};

constexpr const char* kDoormanNameR[] = {
    N_(" Vratnik tvoje heslo vzal, len meno nie. Hovori\n\r"
       " len so svojim sefom."),
    N_(" Sefovo meno je na vratnikovej karte\n\r"
       " z ministerstva."),
    kRiver,
};

constexpr const char* kDoormanAsksNameR[] = {
    N_(" Linka vzala heslo: teraz chce meno. Vratnik\n\r"
       " hovori len so svojim sefom."),
    N_(" Sefovo meno je na vratnikovej karte\n\r"
       " z ministerstva."),
    N_(" Ako meno zadaj GLEN DEXTER."),
};

constexpr const char* kAliasR[] = {
    N_(" Vratnik povedal sefovi, ze si GLEN KESLER zmenil\n\r"
       " meno. Kto by mohol vediet, ako sa vola teraz ?"),
    N_(" RUPERT a MILAN patraju s tebou. Daj im vediet,\n\r"
       " koho hladas: opytaj sa na zlodeja informacii."),
    kAliasWhen,
    N_(" Zavolaj na informacie (111-111) a zadaj meno\n\r"
       " GLEN KESLER."),
};

constexpr const char* kAliasWaitR[] = {
    N_(" Priatelia uz vedia, koho hladas. Odkaz s novym\n\r"
       " menom pride az po tvojom stvrtom hovore\n\r"
       " s informaciami. Zatial si ich mal: %d."),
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

constexpr const char* kPostR[] = {
    N_(" ROSA pracuje na poste a dala MILANOVI svoju novu\n\r"
       " klapku. Posta vie, kto kam telefonuje."),
    N_(" Na poste odpovedz na otazku ano (a) a zadaj\n\r"
       " ROSINU klapku: ROSA ta bude pokladat za MILANA."),
    N_(" Opytaj sa jej na noveho GLENA: zadaj meno\n\r"
       " GUS TREMAINE."),
    N_(" Na poste (222-333): ano (a), klapka 970, meno\n\r"
       " GUS TREMAINE."),
};

constexpr const char* kPostNameR[] = {
    N_(" ROSA ta pokladala za MILANA. Opytaj sa jej na\n\r"
       " noveho GLENA."),
    N_(" Zadaj meno GUS TREMAINE."),
};

constexpr const char* kFredAsThiefR[] = {
    N_(" GUS TREMAINE, teda sam GLEN, casto vola na cislo\n\r"
       " 245-835. Kto ho tam pozna ?"),
    N_(" Tam ho poznaju ako GLENA. Zavolaj na 245-835\n\r"
       " a vydavaj sa za GLENA."),
    N_(" Zavolaj na 245-835 a ako meno zadaj GLEN KESLER."),
};

constexpr const char* kThiefNumberWaitR[] = {
    N_(" MILAN hlada zlodejovo evidencne cislo. Posle ti\n\r"
       " ho po tvojom piatom hovore s informaciami.\n\r"
       " Zatial si ich mal: %d."),
    N_(" Volaj na informacie (111-111), kym ti MILAN nieco\n\r"
       " neodkaze; na koho sa opytas, nezalezi."),
};

constexpr const char* kThiefCardR[] = {
    N_(" MILAN ti poslal zlodejovo evidencne cislo. Na\n\r"
       " ministerstve ti k nemu ukazu kartu."),
    kMinistry,
    kCodeLetters,
    kCodeExample,
    N_(" Na ministerstve (777-777) zadaj heslo podla kodu\n\r"
       " a cislo KH 89627840."),
};

constexpr const char* kJonesR[] = {
    N_(" Zlodejova karta menuje jeho priatela: FRED BURR\n\r"
       " pracuje vo firme Jones Electronics."),
    N_(" Jones Electronics ti k cislu zamestnanca z karty\n\r"
       " ukaze FREDOVU kartu. Cislo firmy maju\n\r"
       " informacie."),
    N_(" Zavolaj Jones Electronics (244-445) a zadaj\n\r"
       " cislo CU 9557."),
};

constexpr const char* kKipR[] = {
    N_(" Na karte zamestnanca je priezvisko FREDOVHO\n\r"
       " kolegu: je to KIP, o ktorom hovoril FRED."),
    N_(" KIPOVO cislo ti daju informacie, ked zadas cele\n\r"
       " meno, KIP DROSTOV. KIP veri len FREDOVI."),
    N_(" Zavolaj KIPOVI (881-932) a predstav sa ako\n\r"
       " FRED BURR."),
};

constexpr const char* kFredAsKipR[] = {
    N_(" KIP ti ako FREDOVI prezradil heslo zlodejovho\n\r"
       " konta. Chyba este cislo konta."),
    N_(" FRED povedal, ze GLEN zmenil konto. KIPOVI by\n\r"
       " FRED povedal, co vie."),
    N_(" Zavolaj FREDOVI (245-835) a predstav sa ako\n\r"
       " KIP DROSTOV."),
};

constexpr const char* kGusR[] = {
    N_(" FRED povedal, ze GLEN ma konto ulozene pod cislom\n\r"
       " informacie. Ktora linka sa pyta na cislo\n\r"
       " informacie ?"),
    N_(" Linka GUS TREMAINE, ako sa GLEN vola teraz. Jej\n\r"
       " cislo maju informacie."),
    N_(" Zadaj tam cislo informacie, ktore spomenul FRED."),
    N_(" Zavolaj na linku GUS TREMAINE (987-789) a zadaj\n\r"
       " cislo informacie 2014."),
};

constexpr const char* kBankR[] = {
    N_(" Linka GUS TREMAINE ti dala cislo zlodejovho\n\r"
       " konta. Heslo k nemu ti prezradil KIP."),
    N_(" V banke (244-442) vyber zlodejovo konto s jeho\n\r"
       " heslom a peniaze preved na konto priatelov s ich\n\r"
       " heslom: oboje ti povedal RUPERT pri prvom hovore."),
    N_(" Banka (244-442): konto EEX 498269, heslo FLINT,\n\r"
       " previest na TNV 13397 s heslom LANTERNS."),
};

constexpr const char* kWonR[] = {
    N_(" Dokazal si to: peniaze su na konte priatelov.\n\r"
       " Ziadnu dalsiu radu uz nepotrebujes."),
};

constexpr const char* kLostR[] = {
    N_(" Priatelia peniaze nedostali: musis zadat ich konto\n\r"
       " aj ich heslo, TNV 13397 a LANTERNS."),
    N_(" Cesta spat: stlac klaves, na otazku Hrat znova ?\n\r"
       " odpovedz a a potom aj na Vratit sa pred koniec\n\r"
       " hry ? (ked sa hra uklada). Si znova pred bankou."),
};

// At the ministry's code: the code, then the record number the story needs
// (filled in), then the password that the code on the screen spells.
constexpr const char* kMinistryCodeR[] = {kCodeNumbers, kCodeLetters, kCodeExample, kRecordHint,
                                          kCodeHint};
constexpr const char* kMinistryRecordR[] = {kRecordHint};

constexpr const char* kAskSavedR[] = {
    N_(" Hra sa uklada sama. Stlac a a pokracujes\n\r"
       " v ulozenej hre tam, kde si prestal; n zacne novu\n\r"
       " hru od zaciatku."),
};
constexpr const char* kAskBeforeR[] = {
    N_(" Tato hra sa uz skoncila. Stlac a a vratis sa do\n\r"
       " menu tesne pred hovorom do banky: peniaze mozes\n\r"
       " previest znova. Stlac n a zacnes novu hru."),
};
constexpr const char* kAskAgainWonR[] = {
    N_(" Stlac a a zacnes novu hru; n alebo Esc hru\n\r"
       " skonci."),
};
constexpr const char* kAskAgainLostR[] = {
    N_(" Stlac a: hra sa spusti znova a ponukne ti navrat\n\r"
       " pred koniec hry, do menu pred hovorom do banky\n\r"
       " (ked sa hra uklada)."),
};

// The record number to ask the ministry for, as the story stands.
constexpr const char* kRecordDoorman =
    N_(" Po hesle zadaj evidencne cislo vratnika,\n\r"
       " UE 06506839.");
constexpr const char* kRecordThief =
    N_(" Po hesle zadaj zlodejovo evidencne cislo,\n\r"
       " KH 89627840.");
constexpr const char* kRecordRosa =
    N_(" Po hesle zadaj ROSINO evidencne cislo,\n\r"
       " YD 5411620.");
constexpr const char* kRecords[] = {kRecordDoorman, kRecordThief, kRecordRosa};

// The password that the code shown spells (%s), and the code not found.
constexpr const char* kCodeAnswer = N_(" Kod na obrazovke znamena heslo %s.");
constexpr const char* kCodeUnread = N_(" Kod na obrazovke precitaj podla predoslych rad.");

// Inside a call that the step does not need: how to leave it.
constexpr const char* kLeave =
    N_(" Tento hovor ti teraz nepomoze. Esc ho ukonci\n\r"
       " (a potom este jeden klaves).");
constexpr const char* kLeavePost = N_(" Tento hovor ti teraz nepomoze: odpovedz n.");
constexpr const char* kLeaveNumber =
    N_(" Tento hovor ti teraz nepomoze: stlac Enter\n\r"
       " a potom este jeden klaves.");

// The advice for a missed clue (%s names it): the notebook holds it, or it
// is gone and the step's last hint tells it.
constexpr const char* kInNotebook =
    N_(" Ak si prehliadol %s,\n\r"
       " nevadi: mas ho v zapisniku. Stlac F2.");
constexpr const char* kGone =
    N_(" Ak si prehliadol %s:\n\r"
       " neopakuje sa, ale posledna rada ti povie, co\n\r"
       " v nom bolo.");

// What the plain step does: the line it calls (kNoLine: none; the messages
// are played from the menu) and what it types at each of the line's
// questions, in order, in the headless run's notation.
struct Plain {
    Line line;
    const char* const* answers;
    std::size_t count;
};

constexpr const char* kRupertA[] = {"gallop<Enter>"};
constexpr const char* kMilanWrongA[] = {"heslo<Enter>"};
constexpr const char* kMilanA[] = {"plover<Enter>"};
constexpr const char* kStartA[] = {"rupert slade<Enter>"};
constexpr const char* kRosaNumberA[] = {"rosa nell<Enter>"};
constexpr const char* kRosaCardA[] = {kCodeHint, "yd 5411620<Enter>"};
constexpr const char* kIbmA[] = {"1<Enter>"};
constexpr const char* kDoormanNumberA[] = {"rkmed rmaxml<Enter>"};
constexpr const char* kDoormanCardA[] = {kCodeHint, "ue 06506839<Enter>"};
constexpr const char* kDoormanWrongA[] = {"heslo<Enter>"};
constexpr const char* kDoormanA[] = {"river<Enter>", "glen dexter<Enter>"};
constexpr const char* kAliasA[] = {"glen kesler<Enter>"};
constexpr const char* kRosaA[] = {"milan orr<Enter>"};
constexpr const char* kPostA[] = {"a", "970<Enter>", "gus tremaine<Enter>"};
constexpr const char* kFredAsThiefA[] = {"glen kesler<Enter>"};
constexpr const char* kThiefCardA[] = {kCodeHint, "kh 89627840<Enter>"};
constexpr const char* kJonesA[] = {"cu 9557<Enter>"};
constexpr const char* kKipA[] = {"fred burr<Enter>"};
constexpr const char* kFredAsKipA[] = {"kip drostov<Enter>"};
constexpr const char* kGusA[] = {"2014<Enter>"};
constexpr const char* kBankA[] = {"eex 498269<Enter>", "flint<Enter>", "tnv 13397<Enter>",
                                  "lanterns<Enter>"};
constexpr const char* kLostA[] = {" a"};  // the ending's key, yes to playing again
constexpr const char* kYesA[] = {"a"};

#define PLAIN(line, a) \
    Plain { line, a, std::size(a) }
constexpr Plain kNoPlain = {kNoLine, nullptr, 0};

struct Step {
    int id;                    // the step, for the check that the table is in order
    const char* const* hints;  // gentle to plain
    std::size_t count;         // how many, as the compiler counts them
    int text;                  // the story text, shown once only, whose clue the step
                               // needs (-1: none); the advice for a missed one comes
                               // before the plain hint
    const char* missed;        // that clue's name in the advice
    Plain plain;               // what the plain hint means
};

constexpr Step kStepTable[] = {
    {kStart, kStartR, std::size(kStartR), -1, nullptr, PLAIN(kInformLine, kStartA)},
    {kMessage, kMessageR, std::size(kMessageR), -1, nullptr, kNoPlain},
    {kPlaying, kPlayingR, std::size(kPlayingR), -1, nullptr, kNoPlain},
    {kRupert, kRupertR, std::size(kRupertR), kRupertsPassword, N_("RUPERTOV odkaz"),
     PLAIN(kRupertLine, kRupertA)},
    {kMilanWrong, kMilanWrongR, std::size(kMilanWrongR), -1, nullptr,
     PLAIN(kMilanLine, kMilanWrongA)},
    {kMilan, kMilanR, std::size(kMilanR), kMilansPassword, N_("odkaz s MILANOVYM heslom"),
     PLAIN(kMilanLine, kMilanA)},
    {kRosaNumber, kRosaNumberR, std::size(kRosaNumberR), -1, nullptr,
     PLAIN(kInformLine, kRosaNumberA)},
    {kRosaCard, kRosaCardR, std::size(kRosaCardR), kRosasNumber, N_("odkaz s ROSINYM cislom"),
     PLAIN(kMinistryLine, kRosaCardA)},
    {kIbm, kIbmR, std::size(kIbmR), -1, nullptr, PLAIN(kIbmLine, kIbmA)},
    {kDoormanNumber, kDoormanNumberR, std::size(kDoormanNumberR), -1, nullptr,
     PLAIN(kInformLine, kDoormanNumberA)},
    {kDoormanCard, kDoormanCardR, std::size(kDoormanCardR), kDoormansNumber,
     N_("odkaz s cislom vratnika"), PLAIN(kMinistryLine, kDoormanCardA)},
    {kDoormanWrong, kDoormanWrongR, std::size(kDoormanWrongR), -1, nullptr,
     PLAIN(kDoormanLine, kDoormanWrongA)},
    {kDoormanCall, kDoormanLineR, std::size(kDoormanLineR), kDoormansPassword,
     N_("RUPERTOV odkaz s vratnikovym heslom"), PLAIN(kDoormanLine, kDoormanA)},
    {kDoormanName, kDoormanNameR, std::size(kDoormanNameR), -1, nullptr,
     PLAIN(kDoormanLine, kDoormanA)},
    {kDoormanAsksName, kDoormanAsksNameR, std::size(kDoormanAsksNameR), -1, nullptr,
     PLAIN(kDoormanLine, kDoormanA)},
    {kAlias, kAliasR, std::size(kAliasR), -1, nullptr, PLAIN(kInformLine, kAliasA)},
    {kAliasWait, kAliasWaitR, std::size(kAliasWaitR), -1, nullptr, PLAIN(kInformLine, kAliasA)},
    {kRosa, kRosaR, std::size(kRosaR), -1, nullptr, PLAIN(kRosaLine, kRosaA)},
    {kPost, kPostR, std::size(kPostR), kRosasExtension, N_("ROSIN rozhovor s MILANOM"),
     PLAIN(kPostLine, kPostA)},
    {kPostName, kPostNameR, std::size(kPostNameR), -1, nullptr, PLAIN(kPostLine, kPostA)},
    {kFredGlen, kFredAsThiefR, std::size(kFredAsThiefR), -1, nullptr,
     PLAIN(kFredLine, kFredAsThiefA)},
    {kThiefNumberWait, kThiefNumberWaitR, std::size(kThiefNumberWaitR), -1, nullptr,
     PLAIN(kInformLine, kAliasA)},
    {kThiefCard, kThiefCardR, std::size(kThiefCardR), kThiefsNumber,
     N_("odkaz so zlodejovym cislom"), PLAIN(kMinistryLine, kThiefCardA)},
    {kJones, kJonesR, std::size(kJonesR), -1, nullptr, PLAIN(kJonesLine, kJonesA)},
    {kKip, kKipR, std::size(kKipR), -1, nullptr, PLAIN(kKipLine, kKipA)},
    {kFredAsKip, kFredAsKipR, std::size(kFredAsKipR), -1, nullptr, PLAIN(kFredLine, kFredAsKipA)},
    {kGus, kGusR, std::size(kGusR), kFredsAnswer, N_("FREDOV list KIPOVI"), PLAIN(kGusLine, kGusA)},
    {kBank, kBankR, std::size(kBankR), kRupertsBriefing, N_("RUPERTOV prvy rozhovor"),
     PLAIN(kBankLine, kBankA)},
    {kWon, kWonR, std::size(kWonR), -1, nullptr, kNoPlain},
    {kLost, kLostR, std::size(kLostR), -1, nullptr, PLAIN(kNoLine, kLostA)},
    {kMinistryCode, kMinistryCodeR, std::size(kMinistryCodeR), -1, nullptr, kNoPlain},
    {kMinistryRecord, kMinistryRecordR, std::size(kMinistryRecordR), -1, nullptr, kNoPlain},
    {kAskSaved, kAskSavedR, std::size(kAskSavedR), -1, nullptr, PLAIN(kNoLine, kYesA)},
    {kAskBefore, kAskBeforeR, std::size(kAskBeforeR), -1, nullptr, PLAIN(kNoLine, kYesA)},
    {kAskAgainWon, kAskAgainWonR, std::size(kAskAgainWonR), -1, nullptr, PLAIN(kNoLine, kYesA)},
    {kAskAgainLost, kAskAgainLostR, std::size(kAskAgainLostR), -1, nullptr, PLAIN(kNoLine, kYesA)},
};
#undef PLAIN

static_assert(std::size(kStepTable) == kStepCount, "one row of hints for every step");
static_assert(std::size(kStepTable) <= kSteps, "hints_seen has room for every step");

// True when row i of the table is step i's.
constexpr bool in_order() {
    for (std::size_t i = 0; i < std::size(kStepTable); ++i)
        if (kStepTable[i].id != static_cast<int>(i)) return false;
    return true;
}
static_assert(in_order(), "the rows of hints stand in the order of the steps");

// The number of lines of text t, or a number too large for any window when
// one of them is wider than the window allows. A "%s" or "%d" counts as the
// widest it is filled with (a clue's name, a password of five letters, a
// count of two digits).
constexpr int row_count(const char* t, int fill = 2) {
    int n = 1, length = 0;
    for (const char* p = t; *p != '\0'; ++p) {
        if (*p == '%' && (p[1] == 's' || p[1] == 'd')) {
            length += p[1] == 's' ? fill : 2;
            ++p;
        } else if (*p == '\n') {
            ++n;
            length = 0;
            continue;
        } else if (*p != '\r') {
            ++length;
        }
        if (length > kWidth) return kViewRows + 1;
    }
    return n;
}

// True when every hint of the table fits, the record numbers, the advice for
// a missed clue and the ways out of a call with them.
constexpr bool all_fit() {
    for (const Step& r : kStepTable) {
        for (std::size_t i = 0; i < r.count; ++i)
            if (row_count(r.hints[i]) > kViewRows) return false;
        if (r.missed != nullptr) {
            const int w = static_cast<int>(std::char_traits<char>::length(r.missed));
            if (row_count(kInNotebook, w) > kViewRows || row_count(kGone, w) > kViewRows)
                return false;
        }
    }
    for (const char* t : kRecords)
        if (row_count(t) > kViewRows) return false;
    for (const char* t :
         {kCodeAnswer, kCodeUnread, kLeave, kLeavePost, kLeaveNumber, kAliasSoon, kAliasLater})
        if (row_count(t, 6) > kViewRows) return false;
    return true;
}
static_assert(all_fit(), "every hint fits the window");

// True when the player stands at question q of line l, the question waiting.
bool at(Line l, int q) { return where.line == l && where.question == q && where.waits; }

// True when message n holds a clue that a step not yet done needs.
bool needed(int n) {
    const short* s = sprava;
    switch (n) {
        case kRupertsPassword:
            return s[kRupertReport] < 2;
        case kMilansPassword:
            return s[kMilanReport] < 2;
        case kRosasNumber:  // the lead to IBM
            return !seen_clue(kDoormanNamed) && s[kDoormanAsked] < 1 && !seen_text(kRosasCard);
        case kDoormansNumber:
            return !seen_text(kDoormansCard) && s[kDoormansLetter] < 1;
        case kDoormansPassword:  // no longer once the player gave the password
        case kFromAmerica:
            return s[kDoormansLetter] < 1 && !seen_clue(kDoormanTookPassword);
        case kThiefsAlias:
            return s[kFredAsThief] < 1;
        case kThiefsNumber:
            return !seen_text(kThiefsCard) && s[kKipsLetter] < 1;
        default:  // MILAN's note after a wrong code holds none
            return false;
    }
}

// True when a message waits whose clue a step not yet done needs.
bool clue_waits() {
    for (unsigned char n : kRecordable)
        if (needed(n) && waits_on_machine(n)) return true;
    return false;
}

// The step of the chain of the doorman: his number, card, line, letter.
int doorman_step() {
    const short* s = sprava;
    if (s[kDoormanAsked] < 1) return kDoormanNumber;
    if (!seen_text(kDoormansCard)) return kDoormanCard;
    if (seen_clue(kDoormanTookPassword)) return kDoormanName;
    return s[kDoormanRefused] < 1 ? kDoormanWrong : kDoormanCall;
}

// The step the story stands at from a menu wait: the first of the road not
// yet done, and of it the piece not yet done.
int road_step() {
    const short* s = sprava;
    if (clue_waits()) return where.playing > 0 ? kPlaying : kMessage;
    if (s[kInformCalls] < 1 && s[kRupertReport] < 2) return kStart;
    if (s[kRupertReport] < 2) return kRupert;
    if (s[kMilanReminder] < 2 && s[kMilanReport] < 2) return kMilanWrong;
    if (s[kMilanReport] < 2) return kMilan;
    if (s[kDoormansLetter] < 1) {
        if (seen_clue(kDoormanNamed) || s[kDoormanAsked] > 0) return doorman_step();
        if (seen_text(kRosasCard)) return kIbm;
        return s[kRosaAsked] < 1 ? kRosaNumber : kRosaCard;
    }
    if (s[kDoormansLetter] < 2) return s[kThiefAsked] < 1 ? kAlias : kAliasWait;
    if (s[kRosaAsMilan] < 1) return kRosa;
    if (s[kFredAsThief] < 1) return seen_clue(kAliasCallsFred) ? kFredGlen : kPost;
    if (s[kThiefNumberSent] < 1) return kThiefNumberWait;
    if (s[kKipsLetter] < 1) {
        if (seen_text(kFredsCard)) return kKip;
        return seen_text(kThiefsCard) ? kJones : kThiefCard;
    }
    if (s[kFredToldKip] < 1) return kFredAsKip;
    return seen_clue(kAccountTold) ? kBank : kGus;
}

// True when step k is a card at the ministry.
bool ministry_step(int k) { return k == kRosaCard || k == kDoormanCard || k == kThiefCard; }

// The step the story stands at, where the player stands.
int step() {
    if (where.asked == Asked::saved_story) return kAskSaved;
    if (where.asked == Asked::before_ending) return kAskBefore;
    if (where.asked == Asked::play_again) return koniec == 1 ? kAskAgainWon : kAskAgainLost;
    if (koniec == 1) return kWon;
    if (koniec != 0) return kLost;
    const int k = road_step();
    if (ministry_step(k) && at(kMinistryLine, 1)) return kMinistryCode;
    if (ministry_step(k) && at(kMinistryLine, 2)) return kMinistryRecord;
    if (k == kDoormanName && at(kDoormanLine, 2)) return kDoormanAsksName;
    if (k == kPost && at(kPostLine, 3)) return kPostName;
    return k;
}

// The card step that the ministry serves now (the step itself at a menu
// wait, or the road's step at the ministry's prompts).
int card_step() {
    const int k = step();
    return k == kMinistryCode || k == kMinistryRecord ? road_step() : k;
}

// The record number hint of the card wanted.
const char* record_hint() {
    switch (card_step()) {
        case kRosaCard:
            return kRecordRosa;
        case kThiefCard:
            return kRecordThief;
        default:
            return kRecordDoorman;
    }
}

// The rows where the ministry's window shows its code (above the hints'
// window, whose example must not be taken for it).
constexpr int kCodeTop = 3, kCodeBottom = kY0 - 2;
std::string code_in(const std::string& row);

// The password that the ministry's code on the screen spells ("" when the
// screen shows none): five numbers from 10 on, parted by commas, a full stop
// after them.
std::string code_on_screen() {
    const con::Screen& sc = con::screen();
    for (int y = kCodeTop; y <= kCodeBottom; ++y) {
        std::string row;
        for (int x = 0; x < con::kCols; ++x) row += static_cast<char>(sc.cell[y - 1][x].ch);
        const std::string code = code_in(row);
        if (!code.empty()) return code;
    }
    return "";
}

// The password that the code in `row` spells, or "".
std::string code_in(const std::string& row) {
    for (std::size_t i = 0; i < row.size(); ++i) {
        std::string code;
        std::size_t j = i;
        while (code.size() < 5 && j + 1 < row.size() && row[j] >= '1' && row[j] <= '3' &&
               row[j + 1] >= '0' && row[j + 1] <= '9') {
            code += static_cast<char>('a' + (row[j] - '0') * 10 + (row[j + 1] - '0') - 10);
            j += 2;
            if (row[j] != (code.size() < 5 ? ',' : '.')) break;
            ++j;
        }
        if (code.size() == 5 && row[j - 1] == '.') return code;
    }
    return "";
}

// Row k of the table.
const Step& row_of(int k) { return kStepTable[k]; }

// The first hint inside a call that step k does not need: how to leave it
// (nullptr at a menu wait, or in the step's own call).
const char* leave_hint(int k) {
    if (where.line == kNoLine || where.line == row_of(k).plain.line) return nullptr;
    if (k == kMinistryCode || k == kMinistryRecord || k == kDoormanAsksName || k == kPostName)
        return nullptr;
    if (!where.waits) return nullptr;  // a reply: its key ends the call
    if (where.line == kPostLine && where.question == 1) return kLeavePost;
    if (where.line == kIbmLine || where.line == kSierraLine) return kLeaveNumber;
    return kLeave;
}

// The keys that leave the call or playback under way for the menu, the
// story's own way out of each: an empty answer to what the line still asks
// (the post office's question is answered no; a number is ended by Enter),
// then the key that closes its reply.
std::string leave_keys() {
    if (where.playing > 0) return std::string(static_cast<std::size_t>(odkaz), ' ');
    if (where.line == kNoLine) return "";
    if (!where.waits) return " ";
    if (where.line == kPostLine && where.question == 1) return "n";
    if (where.line == kIbmLine || where.line == kSierraLine) return "<Enter> ";
    if (where.line == kBankLine && where.question == 1) return "<Esc><Esc> ";
    return "<Esc> ";
}

// The keys that the plain step means from the menu (`dial`) or from its
// line's question `from` (0 the first): the call, the answers (the ministry's code as the screen
// shows it; unknown before the call, where the keys stop), the closing key.
std::string step_keys(const Plain& p, bool dial, std::size_t from) {
    std::string k;
    if (p.line != kNoLine && dial) {
        k = "t";
        for (const char* c = info[p.line].telef; *c != '\0'; ++c)
            if (*c != '-') k += *c;
    }
    for (std::size_t i = from; i < p.count; ++i) {
        if (p.answers[i] == kCodeHint) {
            const std::string code = !dial && from == i ? code_on_screen() : "";
            if (code.empty()) return k;  // the code is shown once the ministry answers
            k += code + "<Enter>";
        } else {
            k += p.answers[i];
        }
    }
    return p.line != kNoLine ? k + " " : k;
}

// Where the advice for a missed clue stands among step k's hints (-1: none).
int missed(int k) {
    const Step& r = kStepTable[k];
    return r.text >= 0 ? static_cast<int>(r.count) - 1 : -1;
}

// The hints of step k where the player stands: a first one that leaves a
// call the step does not need, the step's own, and the missed clue's advice.
int count_of(int k) { return hint_count(k) + (leave_hint(k) != nullptr ? 1 : 0); }

// A text with its one %s or %d filled in.
std::string filled(const char* format, const std::string& s, int d) {
    std::string t = format;
    const std::size_t at = t.find('%');
    if (at == std::string::npos || at + 1 >= t.size()) return t;
    t.replace(at, 2, t[at + 1] == 's' ? s : std::to_string(d));
    return t;
}

// Hint i of step k (0 the gentlest) where the player stands, in the
// language in force.
std::string hint_text(int k, int i) {
    if (const char* l = leave_hint(k)) {
        if (i == 0) return _(l);
        i -= 1;
    }
    const Step& r = kStepTable[k];
    const int m = missed(k);
    if (i == m) {
        const bool kept = seen_text(r.text) && notebook_holds(texty[r.text]);
        return filled(_(kept ? kInNotebook : kGone), _(r.missed), 0);
    }
    if (m >= 0 && i > m) i -= 1;
    const char* t = r.hints[i];
    if (t == kRecordHint) return _(record_hint());
    if (t == kAliasWhen) t = sprava[kInformCalls] >= 3 ? kAliasSoon : kAliasLater;
    if (t == kCodeHint) {
        const std::string code = code_on_screen();
        return code.empty() ? _(kCodeUnread) : filled(_(kCodeAnswer), code, 0);
    }
    return filled(_(t), "", sprava[kInformCalls]);
}

// The window's text: hint i of step k from the area's second row, then how
// many remain and the keys. The same text, line by line, goes to the host's
// screen reader.
int show_hint(int k, int i) {
    const std::string t = hint_text(k, i);
    const int left = count_of(k) - 1 - i;
    const std::string how_many =
        left > 0 ? _(" Zostavajuce rady: ") + std::to_string(left) : _(" Toto je posledna rada.");
    const char* keys =
        left > 0 ? _(" Enter alebo F3: dalsia rada    Esc: spat do hry") : _(" Esc: spat do hry");
    clrscr();
    cprintf("\n%s", t.c_str());
    gotoxy(1, kY1 - kY0);
    cprintf("%s", how_many.c_str());
    gotoxy(1, kY1 - kY0 + 1);
    cprintf("%s", keys);
    std::string shown, spoken;  // as the window has it; and each line without its leading blank
    for (char c : t + "\n" + how_many + "\n" + keys) {
        if (c == '\r') continue;
        shown += c;
        if (c != ' ' || (!spoken.empty() && spoken.back() != '\n')) spoken += c;
    }
    show_text((std::string(_("Napoveda")) + "\n" + shown).c_str());
    narration_say(spoken);  // the line mode hears each hint once, in these words
    return 0;
}

// Reads the window's keys: Enter and F3 show one more hint of step k while
// there is one (at the last they change nothing, and nothing is told again);
// any other key closes. A hint that leaves a call comes first, then the
// step's hint read last. The hints seen are noted in hints_seen.
int read_hints(int k) {
    const int lead = leave_hint(k) != nullptr ? 1 : 0;
    const int n = hint_count(k);
    if (hints_seen[k] < 1) hints_seen[k] = 1;
    if (hints_seen[k] > n) hints_seen[k] = static_cast<unsigned char>(n);
    int i = lead > 0 ? 0 : hints_seen[k] - 1;
    show_hint(k, i);
    for (;;) {
        int c = getch();
        if (c == 0) c = 256 + getch();  // an extended key, F3 among them
        if (c != kEnter && c != 256 + kF3) return 0;
        const int next = i < lead ? lead + hints_seen[k] - 1 : i + 1;
        if (next >= lead + n) {
            narration_say(_(" Toto je posledna rada.") + 1);  // and not the whole hint again
            continue;
        }
        i = next;
        if (i - lead + 1 > hints_seen[k]) hints_seen[k] = static_cast<unsigned char>(i - lead + 1);
        show_hint(k, i);
    }
}

}  // namespace

int hint_count(int k) {
    if (k < 0 || k >= static_cast<int>(std::size(kStepTable))) return 0;
    return static_cast<int>(kStepTable[k].count) + (kStepTable[k].text >= 0 ? 1 : 0);
}

std::string plain_keys() {
    const int k = step();
    const std::size_t q = where.question > 0 ? static_cast<std::size_t>(where.question) - 1 : 0;
    if (k == kMinistryCode || k == kMinistryRecord)
        return step_keys(row_of(card_step()).plain, false, q);
    if (k == kPlaying) return std::string(static_cast<std::size_t>(odkaz), ' ');
    if (k == kMessage)
        return leave_keys() + "o" + std::string(static_cast<std::size_t>(odkaz), ' ');
    const Plain& p = row_of(k).plain;
    // The bank asks a password after any account: the step goes on from it
    // only after the thief's account, which it cannot know; it starts again.
    const bool unsure = where.line == kBankLine && where.question == 2;
    if (p.line != kNoLine && where.line == p.line && where.waits && !unsure)
        return step_keys(p, false, q);
    if (p.line == kNoLine) return step_keys(p, false, 0);
    return leave_keys() + step_keys(p, true, 0);
}

int show_hints() {
    if (win::wlast() >= win::kWindows) return 0;  // no room on the stack: F3 does nothing
    const int k = step();
    open_popup(kX0, kY0, kX1, kY1, 0x1F, 0x1E, _("Napoveda"));
    narration_quiet();  // told in words: each hint once, not the window at every key
    read_hints(k);
    close_popup();
    save_hints();
    return 0;
}

// The first save format's rows of hints_seen: the step each became, and
// how many hints each had then.
struct Version1Row {
    int step;
    int count;
};
constexpr Version1Row kVersion1[kSteps1] = {
    {kStart, 3},       {kMessage, 2},     {kRupert, 4},        {kMilanWrong, 3},
    {kMessage, 2},     {kMilan, 3},       {kIbm, 4},           {kMessage, 2},
    {kDoormanCard, 8}, {kMessage, 2},     {kDoormanCall, 6},   {kAlias, 4},
    {kMessage, 2},     {kRosa, 3},        {kPost, 5},          {kThiefNumberWait, 2},
    {kMessage, 2},     {kThiefCard, 6},   {kFredAsKip, 3},     {kGus, 5},
    {kWon, 1},         {kLost, 1},        {kDoormanNumber, 3}, {kDoormanWrong, 3},
    {kDoormanCard, 4}, {kDoormanName, 3}, {kAliasWait, 2},     {kFredGlen, 3},
    {kJones, 3},       {kKip, 3},         {kBank, 4},          {kMinistryCode, 3},
};

bool version1_hints(const unsigned char* rows1, unsigned char* rows) {
    for (int i = 0; i < kSteps; ++i) rows[i] = 0;
    for (int i = 0; i < kSteps1; ++i) {
        if (rows1[i] > kVersion1[i].count) return false;
        const int k = kVersion1[i].step;
        const int read = std::min<int>(rows1[i], hint_count(k));
        if (read > rows[k]) rows[k] = static_cast<unsigned char>(read);
    }
    return true;
}

}  // namespace kalmir
