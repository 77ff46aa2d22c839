/*
 * The story texts: letters, notes and records that the people of the game
 * show on their lines or leave on ROY's answering machine.
 *
 * Each text is one string; its lines are separated by "\n\r" (line feed,
 * then carriage return), so the console goes one row down and back to the
 * first column of the window that shows it. The console breaks no words, so
 * every line is written to fit its window and stays at least one column
 * short of the window's inner width: a line that filled the whole row would
 * wrap the cursor onto the next row, and the following line feed would skip
 * a row. Every line begins with a blank; salutations, headings and
 * signatures are indented further.
 *
 * All texts but the introduction (23) are printed with "\n%s", that is from
 * the window's second row, so each has at most one line fewer than its
 * window has rows. The windows, as inner columns x rows:
 *   46 x 9   the answering machine: 0, 3, 12, 13, 14, 24, 26, 29, 30
 *   41 x 15  RUPERT's and ROSA's lines: 1, 2, 6, 7, 8, 9
 *   41 x 12  MILAN's and KIP's lines: 4, 5, 17, 18
 *   41 x 11  FRED's line and Jones Electronics: 10, 11, 16, 19, 20
 *   41 x 13  the ministry's card index: 15, 25, 27
 *   43 x 12  the doorman's line: 28
 *   46 x 13  the two endings: 21, 22
 *   56 x 21  the introduction, printed from the first row: 23
 *
 * Every text fits an answering-machine slot (under 500 characters), uses
 * only printable 7-bit characters besides the separators, and carries the
 * clue values that the player has to type elsewhere exactly as the lines
 * compare them.
 */
#include <cstddef>
#include <iterator>

#include "game/kalmir.h"
#include "game/seam.h"

namespace kalmir {

constexpr const char* const texty[50] = {
    // 0: RUPERT to ROY, recorded on the first call to directory assistance.
    N_("   Ahoj Roy,\n\r"
       " mam pre teba novinky. Zavolaj mi a ako\n\r"
       " heslo pouzi slovo GALLOP.\n\r"
       "                      RUPERT SLADE"),

    // 1: RUPERT to ROY, his first briefing.
    N_("   Ahoj Roy,\n\r"
       " ide o to, aby GLEN KESLER prisiel\n\r"
       " o peniaze, ktore ziskal nezakonne.\n\r"
       " Zatial nic neviem, ale len co sa nieco\n\r"
       " dozviem, hned sa ti ozvem. Medzitym\n\r"
       " mozno nieco vie MILAN, zavolaj mu.\n\r"
       " Nase konto ma cislo\n\r"
       "          TNV 13397\n\r"
       " Peniaze tam vloz pod heslom\n\r"
       "          LANTERNS\n\r"
       " Vela stastia !\n\r"
       "                        RUPERT"),

    // 2: RUPERT to ROY, later calls.
    N_("   Ahoj Roy,\n\r"
       " zatial nic noveho, hoci s MILANOM\n\r"
       " robime vsetko, co sa da."),

    // 3: RUPERT to ROY, recorded after a wrong password on MILAN's line.
    N_("   Prepac, Roy,\n\r"
       " zabudol som ti povedat heslo, ktore\n\r"
       " pouziva MILAN. Je to PLOVER.\n\r"
       "                      RUPERT"),

    // 4: MILAN to ROY, his first news.
    N_("   Ahoj Roy,\n\r"
       " vedel som, ze zavolas. Zatial nic\n\r"
       " nemam, ale zda sa, ze som na dobrej\n\r"
       " stope. S RUPERTOM mame vybornu spojku.\n\r"
       " Je to nasa priatelka z posty a vola sa\n\r"
       " ROSA NELL.\n\r"
       "                        MILAN"),

    // 5: MILAN to ROY, later calls.
    N_("   Ahoj Roy,\n\r"
       " mas nieco nove ? Ja nic a myslim, ze\n\r"
       " ani RUPERT. Robime vsetko, co sa da,\n\r"
       " tak sa snaz aj ty.\n\r"
       "                        MILAN"),

    // 6: ROSA to MILAN, the first time.
    N_("   Ahoj Milan,\n\r"
       " mam ti toho vela povedat, ale teraz\n\r"
       " nemam cas. Mam vsak vynikajuce\n\r"
       " informacie. Zavolaj mi zajtra do\n\r"
       " kancelarie. Moju klapku zmenili, nova\n\r"
       " je 970.\n\r"
       "                        ROSA"),

    // 7: ROSA to MILAN, later calls.
    N_("   Milan,\n\r"
       " uz som ti povedala vsetko, co som\n\r"
       " vedela.\n\r"
       "                        ROSA"),

    // 8: ROSA to RUPERT, while MILAN has not called.
    N_("   Ahoj Rupert,\n\r"
       " ked uvidis MILANA, povedz mu, nech mi\n\r"
       " zavola."),

    // 9: ROSA to RUPERT, once MILAN has called.
    N_("   Ahoj Rupert,\n\r"
       " MILANOVI som uz povedala vsetko.\n\r"
       " Spytaj sa radsej jeho.\n\r"
       "                        ROSA"),

    // 10: FRED to GLEN KESLER, the first time.
    N_("   Ahoj Glen,\n\r"
       " robil som obchody s istym panom\n\r"
       " PEMBROKE, ktory vraj pozna KIPA. Dobre\n\r"
       " som zarobil a chcel som peniaze vlozit\n\r"
       " na konto partie, ale zistil som, ze si\n\r"
       " ho zmenil. Teraz mi to nemusis hovorit.\n\r"
       "                        FRED"),

    // 11: FRED to GLEN KESLER, later calls.
    N_("   Glen,\n\r"
       " uz dlho si mi nic nepovedal. Neviem,\n\r"
       " co to ma znamenat."),

    // 12: MILAN to ROY, the thief's record number.
    N_("   Ahoj Roy,\n\r"
       " ak by ti to mohlo pomoct: GLEN KESLER ma\n\r"
       " v kartoteke Ministerstva vnutra\n\r"
       " evidencne cislo\n\r"
       "             KH 89627840\n\r"
       "                      MILAN"),

    // 13: RUPERT to ROY, the thief's alias.
    N_("   Ahoj Roy,\n\r"
       " prave som prisiel z uradu. Zistil som,\n\r"
       " ze sa GLEN KESLER skryva pod falosnym\n\r"
       " menom\n\r"
       "             GUS TREMAINE\n\r"
       "                      RUPERT"),

    // 14: MILAN to ROY, after a wrong entry code at the ministry.
    N_("   Ahoj Roy,\n\r"
       " neviem, ako si s tymto poradis.\n\r"
       " Dufam vsak, ze to nevzdas.\n\r"
       " Drz sa !\n\r"
       "                      MILAN"),

    // 15: the ministry's record of GUS TREMAINE.
    N_("        EVIDENCNA KARTA: GUS TREMAINE\n\r"
       " Narodeny: 14.5.1953, Chicago\n\r"
       " Vzdelanie: stredna priemyselna skola\n\r"
       " Zamestnania: predavac, skladnik,\n\r"
       "   operator, programator v banke\n\r"
       " Tresty: 4x odsudeny za bankove\n\r"
       "   a pocitacove lupeze\n\r"
       " Bydlisko: Dallas, bez zamestnania\n\r"
       " Priatel: FRED BURR, pracuje vo firme\n\r"
       "   Jones Electronics, cislo zamestnanca\n\r"
       "   CU 9557"),

    // 16: Jones Electronics' record of FRED BURR.
    N_("        ZAMESTNANEC: FRED BURR\n\r"
       " Narodeny: 2.11.1958, Houston\n\r"
       " Pracovny pomer: na plny uvazok\n\r"
       " Pracovisko: E 243\n\r"
       " Plat: 1400 $ mesacne v hrubom\n\r"
       " Pracuje spolu so svojim priatelom,\n\r"
       "   ktory ma priezvisko\n\r"
       "   DROSTOV"),

    // 17: KIP to FRED BURR, the first time.
    N_("   Ahoj Fred,\n\r"
       " povedz GLENOVI, nech zmeni heslo\n\r"
       " nasho konta. Ide po nas policia,\n\r"
       " vedie ju RUPERT SLADE. Musime byt\n\r"
       " opatrni.\n\r"
       "                        KIP\n\r"
       " P.S. Ako nove heslo navrhujem\n\r"
       "      FLINT"),

    // 18: KIP to FRED BURR, later calls.
    N_("   Fred,\n\r"
       " uz som ti povedal vsetko, co som vedel.\n\r"
       "                        KIP"),

    // 19: FRED to KIP, once KIP has passed on his letter.
    N_("   Ahoj Kip,\n\r"
       " chcel som vybrat peniaze z nasho konta,\n\r"
       " ale GLEN zmenil jeho cislo. Ma ho\n\r"
       " ulozene pod informacnym cislom 2014.\n\r"
       " Ak ho poznas, daj mi vediet.\n\r"
       "                        FRED"),

    // 20: FRED to KIP, otherwise.
    N_("   Ahoj Kip,\n\r"
       " ked uvidis GLENA, povedz mu, nech si da\n\r"
       " pozor. Zda sa, ze ide po nas policia.\n\r"
       "                        FRED"),

    // 21: the winning ending.
    N_("   Mily Roy,\n\r"
       " blahozelame, dokazal si to !\n\r"
       " Zlo bolo potrestane: GLEN KESLER prisiel\n\r"
       " o peniaze, ktore ziskal nezakonne.\n\r"
       " A dobro bolo odmenene: mudry a pracovity\n\r"
       " programator ROY HARLOWE dostava pol\n\r"
       " miliona dolarov a o druhu polovicu sa\n\r"
       " podelime my dvaja.\n\r"
       "                    MILAN + RUPERT\n\r"
       "   Tesime sa na dalsie stretnutie\n\r"
       "   s tebou !\n\r"
       "                    Firma Tervona"),

    // 22: the other ending.
    N_("   Roy,\n\r"
       " myslel si si, ze nas prekabatis\n\r"
       " a vsetky peniaze si nechas pre seba.\n\r"
       " Za taky podraz by si nemal dostat\n\r"
       " ani cent. Ale aby sme nevyzerali ako\n\r"
       " supy, dostanes 1000 $.\n\r"
       "                    MILAN + RUPERT"),

    // 23: the introduction, printed from the window's first row.
    N_("                    KALMIR\n\r"
       " \n\r"
       "   Mily uzivatel,\n\r"
       " tato hra cvici gangsterske schopnosti,\n\r"
       " nie strelbou, ale dovtipom.\n\r"
       " Si ROY HARLOWE, nezamestnany programator\n\r"
       " s IBM-PC a externym modemom.\n\r"
       " Tvoji priatelia su MILAN ORR\n\r"
       " a RUPERT SLADE. Mate zobrat peniaze,\n\r"
       " ktore pocitacovy zlodej GLEN KESLER\n\r"
       " a jeho kumpani ziskali nezakonne.\n\r"
       " \n\r"
       " Mas telefon, odkazovac\n\r"
       " a maly telefonny zoznam.\n\r"
       " \n\r"
       "   POZOR: hru treba po kazdom\n\r"
       " spusteni hrat od zaciatku.\n\r"
       " \n\r"
       "   Vela stastia zela\n\r"
       "    firma Tervona"),

    // 24: MILAN to ROY, ROSA NELL's record number.
    N_("   Ahoj Roy,\n\r"
       " ak by ti to mohlo pomoct: ROSA NELL ma\n\r"
       " v kartoteke Ministerstva vnutra cislo\n\r"
       "             YD 5411620\n\r"
       "                      MILAN"),

    // 25: the ministry's record of ROSA NELL.
    N_("        EVIDENCNA KARTA: ROSA NELL\n\r"
       " Narodena: 23.7.1961, Boston\n\r"
       " Vzdelanie: vysokoskolske\n\r"
       " Zamestnanie: sekretarka vo firme\n\r"
       "   Du-Rerere, neskor presla na postu\n\r"
       " Priatel: MILAN ORR, pracuje v pobocke\n\r"
       "   firmy IBM"),

    // 26: MILAN to ROY, the doorman's record number. The first text that
    // names him LUCAS, so it also gives the name his window shows.
    N_("   Ahoj Roy, ak ti to pomoze:\n\r"
       " vratnik RKMED RMAXML, ktoremu hovoria LUCAS,\n\r"
       " ma v kartoteke Ministerstva vnutra cislo\n\r"
       "             UE 06506839\n\r"
       "                      MILAN"),

    // 27: the ministry's record of RKMED RMAXML.
    N_("        EVIDENCNA KARTA: RKMED RMAXML\n\r"
       " Narodeny: 3.1.1949, Detroit\n\r"
       " Vzdelanie: zakladna skola\n\r"
       " Dlho bez zamestnania, potom sa pridal\n\r"
       "   k gangu, ktoreho sefom je GLEN DEXTER\n\r"
       " Neskor sa zamestnal ako vratnik\n\r"
       "   vo firme IBM"),

    // 28: LUCAS to his boss, to a caller who names himself GLEN DEXTER.
    N_("   Sefe,\n\r"
       " obchody isli zle.\n\r"
       " Mal som do cinenia s chlapikom, ktory\n\r"
       " sa vola GLEN KESLER. Prekabatil ma\n\r"
       " a zobral mi peniaze. Ked som sa mu\n\r"
       " chcel pomstit, zmenil si meno.\n\r"
       " Teraz neviem, kde ho mam hladat.\n\r"
       " Co mam robit ?\n\r"
       "                        LUCAS"),

    // 29: RUPERT to ROY, after the first wrong password on LUCAS's line.
    N_("   Ahoj Roy,\n\r"
       " zistil som heslo, ktore pouziva LUCAS\n\r"
       " (RKMED RMAXML). Je to slovo rieka.\n\r"
       "                      RUPERT"),

    // 30: the anonymous friend, after a later wrong password there.
    N_(" Nezabudni, ze sme v Amerike !\n\r"
       "             Anonymny priatel RUPERT"),
};

static_assert(std::size(texty) == 50, "the catalogue has 50 entries");

// Tells whether text t fits one answering-machine slot, terminator aside.
constexpr bool vojde(const char* t) {
    std::size_t n = 0;
    while (t[n] != '\0') ++n;
    return n < sizeof textodk[0] - 1;
}

// Tells whether every story text of the catalogue fits a slot.
constexpr bool vsetky_vojdu() {
    for (const char* t : texty)
        if (t != nullptr && !vojde(t)) return false;
    return true;
}

static_assert(vsetky_vojdu(), "every story text fits an answering-machine slot");

}  // namespace kalmir
