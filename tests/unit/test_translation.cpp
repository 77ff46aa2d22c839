/*
 * Every translation in the po folder against the place where its original stands.
 *
 * The windows, prompt boxes and cursor positions are the original's, so a
 * translated text must keep its id's shape: the same run of line feeds and
 * carriage returns between the same number of pieces, each piece with the
 * same number of leading blanks, and each piece within the room that its
 * place leaves (the story texts' rule: one column short of the window's
 * inner width, so the cursor never wraps). A "%s" counts as wide as the
 * longest value it is filled with. Texts are printable ASCII, as every cell
 * of the PC screen the game draws.
 *
 * The room of each text is listed below by its id. A translation whose id
 * is not listed fails: whoever translates a new text adds its room here.
 * Entries without a translation (or marked fuzzy) are shown in the
 * original, so they are not checked.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "game/kalmir.h"
#include "tests/support/po.h"

namespace {

struct Room {
    const char* id;
    int room;               // columns each piece may take
    std::vector<int> wide;  // width of each %s, in order
};

// The room of every text but the story texts, by the window it stands in.
const Room kRooms[] = {
    // The bank's window is 51 wide; its prompts keep their boxes.
    {"\n\n\n\n\n\n\n\r O.K.", 50, {}},
    {"\n\n\r Na tomto konte je 1.000.000 $", 50, {}},
    {"\n Na ake konto si ho zelas previest ?", 50, {}},
    {"Cislo", 17, {}},
    {"Heslo", 12, {}},
    {" Prevadzam ! ", 13, {}},
    {"\n\n\r O.K.", 50, {}},
    {"Banka", 47, {}},
    {"\n\n Vlozte cislo konta, z ktoreho budes brat", 50, {}},
    {"\n\n\n Zadaj jeho heslo", 50, {}},
    {"\n\n\n\n\n\n\n\r Nespravne heslo.", 50, {}},
    {"\n\n\n Na tomto konte je 0 $.", 50, {}},
    {"\n\n\n\n\n\n\n\r Na tomto konte je 0 $.", 50, {}},
    // Directory assistance, 51 wide; the number has 7 characters.
    {"Informacie o telefonnych cislach", 47, {}},
    // The notebook names directory assistance as its heading, 70 wide.
    {"Informacie", 66, {}},
    {"\n Vlozte nazov organizacie alebo", 50, {}},
    {"\n\r meno sukromneho uzivatela.\n\n\r", 50, {}},
    {"   - Nieje v evidencii.", 50, {}},
    {"   - telefon %s", 50, {7}},
    // The private lines, 41 wide at the least; names up to 12 characters.
    {"\n Sukromna linka\n\r %s\n\n\r  ", 40, {12}},
    {"Vlozte heslo", 12, {}},
    {"\n\n\n\n\r O.K. ", 40, {}},
    {"\n\n\n\n\r Heslo nesuhlasi !", 40, {}},
    {"Vlozte vase meno", 16, {}},
    {"\n\n\n\n\r O.K.", 40, {}},
    {"\n\n\n\n\r Nemam chut s vami hovorit !", 40, {}},
    {"\n\n\n\n\r Nemam chut s vami hovorit.", 40, {}},
    {"Vlozte svoje meno", 17, {}},
    {"\n\n\n\n O.K.", 40, {}},
    {"\n\n\n\n Nemam chut s vami hovorit.", 40, {}},
    {"\n\n\n\n\n\n\r O.K.", 40, {}},
    {"\n\n\n\n\n\n\r Nemam chut s vami hovorit.", 40, {}},
    // The menu box is 31 wide; the indicator is erased with 26 blanks.
    {"Mozes urobit", 27, {}},
    {"\n\n\r T - Telefonovat", 30, {}},
    {"\n\r Z - Pozriet telefonny zoznam", 30, {}},
    {"\n\r O - Pozriet na odkaz\n\n\n\r", 30, {}},
    {"       Zaznamenany odkaz !", 26, {}},
    {"Telefonny zoznam", 22, {}},
    {"\n  Milan Orr      243-815\r", 25, {}},
    {"\n  Rupert Slade   812-224\r", 25, {}},
    {"\n  Informacie     111-111\r", 25, {}},
    {"\n  Banka          244-442", 25, {}},
    {"Odkaz", 42, {}},
    {"\n\n\n\n                ZIADEN ODKAZ !", 45, {}},
    {"  Chces naozaj skoncit ? (a/n) ", 31, {}},
    // The question after an ending stands in the quit question's 32-wide
    // window, after two blanks.
    {"Hrat znova ? (a/n)", 29, {}},
    // The dead ends: Tervona 46 wide, Du-Rerere and IBM 46 with room left
    // for the number typed after the prompt, WALDO PEMBROKE 51.
    {"Firma Tervona", 42, {}},
    {"\n\r Tervona je najlepsia softverova firma u nas.", 45, {}},
    {"\n\r Sidlo: Trencin, Hlavna 7, telefon 813-588.", 45, {}},
    {"\n\r Pracovnici firmy Tervona vam zelaju vela", 45, {}},
    {"\n\r uspechov a stastia pri hre.", 45, {}},
    {"\n Vlozte evidencne cislo\n\r", 45, {}},
    {" zmestnanca : ", 38, {}},
    {" Tento zamestanec je momen-\n\r talne zaneprazdneny.", 45, {}},
    {" Chybne cislo !", 45, {}},
    {"\n Pre poruchu vstupneho pocitaca\n\r", 45, {}},
    {" vas prepojime na vratnika.", 45, {}},
    {"\n Vratnik Rkmed Rmaxml\n\r", 45, {}},
    {" Na aku klapku chcete prepojit ?\n\n\r Klapka : ", 38, {}},
    {" Tato klapka neexistuje.", 45, {}},
    {"\n Sukromna linka\n\r Waldo Pembroke\n\n\r", 50, {}},
    {" Pre nepritomnost primatela\n\r", 50, {}},
    {" nadiktujte prosim odkaz na magnetofon.", 50, {}},
    {"\n\n\n\n\n\n\n\n\n Dakujem.", 50, {}},
    // The call's pop-ups: number box 16 wide, ringing 9, busy 13, moment 11.
    {"Zadaj cislo", 12, {}},
    {" Zvoni !", 8, {}},
    {" Obsadene !", 12, {}},
    {" Moment !", 10, {}},
    // The post office, 49 wide; names up to 12, numbers 7, names shown 10.
    {"Posta", 45, {}},
    {"\n Zelate si rozpravat sa\n\r", 48, {}},
    {" so zamestnancami posty ? (a/n)", 48, {}},
    {"Vlozte klapku", 13, {}},
    {"\n\n\r Tato klapka sa neozyva !", 48, {}},
    {"\n Klapka 970\n\r", 48, {}},
    {" Rosa Nell\n\n\r", 48, {}},
    {" Milan, viem o dost ludoch kam telefonovavaju.\n\r", 48, {}},
    {" Povedz, ktoreho by si chcel vediet.", 48, {}},
    {"\n\n\n\n\n\n\n\n\r %s telefonovava na cislo %s.", 48, {12, 7}},
    {"\n\n\n\n\n\n\n\n\r %s telefonovava na meno %s.", 48, {12, 10}},
    {"\n\n\n\n\n\n\n\n\r Toho bohuzial neviem.", 48, {}},
    // The ministry, 41 wide; the code shows as up to 15 characters.
    {"Ministerstvo vnutra", 37, {}},
    {"\n Vlozte vstupne heslo podla", 40, {}},
    {"\n\r kodu ", 25, {}},
    {"Vstupne heslo", 13, {}},
    {"\n\n\r Vlozte evidencne cislo\n\r", 40, {}},
    {"\n\n\n\n\n\n\n\n\r Take cislo neexistuje !", 40, {}},
    {"\n\n\n\n\n\n\n\n\r O.K.", 40, {}},
    // Jones Electronics and GUS TREMAINE's line, 41 wide.
    {"\n Vlozte cislo zamestnanca", 40, {}},
    {"\n\n\n O.K.", 40, {}},
    {"\n\n\n Take cislo neexistuje.", 40, {}},
    {"\n Sukromna linka\n\r Gus Tremaine\n\n\r  ", 40, {}},
    {"Vlozte cislo informacie", 23, {}},
    // The hints' window: each line one column short of its 55-wide area; the
    // names of a missed clue fill the advice's %s.
    {" Ked sa na zlodeja opytas, priatelia sa to dozvedia\n\r a odkaz s jeho novym menom pride "
     "hned po hovore.",
     54,
     {}},
    {" Ked sa na zlodeja opytas, priatelia sa to dozvedia;\n\r odkaz s novym menom pride po tvojom "
     "stvrtom\n\r hovore s informaciami. Zatial si ich mal: %d.",
     54,
     {}},
    {" Menu hlasi: Zaznamenany odkaz ! Niekto ti nechal\n\r odkaz na odkazovaci.", 54, {}},
    {" V menu stlac O. Odkazovac prehra kazdy odkaz len\n\r raz, ale zapisnik (F2) si ho zapamata.",
     54,
     {}},
    {" Odkazovac prehrava odkazy od najnovsieho. Stlac\n\r klaves a vypocujes si dalsi.", 54, {}},
    {" Ministerstvo vnutra ma cislo 777-777 (aj to vedia\n\r informacie). Ku kartoteke ta pusti az "
     "po vstupnom\n\r hesle podla kodu.",
     54,
     {}},
    {" Vstupne heslo: cisla kodu su pismena, 10 je a,\n\r 11 je b ... 35 je z. Pis ich malymi "
     "pismenami.",
     54,
     {}},
    {" Kod je pat cisel od 10 do 35. Kazde z nich\n\r znamena jedno pismeno.", 54, {}},
    {" Su to cifry, ako ked sa za deviatkou pocita dalej\n\r pismenami: 10 je a, 11 je b, 12 je c "
     "... 35 je z.",
     54,
     {}},
    {" Heslo pis malymi pismenami, bez ciarok: kod\n\r 10,11,12,13,14. znamena abcde. Kazdy hovor "
     "ma iny\n\r kod; ked sa pomylis, zavolaj znova.",
     54,
     {}},
    {" Zavolaj vratnikovi (824-335), ako heslo zadaj\n\r RIVER a ako meno GLEN DEXTER.", 54, {}},
    {" Zacni telefonom. V zozname (Z v menu) su len\n\r styri cisla, ale jedno z nich ti povie "
     "cisla\n\r vsetkych ostatnych.",
     54,
     {}},
    {" Informacie (111-111) poznaju cisla ludi aj firiem.\n\r Opytaj sa ich na kohokolvek.",
     54,
     {}},
    {" V menu stlac T, vytoc 111-111 a zadaj napriklad\n\r meno RUPERT SLADE. Potom sleduj, co ti "
     "pribudne\n\r na odkazovaci.",
     54,
     {}},
    {" RUPERT ma pre teba novinky. Jeho cislo mas\n\r v telefonnom zozname.", 54, {}},
    {" Jeho linka chce heslo. Povedal ti ho v odkaze.", 54, {}},
    {" Zavolaj RUPERTOVI (812-224) a ako heslo zadaj\n\r GALLOP.", 54, {}},
    {" RUPERT radi, aby si sa spytal MILANA. Jeho cislo\n\r mas v zozname.", 54, {}},
    {" MILANOVO heslo nepoznas. Nevadi: skus hocijake.\n\r Priatelia sa o tom dozvedia.", 54, {}},
    {" Zavolaj MILANOVI (243-815) a zadaj hocijake heslo.\n\r Po hovore ti RUPERT odkaze to "
     "spravne.",
     54,
     {}},
    {" RUPERT ti odkazal heslo MILANOVEJ linky.", 54, {}},
    {" Zavolaj MILANOVI (243-815) a zadaj heslo PLOVER.", 54, {}},
    {" MILAN spomenul ROSU NELL z posty. Skus zistit,\n\r kto to je.", 54, {}},
    {" Opytaj sa na nu informacii: priatelia sa o tom\n\r dozvedia a mozno ti o nej nieco poslu.",
     54,
     {}},
    {" Zavolaj na informacie (111-111) a zadaj meno\n\r ROSA NELL.", 54, {}},
    {" MILAN ti poslal ROSINO evidencne cislo. Na\n\r ministerstve ti k nemu ukazu jej kartu.",
     54,
     {}},
    {" Na ministerstve (777-777) zadaj heslo podla kodu\n\r (F3 pri kode ho vysvetli) a evidencne "
     "cislo\n\r YD 5411620.",
     54,
     {}},
    {" ROSINA karta hovori, ze MILAN ORR pracuje\n\r v pobocke firmy IBM.", 54, {}},
    {" Vela vedia nielen priatelia, ale aj firmy. Cislo\n\r IBM maju informacie.", 54, {}},
    {" V IBM je pokazeny vstupny pocitac, tak ta prepoja\n\r na vratnika. Zapamataj si, ako sa "
     "vola.",
     54,
     {}},
    {" Zavolaj IBM (233-482) a zapamataj si meno\n\r vratnika, ku ktoremu ta prepoja.", 54, {}},
    {" Vratnik z IBM sa predstavil menom. Informacie\n\r poznaju aj ludi.", 54, {}},
    {" Opytaj sa na neho informacii: mozno sa o tom\n\r dozvedia aj tvoji priatelia.", 54, {}},
    {" Na informaciach (111-111) zadaj meno vratnika,\n\r RKMED RMAXML.", 54, {}},
    {" MILAN ti odkazal cislo z kartoteky ministerstva.\n\r LUCAS, o ktorom hovori, je vratnik z "
     "IBM.",
     54,
     {}},
    {" Na ministerstve (777-777) zadaj heslo podla kodu\n\r a cislo UE 06506839: na karte je "
     "meno\n\r vratnikovho sefa.",
     54,
     {}},
    {" Karta ti prezradila meno vratnikovho sefa. Teraz\n\r zavolaj samotnemu vratnikovi.", 54, {}},
    {" Vratnikovo heslo zatial nepoznas. Nevadi: aj zle\n\r heslo na jeho linke posunie pribeh "
     "dalej.",
     54,
     {}},
    {" Zavolaj vratnikovi (824-335) a zadaj hocijake\n\r heslo.", 54, {}},
    {" RUPERT zistil vratnikovo heslo: rieka. Linka ho\n\r vsak neberie.", 54, {}},
    {" Nezabudni, kde sa pribeh odohrava: v Amerike.", 54, {}},
    {" Heslo je anglicke slovo: preklad slova rieka.", 54, {}},
    {" Po hesle sa linka pyta na meno. Vratnik hovori\n\r len so svojim sefom; sefovo meno je "
     "na\n\r vratnikovej karte z ministerstva.",
     54,
     {}},
    {" Vratnik tvoje heslo vzal, len meno nie. Hovori\n\r len so svojim sefom.", 54, {}},
    {" Sefovo meno je na vratnikovej karte\n\r z ministerstva.", 54, {}},
    {" Linka vzala heslo: teraz chce meno. Vratnik\n\r hovori len so svojim sefom.", 54, {}},
    {" Ako meno zadaj GLEN DEXTER.", 54, {}},
    {" Vratnik povedal sefovi, ze si GLEN KESLER zmenil\n\r meno. Kto by mohol vediet, ako sa vola "
     "teraz ?",
     54,
     {}},
    {" RUPERT a MILAN patraju s tebou. Daj im vediet,\n\r koho hladas: opytaj sa na zlodeja "
     "informacii.",
     54,
     {}},
    {" Zavolaj na informacie (111-111) a zadaj meno\n\r GLEN KESLER.", 54, {}},
    {" Priatelia uz vedia, koho hladas. Odkaz s novym\n\r menom pride az po tvojom stvrtom "
     "hovore\n\r s informaciami. Zatial si ich mal: %d.",
     54,
     {}},
    {" Zavolaj na informacie (111-111) znova; teraz uz\n\r nezalezi, na koho sa opytas.", 54, {}},
    {" MILAN hovoril o spojke z posty, ROSE NELL. Ta ma\n\r este co povedat.", 54, {}},
    {" S tebou ROSA hovorit nebude: pozna len MILANA\n\r a RUPERTA. Jej cislo maju informacie.",
     54,
     {}},
    {" Zavolaj ROSE NELL (215-825) a ako meno zadaj\n\r MILAN ORR.", 54, {}},
    {" ROSA pracuje na poste a dala MILANOVI svoju novu\n\r klapku. Posta vie, kto kam telefonuje.",
     54,
     {}},
    {" Na poste odpovedz na otazku ano (a) a zadaj\n\r ROSINU klapku: ROSA ta bude pokladat za "
     "MILANA.",
     54,
     {}},
    {" Opytaj sa jej na noveho GLENA: zadaj meno\n\r GUS TREMAINE.", 54, {}},
    {" Na poste (222-333): ano (a), klapka 970, meno\n\r GUS TREMAINE.", 54, {}},
    {" ROSA ta pokladala za MILANA. Opytaj sa jej na\n\r noveho GLENA.", 54, {}},
    {" Zadaj meno GUS TREMAINE.", 54, {}},
    {" GUS TREMAINE, teda sam GLEN, casto vola na cislo\n\r 245-835. Kto ho tam pozna ?", 54, {}},
    {" Tam ho poznaju ako GLENA. Zavolaj na 245-835\n\r a vydavaj sa za GLENA.", 54, {}},
    {" Zavolaj na 245-835 a ako meno zadaj GLEN KESLER.", 54, {}},
    {" MILAN hlada zlodejovo evidencne cislo. Posle ti\n\r ho po tvojom piatom hovore s "
     "informaciami.\n\r Zatial si ich mal: %d.",
     54,
     {}},
    {" Volaj na informacie (111-111), kym ti MILAN nieco\n\r neodkaze; na koho sa opytas, "
     "nezalezi.",
     54,
     {}},
    {" MILAN ti poslal zlodejovo evidencne cislo. Na\n\r ministerstve ti k nemu ukazu kartu.",
     54,
     {}},
    {" Na ministerstve (777-777) zadaj heslo podla kodu\n\r a cislo KH 89627840.", 54, {}},
    {" Zlodejova karta menuje jeho priatela: FRED BURR\n\r pracuje vo firme Jones Electronics.",
     54,
     {}},
    {" Jones Electronics ti k cislu zamestnanca z karty\n\r ukaze FREDOVU kartu. Cislo firmy "
     "maju\n\r informacie.",
     54,
     {}},
    {" Zavolaj Jones Electronics (244-445) a zadaj\n\r cislo CU 9557.", 54, {}},
    {" Na karte zamestnanca je priezvisko FREDOVHO\n\r kolegu: je to KIP, o ktorom hovoril FRED.",
     54,
     {}},
    {" KIPOVO cislo ti daju informacie, ked zadas cele\n\r meno, KIP DROSTOV. KIP veri len "
     "FREDOVI.",
     54,
     {}},
    {" Zavolaj KIPOVI (881-932) a predstav sa ako\n\r FRED BURR.", 54, {}},
    {" KIP ti ako FREDOVI prezradil heslo zlodejovho\n\r konta. Chyba este cislo konta.", 54, {}},
    {" FRED povedal, ze GLEN zmenil konto. KIPOVI by\n\r FRED povedal, co vie.", 54, {}},
    {" Zavolaj FREDOVI (245-835) a predstav sa ako\n\r KIP DROSTOV.", 54, {}},
    {" FRED povedal, ze GLEN ma konto ulozene pod cislom\n\r informacie. Ktora linka sa pyta na "
     "cislo\n\r informacie ?",
     54,
     {}},
    {" Linka GUS TREMAINE, ako sa GLEN vola teraz. Jej\n\r cislo maju informacie.", 54, {}},
    {" Zadaj tam cislo informacie, ktore spomenul FRED.", 54, {}},
    {" Zavolaj na linku GUS TREMAINE (987-789) a zadaj\n\r cislo informacie 2014.", 54, {}},
    {" Linka GUS TREMAINE ti dala cislo zlodejovho\n\r konta. Heslo k nemu ti prezradil KIP.",
     54,
     {}},
    {" V banke (244-442) vyber zlodejovo konto s jeho\n\r heslom a peniaze preved na konto "
     "priatelov s ich\n\r heslom: oboje ti povedal RUPERT pri prvom hovore.",
     54,
     {}},
    {" Banka (244-442): konto EEX 498269, heslo FLINT,\n\r previest na TNV 13397 s heslom "
     "LANTERNS.",
     54,
     {}},
    {" Dokazal si to: peniaze su na konte priatelov.\n\r Ziadnu dalsiu radu uz nepotrebujes.",
     54,
     {}},
    {" Priatelia peniaze nedostali: musis zadat ich konto\n\r aj ich heslo, TNV 13397 a LANTERNS.",
     54,
     {}},
    {" Cesta spat: stlac klaves, na otazku Hrat znova ?\n\r odpovedz a a potom aj na Vratit sa "
     "pred koniec\n\r hry ? (ked sa hra uklada). Si znova pred bankou.",
     54,
     {}},
    {" Hra sa uklada sama. Stlac a a pokracujes\n\r v ulozenej hre tam, kde si prestal; n zacne "
     "novu\n\r hru od zaciatku.",
     54,
     {}},
    {" Tato hra sa uz skoncila. Stlac a a vratis sa do\n\r menu tesne pred hovorom do banky: "
     "peniaze mozes\n\r previest znova. Stlac n a zacnes novu hru.",
     54,
     {}},
    {" Stlac a a zacnes novu hru; n alebo Esc hru\n\r skonci.", 54, {}},
    {" Stlac a: hra sa spusti znova a ponukne ti navrat\n\r pred koniec hry, do menu pred hovorom "
     "do banky\n\r (ked sa hra uklada).",
     54,
     {}},
    {" Po hesle zadaj evidencne cislo vratnika,\n\r UE 06506839.", 54, {}},
    {" Po hesle zadaj zlodejovo evidencne cislo,\n\r KH 89627840.", 54, {}},
    {" Po hesle zadaj ROSINO evidencne cislo,\n\r YD 5411620.", 54, {}},
    {" Kod na obrazovke znamena heslo %s.", 54, {5}},
    {" Kod na obrazovke precitaj podla predoslych rad.", 54, {}},
    {" Tento hovor ti teraz nepomoze. Esc ho ukonci\n\r (a potom este jeden klaves).", 54, {}},
    {" Tento hovor ti teraz nepomoze: odpovedz n.", 54, {}},
    {" Tento hovor ti teraz nepomoze: stlac Enter\n\r a potom este jeden klaves.", 54, {}},
    {" Ak si prehliadol %s,\n\r nevadi: mas ho v zapisniku. Stlac F2.", 54, {37}},
    {" Ak si prehliadol %s:\n\r neopakuje sa, ale posledna rada ti povie, co\n\r v nom bolo.",
     54,
     {37}},
    {"RUPERTOV odkaz", 37, {}},
    {"odkaz s MILANOVYM heslom", 37, {}},
    {"odkaz s ROSINYM cislom", 37, {}},
    {"odkaz s cislom vratnika", 37, {}},
    {"RUPERTOV odkaz s vratnikovym heslom", 37, {}},
    {"ROSIN rozhovor s MILANOM", 37, {}},
    {"odkaz so zlodejovym cislom", 37, {}},
    {"FREDOV list KIPOVI", 37, {}},
    {"RUPERTOV prvy rozhovor", 37, {}},
    // The count of the hints that remain is written after this one.
    {" Zostavajuce rady: ", 52, {}},
    {" Toto je posledna rada.", 54, {}},
    {" Enter alebo F3: dalsia rada    Esc: spat do hry", 54, {}},
    {" Esc: spat do hry", 54, {}},
    {"Napoveda", 51, {}},
    // The help's rows, each short of its 54-wide window's last column.
    {" V menu:  T - telefonovat   Z - telefonny zoznam", 53, {}},
    {"          O - odkazy na odkazovaci", 53, {}},
    {" Cislo vytocis siestimi cislicami, Esc hovor zrusi.", 53, {}},
    {" Na otazku napis odpoved a stlac Enter;", 53, {}},
    {" Backspace zmaze posledny znak, Esc da prazdnu", 53, {}},
    {" odpoved. Texty a odkazy cakaju na hocijaky klaves.", 53, {}},
    {" Ked je policko plne, kazdy klaves (aj Esc) je Enter.", 53, {}},
    {" F1   tato pomoc", 53, {}},
    {" F2   zapisnik: vsetko, co si sa dozvedel", 53, {}},
    {" F3   napoveda, ked nevies, ako dalej", 53, {}},
    {" Esc  v menu koniec hry (hra sa este opyta)", 53, {}},
    {" Hra sa uklada sama. Ked ju znova spustis,", 53, {}},
    {" mozes pokracovat tam, kde si skoncil.", 53, {}},
    {" Hra sa neuklada (--no-save): po kazdom spusteni", 53, {}},
    {" ju treba hrat od zaciatku.", 53, {}},
    {" Pomoc zatvoris hocijakym klavesom.", 53, {}},
    {"Pomoc", 50, {}},
    // The introduction's warning, 56 wide, and what stands in its place
    // where the story keeps itself.
    {"   POZOR: hru treba po kazdom\n\r spusteni hrat od zaciatku.", 55, {}},
    {"   Hra sa uklada sama: po kazdom spusteni\n\r mozes pokracovat tam, kde si skoncil.", 55, {}},
    // The notebook, 70 wide; where the view stands takes the key row's end.
    {"   Zapisnik je zatial prazdny.", 69, {}},
    {" Sipky PgUp PgDn Home End: listovat   Esc F2: zavriet", 53, {}},
    {"Zapisnik", 66, {}},
    {" Najstarsie zapisy sa uz do zapisnika nezmestili.", 68, {}},
    // The terminal's notice of a size too small, on the terminal itself:
    // each half must stand alone on a terminal of 40 columns.
    {"terminal musi mat aspon %d %lc %d;", 40, {}},
    {"teraz ma %d %lc %d", 40, {}},
    // The line mode's own words, each a line of a braille display of 40 cells.
    {"(klaves)", 39, {}},
    {"(odpoved a Enter)", 39, {}},
    {"(a alebo n)", 39, {}},
    {"(cislice)", 39, {}},
    {"(prazdna odpoved)", 39, {}},
    {"(zaciatok)", 39, {}},
    {"(koniec)", 39, {}},
    {"Hore, Dole: riadok; PgUp, PgDn: strana", 39, {}},
    {"Home, End: zapis; Esc: zavriet", 39, {}},
    {"Koniec programu.", 39, {}},
    // The mark that ends a yes or no question, as the questions end.
    {"(a/n)", 5, {}},
    // The saved story's pop-ups: rows of at most 74 columns, broken at
    // blanks; a bad save's line, its file's name and reason together, takes
    // two rows at most (see SavedStoryLinesFitTheirPopUp).
    {"je symbolicky odkaz", 74, {}},
    {"je priecinok", 74, {}},
    {"nie je obycajny subor", 74, {}},
    {"sa neda citat", 74, {}},
    {"je prilis velky", 74, {}},
    {"nie je ulozena hra", 74, {}},
    {"Subor %s ", 74, {10}},
    {" (odlozeny ako %s): hra zacina od zaciatku.", 74, {10}},
    {" a neda sa odlozit: hra sa nebude ukladat.", 74, {}},
    {"Vratit sa pred koniec hry ? (a/n)", 74, {}},
    {"Pokracovat v ulozenej hre ? (a/n)", 74, {}},
    {"je skrateny", 74, {}},
    {"je z novsej verzie hry", 74, {}},
    {"ma bajty navyse", 74, {}},
    {"ma chybny kontrolny sucet", 74, {}},
    {"ma hodnoty mimo rozsahu", 74, {}},
    {"Ulozenu hru prave pouziva ina spustena hra: tato sa nebude ukladat.", 74, {}},
    {"Nie je kam ukladat (chyba HOME): hra sa nebude ukladat.", 74, {}},
    {"Do priecinka sa neda zapisovat: hra sa nebude ukladat.", 74, {}},
    {"Hru sa nepodarilo ulozit (plny disk ?): dalej sa uz nebude ukladat.", 74, {}},
    {"Hru sa nepodarilo ulozit: dalej sa uz nebude ukladat.", 74, {}},
    {": hra sa nebude ukladat.", 74, {}},
    // The transcript's end after a write failed, in the same pop-up.
    {"Prepis sa neda zapisat: dalsie zapisy v nom nebudu.", 74, {}},
};

// The story texts' windows (inner columns), by index; see texty.cpp.
const int kColumns[31] = {46, 41, 41, 46, 41, 41, 41, 41, 41, 41, 41, 41, 46, 46, 46, 41,
                          41, 41, 41, 41, 41, 46, 46, 56, 46, 41, 46, 41, 43, 46, 46};
static_assert(std::size(kColumns) == 31, "one width per story text");

struct Clues {
    int text;
    std::vector<std::string> must;      // clue values every language keeps
    std::vector<std::string> must_not;  // words no language may give away
};

// The clue values of the story texts that the player types elsewhere.
const Clues kClues[] = {
    {0, {"GALLOP"}, {}},
    {1, {"TNV 13397", "LANTERNS", "GLEN KESLER", "MILAN"}, {}},
    {3, {"PLOVER", "MILAN"}, {}},
    {4, {"ROSA NELL"}, {}},
    {6, {"970"}, {}},
    {10, {"PEMBROKE", "KIP"}, {}},
    {12, {"KH 89627840", "GLEN KESLER"}, {}},
    {13, {"GUS TREMAINE", "GLEN KESLER"}, {}},
    {15, {"GUS TREMAINE", "CU 9557", "FRED BURR", "Jones Electronics"}, {}},
    {16, {"DROSTOV", "FRED BURR", "E 243"}, {}},
    {17, {"FLINT", "RUPERT SLADE", "GLEN"}, {}},
    {19, {"2014", "GLEN"}, {}},
    {24, {"YD 5411620", "ROSA NELL"}, {}},
    {26, {"UE 06506839", "LUCAS", "RKMED RMAXML"}, {}},
    {27, {"GLEN DEXTER", "RKMED RMAXML", "IBM"}, {}},
    {28, {"GLEN KESLER", "LUCAS"}, {}},
    {29, {"LUCAS", "RKMED RMAXML", "RUPERT"}, {"RIVER"}},
    {30, {"RUPERT"}, {"RIVER"}},
};

using po::Entry;

// Every po/*.po file of the source tree.
std::vector<std::string> catalogues() { return po::files(KALMIR_PO_DIR); }

// A text cut into its pieces and the runs of \n and \r between them.
struct Shape {
    std::vector<std::string> pieces;
    std::vector<std::string> breaks;
};

// A piece is a run of characters other than \n and \r; breaks[i] is the run
// of them before piece i, and one more run ends the text (both may be empty).
Shape split_shape(const std::string& s) {
    Shape t;
    t.breaks.emplace_back();
    bool broken = true;
    for (char c : s) {
        if (c == '\n' || c == '\r') {
            if (!broken) t.breaks.emplace_back();
            broken = true;
            t.breaks.back() += c;
        } else {
            if (broken) t.pieces.emplace_back();
            broken = false;
            t.pieces.back() += c;
        }
    }
    if (!broken) t.breaks.emplace_back();
    return t;
}

// The number of leading blanks of a piece.
std::size_t gaps(const std::string& s) {
    std::size_t n = 0;
    while (n < s.size() && s[n] == ' ') ++n;
    return n;
}

// The columns a piece takes, each %s as wide as the next of `wide`.
int width(const std::string& piece, const std::vector<int>& wide, std::size_t* next) {
    int w = 0;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        if (piece[i] == '%' && i + 1 < piece.size() && piece[i + 1] == 's') {
            w += *next < wide.size() ? wide[*next] : 0;
            ++*next;
            ++i;
        } else {
            ++w;
        }
    }
    return w;
}

// Why translation `str` does not fit where `id` stands in `room` columns,
// or "" when it fits.
std::string misfit(const std::string& id, const std::string& str, int room,
                   const std::vector<int>& wide) {
    for (unsigned char c : str)
        if (c != '\n' && c != '\r' && (c < 32 || c > 126))
            return "a character that is not printable ASCII";
    const Shape a = split_shape(id);
    const Shape b = split_shape(str);
    if (a.breaks != b.breaks)
        return "its line feeds and carriage returns differ from the original's";
    std::size_t next = 0;
    for (std::size_t i = 0; i < b.pieces.size(); ++i) {
        if (gaps(a.pieces[i]) != gaps(b.pieces[i]))
            return "line " + std::to_string(i + 1) + " has " + std::to_string(gaps(b.pieces[i])) +
                   " leading blanks instead of " + std::to_string(gaps(a.pieces[i]));
        const int w = width(b.pieces[i], wide, &next);
        if (w > room)
            return "line " + std::to_string(i + 1) + " takes " + std::to_string(w) +
                   " columns, the place has " + std::to_string(room) + ": '" + b.pieces[i] + "'";
    }
    return "";
}

// The room and %s widths of a text shown by the game, false when unknown.
bool room_of(const std::string& id, int* room, std::vector<int>* wide) {
    for (int i = 0; i < 31; ++i) {
        if (id == kalmir::texty[i]) {
            *room = kColumns[i] - 1;
            wide->clear();
            return true;
        }
    }
    for (const Room& m : kRooms) {
        if (id == m.id) {
            *room = m.room;
            *wide = m.wide;
            return true;
        }
    }
    return false;
}

// The directory row whose name is the id, 0 for none.
int directory_row(const std::string& id) {
    for (int i = 1; i < static_cast<int>(std::size(kalmir::info)); ++i)
        if (id == kalmir::info[i].meno) return i;
    return 0;
}

// What is wrong with an entry whose text is not one of a window's: the
// yes key, the menu keys, a directory name; "" when nothing is.
std::string special_case(const Entry& z, bool* was) {
    *was = true;
    auto lower = [](const std::string& s) {
        for (char c : s)
            if (c < 'a' || c > 'z') return false;
        return true;
    };
    if (z.id == "a")
        return z.str.size() == 1 && lower(z.str) ? "" : "the yes key is one letter in lower case";
    if (z.id == "tzo") {
        const bool differing = z.str.size() == 3 && z.str[0] != z.str[1] && z.str[1] != z.str[2] &&
                               z.str[0] != z.str[2];
        return differing && lower(z.str)
                   ? ""
                   : "the menu keys are three different letters in lower case";
    }
    if (const int r = directory_row(z.id)) {
        if (z.str.size() > 28) return "a directory name has at most 28 characters";
        for (char c : z.str)
            if (std::islower(static_cast<unsigned char>(c)) || c < 32 || c > 126)
                return "a directory name is in upper-case ASCII";
        for (int i = 1; i < static_cast<int>(std::size(kalmir::info)); ++i)
            if (i != r && z.str == kalmir::info[i].meno) return "the name of another row";
        return "";
    }
    *was = false;
    return "";
}

TEST(Translation, FindsTheCatalogues) {
    const std::vector<std::string> s = catalogues();
    ASSERT_FALSE(s.empty()) << "no .po file in " << KALMIR_PO_DIR;
    for (const std::string& p : s) EXPECT_FALSE(po::read(p).empty()) << p;
}

TEST(Translation, EveryTranslationFitsWhereItsOriginalStands) {
    for (const std::string& p : catalogues()) {
        for (const Entry& z : po::read(p)) {
            if (z.str.empty() || z.fuzzy) continue;
            bool special = false;
            const std::string fault = special_case(z, &special);
            if (special) {
                EXPECT_EQ(fault, "") << z.where;
                continue;
            }
            int room = 0;
            std::vector<int> wide;
            if (!room_of(z.id, &room, &wide)) {
                ADD_FAILURE() << z.where << ": no room is known for this text; add it to kMiesta";
                continue;
            }
            EXPECT_EQ(misfit(z.id, z.str, room, wide), "") << z.where;
        }
    }
}

TEST(Translation, EveryStoryTextKeepsItsClues) {
    for (const std::string& p : catalogues()) {
        for (const Entry& z : po::read(p)) {
            if (z.str.empty() || z.fuzzy) continue;
            for (const Clues& s : kClues) {
                if (z.id != kalmir::texty[s.text]) continue;
                for (const std::string& c : s.must)
                    EXPECT_NE(z.str.find(c), std::string::npos) << z.where << ": " << c;
                std::string upper = z.str;
                for (char& c : upper)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                for (const std::string& w : s.must_not)
                    EXPECT_EQ(upper.find(w), std::string::npos) << z.where << ": " << w;
            }
        }
    }
}

// What a bad save's line is made of: "Subor %s " with the save's name, the
// words for what is wrong with it, then what became of it (moved aside, with
// the name it now has, or left where it is).
const char* const kBadFile = "Subor %s ";
const char* const kReasons[] = {
    "je symbolicky odkaz",
    "je priecinok",
    "nie je obycajny subor",
    "sa neda citat",
    "je prilis velky",
    "nie je ulozena hra",
    "je skrateny",
    "je z novsej verzie hry",
    "ma bajty navyse",
    "ma chybny kontrolny sucet",
    "ma hodnoty mimo rozsahu",
};
const char* const kMovedAside = " (odlozeny ako %s): hra zacina od zaciatku.";
const char* const kNotMovedAside = " a neda sa odlozit: hra sa nebude ukladat.";

// The pop-up's rows: two blanks, the text, a blank, within 77 columns.
constexpr std::size_t kNoticeWidth = 77 - 3;

// A text with its %s replaced by `s`, as the game fills it.
std::string fill(std::string t, const std::string& s) {
    const std::size_t at = t.find("%s");
    if (at != std::string::npos) t.replace(at, 2, s);
    return t;
}

// The rows that `t` takes in the pop-up, broken at blanks; a word wider
// than a row counts as one row too many.
std::size_t row_count(const std::string& t) {
    std::size_t n = 1, length = 0;
    for (std::size_t lo = 0; lo <= t.size();) {
        std::size_t hi = t.find(' ', lo);
        if (hi == std::string::npos) hi = t.size();
        const std::size_t word = hi - lo;
        lo = hi + 1;
        if (word > kNoticeWidth) return 99;
        if (length > 0 && length + 1 + word > kNoticeWidth) {
            ++n;
            length = 0;
        }
        length += (length > 0 ? 1 : 0) + word;
    }
    return n;
}

// Every line about a bad save takes at most two rows of the pop-up in the
// original and in each translation, with the default save's name and a
// ninth save put aside: its end, which says whether the story is saved,
// is never cut off.
TEST(Translation, SavedStoryLinesFitTheirPopUp) {
    for (const char* reason : kReasons) {
        for (const std::string& koniec :
             {fill(kMovedAside, "save.bad.9"), std::string(kNotMovedAside)}) {
            const std::string line = fill(kBadFile, "save") + reason + koniec;
            EXPECT_LE(row_count(line), 2u) << "the original: " << line;
        }
    }
    for (const std::string& p : catalogues()) {
        const std::string start = po::translation(p, kBadFile), o = po::translation(p, kMovedAside),
                          n = po::translation(p, kNotMovedAside);
        if (start.empty() || o.empty() || n.empty()) continue;
        for (const char* reason : kReasons) {
            const std::string w = po::translation(p, reason);
            if (w.empty()) continue;
            for (const std::string& koniec : {fill(o, "save.bad.9"), n}) {
                const std::string line = fill(start, "save") + w + koniec;
                EXPECT_LE(row_count(line), 2u) << p << ": " << line;
            }
        }
    }
}

// The count of rows itself, at the edges of a row.
TEST(Translation, SavedStoryRowsBreakAtBlanks) {
    const std::string row_no(kNoticeWidth, 'x');
    EXPECT_EQ(row_count(row_no), 1u) << "a row filled";
    EXPECT_EQ(row_count(row_no + " y"), 2u) << "the next word on the next row";
    EXPECT_EQ(row_count(std::string(40, 'x') + " " + std::string(40, 'y')), 2u);
    EXPECT_EQ(row_count(row_no + "x"), 99u) << "a word wider than a row";
}

struct FitCase {
    const char* label;
    const char* id;
    const char* str;
    int room;
    bool fits;
};

// The rule itself, on translations made to fail it.
// clang-format off
const FitCase kFitCases[] = {
    {"fits",                "\n\n\r Hello !",        "\n\n\r Hi there !",        12, true},
    {"too_wide",            "\n\n\r Hello !",        "\n\n\r Good morning !",    12, false},
    {"line_feed_lost",      "\n\n\r Hello !",        "\n\r Hello !",             12, false},
    {"carriage_return_lost", "\n\n\r Hello !",       "\n\n Hello !",             12, false},
    {"extra_line",          " A\n\r B",              " A\n\r B\n\r C",           12, false},
    {"blank_lost",          "   Ahoj,\n\r text",     " Hi,\n\r text",            12, false},
    {"blank_added",         " text",                 "  text",                   12, false},
    {"not_ascii",           " text",                 " t\xc3\xa9xt",             12, false},
    {"format_counted",      " %s je tu",             " %s is here now",          14, false},
};
// clang-format on

// Names a case by its label in test failures.
void PrintTo(const FitCase& p, std::ostream* os) { *os << p.label; }

class TranslationRule : public ::testing::TestWithParam<FitCase> {};

TEST_P(TranslationRule, JudgesTheFit) {
    const FitCase& p = GetParam();
    EXPECT_EQ(misfit(p.id, p.str, p.room, {4}) == "", p.fits) << misfit(p.id, p.str, p.room, {4});
}

INSTANTIATE_TEST_SUITE_P(Cases, TranslationRule, ::testing::ValuesIn(kFitCases),
                         [](const ::testing::TestParamInfo<FitCase>& i) { return i.param.label; });

}  // namespace
