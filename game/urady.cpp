/*
 * The record desks: the post office (222-333), the ministry of the interior
 * (777-777), Jones Electronics (244-445) and the private line of GUS
 * TREMAINE (987-789). Each answers one query from a fixed table.
 *
 * Their comparisons differ on purpose and each is stated where it is made:
 * the whole string, a prefix of n characters, upper-cased first or not. The
 * ministry's entry code is drawn letter by letter at every call and shown as
 * the letters' values as digits of base 36 (10 for "a" up to 35 for "z").
 */
#include <cstring>
#include <iterator>

#include "console/console.h"
#include "game/kalmir.h"
#include "game/seam.h"
#include "winlib/winlib.h"

namespace kalmir {

using namespace con;
// The console's, not a C library's of the same name.
using con::strupr;
using namespace win;

namespace {

struct Dvojica {
    const char* kto;
    const char* co;
};

// Who telephones which number, as the clerk ROSA NELL knows it.
const Dvojica kCisla[] = {
    {"GUS TREMAINE", "245-835"},
    {"ROY HARLOWE", "243-815"},
    {"MILAN ORR", "215-825"},
};

// Who telephones whom, for the names that the number list does not know.
const Dvojica kMena[] = {
    {"FRED BURR", "W.PEMBROKE"},
    {"RKMED RMAXML", "G.DEXTER"},
    {"KIP DROSTOV", "G.TREMAINE"},
};

struct Zaznam {
    const char* cislo;
    int text;
};

// The ministry's card index: record number and the story text of the record.
const Zaznam kEvidencia[] = {
    {"KH 89627840", 15},
    {"YD 5411620", 25},
    {"UE 06506839", 27},
};

// Looks the upper-cased name up in a list, its answer copied into tlc[11].
template <size_t N>
void hladaj(char* meno, const Dvojica (&zoznam)[N], char* tlc) {
    for (const Dvojica& d : zoznam) {
        strupr(meno);
        if (std::strncmp(meno, d.kto, 15) == 0) std::strcpy(tlc, d.co);
    }
}

}  // namespace

// The post office: extension 970 puts the caller through to ROSA NELL.
int posta() {
    char kl[5] = "";
    char meno[16] = "";
    char tlc[11] = "";
    zvonit();
    wopens(20, 3, 68, 15, 33, 32, 18, _(titul::posta));
    cprintf(_("\n Zelate si rozpravat sa\n\r"));
    cprintf(_(" so zamestnancami posty ? (a/n)"));
    question(true);
    const int a = getch();
    question(false);
    if (!is_yes(a)) {
        wclose();
        return 0;
    }
    otazka(kl, 4, _("Vlozte klapku"), 30, 10, 20, 3, 68, 15);
    if (std::strcmp(kl, "970") != 0) {
        clear_for_reply();
        cprintf(_("\n\n\r Tato klapka sa neozyva !"));
        getch();
        wclose();
        return 0;
    }
    cprintf(_("\n\n\n\n\n\n\r O.K."));
    delay(2000);
    clrscr();
    cprintf(_("\n Klapka 970\n\r"));
    cprintf(_(" Rosa Nell\n\n\r"));
    cprintf(_(" Milan, viem o dost ludoch kam telefonovavaju.\n\r"));
    cprintf(_(" Povedz, ktoreho by si chcel vediet."));
    otazka(meno, 15, "", 24, 13, 20, 3, 68, 15);
    pockaj(43, 8, kNahodne);
    hladaj(meno, kCisla, tlc);
    if (tlc[0] != 0) {
        cprintf(_("\n\n\n\n\n\n\n\n\r %s telefonovava na cislo %s."), meno, tlc);
    } else {
        hladaj(meno, kMena, tlc);
        if (tlc[0] != 0)
            cprintf(_("\n\n\n\n\n\n\n\n\r %s telefonovava na meno %s."), meno, tlc);
        else
            cprintf(_("\n\n\n\n\n\n\n\n\r Toho bohuzial neviem."));
    }
    note_reply(titul::posta);
    getch();
    wclose();
    return 0;
}

// The ministry: an entry code drawn at every call, then a record by number.
// A wrong code leaves MILAN's note on the answering machine, every time.
int ministerstvo() {
    char kod[5];
    char vstup[7] = "";
    char ec[16] = "";
    zvonit();
    wopens(20, 3, 60, 15, 225, 224, 18, _(titul::ministerstvo));
    cprintf(_("\n Vlozte vstupne heslo podla"));
    cprintf(_("\n\r kodu "));
    for (int i = 0; i < static_cast<int>(std::size(kod)); ++i) {
        kod[i] = static_cast<char>('a' + nahoda(26, 0));
        cprintf("%d", kod[i] - 87);
        cprintf(i < 4 ? "," : ".\n\n\r");
    }
    otazka(vstup, 6, _("Vstupne heslo"), 25, 9, 20, 3, 60, 15);
    pockaj(33, 8, kNahodne);
    if (std::strncmp(vstup, kod, std::size(kod)) != 0) {
        cprintf(_("\n\n\n\n\r Heslo nesuhlasi !"));
        nahraj(14);
        getch();
        wclose();
        return 0;
    }
    cprintf(_("\n\n\n\n\r O.K."));
    delay(1000);
    cprintf(_("\n\n\r Vlozte evidencne cislo\n\r"));
    otazka(ec, 15, "", 25, 12, 20, 3, 60, 15);
    pockaj(33, 8, kNahodne);
    int text = -1;
    for (const Zaznam& z : kEvidencia) {
        strupr(ec);
        if (std::strncmp(ec, z.cislo, 12) == 0) text = z.text;
    }
    if (text < 0) {
        cprintf(_("\n\n\n\n\n\n\n\n\r Take cislo neexistuje !"));
        note_reply(titul::ministerstvo);
    } else {
        cprintf(_("\n\n\n\n\n\n\n\n\r O.K."));
        delay(2000);
        clrscr();
        cprintf("\n%s", _(texty[text]));
        note(titul::ministerstvo, _(texty[text]));
    }
    getch();
    wclose();
    return 0;
}

// Jones Electronics: an employee's record by the first 7 characters of the
// employee number.
int jones() {
    char je[11] = "";
    zvonit();
    wopens(10, 10, 50, 20, 47, 33, 18, titul::jones);
    cprintf(_("\n Vlozte cislo zamestnanca"));
    otazka(je, 10, "", 15, 15, 10, 10, 50, 20);
    pockaj(23, 16, kNahodne);
    strupr(je);
    if (std::strncmp(je, "CU 9557", 7) == 0) {
        cprintf(_("\n\n\n O.K."));
        delay(2000);
        clrscr();
        cprintf("\n%s", _(texty[16]));
        note(titul::jones, _(texty[16]));
    } else {
        cprintf(_("\n\n\n Take cislo neexistuje."));
        note_reply(titul::jones);
    }
    getch();
    wclose();
    return 0;
}

// GUS TREMAINE's line: information number 2014 is the thief's account; any
// other number gets "?????" or ten random characters.
int gus() {
    char infor[8] = "";
    zvonit();
    wopens(39, 5, 79, 12, 49, 53, 18, titul::gus);
    cprintf(_("\n Sukromna linka\n\r Gus Tremaine\n\n\r  "));
    otazka(infor, 7, _("Vlozte cislo informacie"), 43, 11, 39, 5, 79, 12);
    pockaj(50, 9, kNahodne);
    cprintf("\n\n\n\n %s : ", infor);
    if (std::strncmp(infor, "2014", 5) == 0) {
        cprintf("EEX 498269");
    } else if (nahoda(100, 0) < 20) {
        cprintf("?????");
    } else {
        for (int i = 0; i < 10; ++i) cprintf("%c", '0' + nahoda(45, 0));
    }
    note_reply(titul::gus);
    getch();
    wclose();
    return 0;
}

}  // namespace kalmir
